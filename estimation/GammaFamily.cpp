#include "GammaFamily.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include <gsl/gsl_cdf.h>
#include <gsl/gsl_randist.h>
#include <gsl/gsl_sf_psi.h>

namespace statfit {

DISTRIBUTION_TYPE GammaFamily::type() const { return GAMMA; }
int GammaFamily::parameterCount() const { return 2; }

double GammaFamily::logDensity(double x) const
{
    if (!(x > 0.0)) return -std::numeric_limits<double>::infinity();
    return (k - 1.0) * std::log(x) - x / theta - std::lgamma(k) - k * std::log(theta);
}

double GammaFamily::cdf(double x) const
{
    return x <= 0.0 ? 0.0 : gsl_cdf_gamma_P(x, k, theta);
}

double GammaFamily::quantile(double p) const
{
    if (!(p > 0.0 && p < 1.0)) return std::numeric_limits<double>::quiet_NaN();
    return gsl_cdf_gamma_Pinv(p, k, theta);
}

double GammaFamily::mean() const { return k * theta; }
double GammaFamily::variance() const { return k * theta * theta; }
double GammaFamily::supportLower() const { return 0.0; }
double GammaFamily::supportUpper() const { return std::numeric_limits<double>::infinity(); }

int GammaFamily::fit(const std::vector<double>& samples)
{
    return fitFrom(samples, 0.0);
}

int GammaFamily::refit(const std::vector<double>& samples)
{
    return fitFrom(samples, fitted ? k : 0.0);
}

int GammaFamily::fitFrom(const std::vector<double>& samples, double start)
{
    std::string why;
    if (!usableSamples(samples, 2, why)) return fail(why);
    double sum = 0.0, sumLog = 0.0;
    for (double x : samples) {
        if (!(x > 0.0)) return fail("samples that are not positive lie outside the gamma's support");
        sum += x;
        sumLog += std::log(x);
    }
    const double n = static_cast<double>(samples.size());
    const double m = sum / n;
    const double s = std::log(m) - sumLog / n;
    if (!(s > 1e-14)) return fail("all samples are equal");
    // Minka's closed-form approximation is within a few percent of the root,
    // so Newton's method needs only a few steps from it.
    double shape = start > 0.0 ? start : (3.0 - s + std::sqrt((s - 3.0) * (s - 3.0) + 24.0 * s)) / (12.0 * s);
    for (int it = 0; it < 100; ++it) {
        const double f = std::log(shape) - gsl_sf_psi(shape) - s;
        const double df = 1.0 / shape - gsl_sf_psi_1(shape);
        double next = shape - f / df;
        if (!(next > 0.0)) next = shape / 2.0;
        if (!std::isfinite(next)) break;
        const bool done = std::fabs(next - shape) <= 1e-12 * shape;
        shape = next;
        if (done) {
            k = shape;
            theta = m / shape;
            return succeed();
        }
    }
    return fail("the gamma shape did not converge in 100 Newton steps");
}

double GammaFamily::draw(gsl_rng* rng) const { return gsl_ran_gamma(rng, k, theta); }

std::unique_ptr<DistributionFamily> GammaFamily::clone() const
{
    return std::unique_ptr<DistributionFamily>(new GammaFamily(*this));
}

RegressionResult GammaFamily::parameters() const
{
    RegressionResult r;
    r.distribution = GAMMA;
    r.parameters = vScalar(k, theta, 0.0, 0.0);
    return r;
}

std::string GammaFamily::describe() const
{
    char text[96];
    std::snprintf(text, sizeof text, "shape=%.6g scale=%.6g", k, theta);
    return text;
}

}  // namespace statfit
