#include "LevyFamily.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include <gsl/gsl_cdf.h>
#include <gsl/gsl_randist.h>

namespace statfit {

namespace {
const double kPi = 3.14159265358979323846;
}

DISTRIBUTION_TYPE LevyFamily::type() const { return LEVY; }
int LevyFamily::parameterCount() const { return 2; }

double LevyFamily::logDensity(double x) const
{
    const double d = x - mu;
    if (!(d > 0.0)) return -std::numeric_limits<double>::infinity();
    return 0.5 * std::log(c / (2.0 * kPi)) - c / (2.0 * d) - 1.5 * std::log(d);
}

double LevyFamily::cdf(double x) const
{
    const double d = x - mu;
    if (!(d > 0.0)) return 0.0;
    return std::erfc(std::sqrt(c / (2.0 * d)));
}

double LevyFamily::quantile(double p) const
{
    if (!(p > 0.0 && p < 1.0)) return std::numeric_limits<double>::quiet_NaN();
    // erfc(z) = p  <=>  z = Q^-1(p / 2) / sqrt(2), and x = mu + c / (2 z^2).
    const double q = gsl_cdf_ugaussian_Qinv(p / 2.0);
    return mu + c / (q * q);
}

double LevyFamily::mean() const { return std::numeric_limits<double>::infinity(); }
double LevyFamily::variance() const { return std::numeric_limits<double>::infinity(); }
double LevyFamily::supportLower() const { return mu; }
double LevyFamily::supportUpper() const { return std::numeric_limits<double>::infinity(); }

double LevyFamily::profileSlope(double m, void* data)
{
    const std::vector<double>& x = *static_cast<const std::vector<double>*>(data);
    double s1 = 0.0, s2 = 0.0;
    for (double v : x) {
        const double inv = 1.0 / (v - m);
        s1 += inv;
        s2 += inv * inv;
    }
    const double n = static_cast<double>(x.size());
    // d/dm of n/2 log(n / (2 pi S1(m))) - n/2 - 3/2 sum log(x - m).
    return -0.5 * n * s2 / s1 + 1.5 * s1;
}

int LevyFamily::fit(const std::vector<double>& samples)
{
    return fitFrom(samples, std::numeric_limits<double>::quiet_NaN());
}

int LevyFamily::refit(const std::vector<double>& samples)
{
    return fitFrom(samples, fitted ? mu : std::numeric_limits<double>::quiet_NaN());
}

int LevyFamily::fitFrom(const std::vector<double>& samples, double start)
{
    std::string why;
    if (!usableSamples(samples, 4, why)) return fail(why);
    const auto range = std::minmax_element(samples.begin(), samples.end());
    const double lo = *range.first;
    const double spread = *range.second - lo;
    if (!(spread > 0.0)) return fail("all samples are equal");
    void* data = const_cast<std::vector<double>*>(&samples);
    // The slope is negative just below the smallest sample and positive far
    // below it; widen the lower end until the sign changes.
    double upper = lo - spread * 1e-9;
    if (!(profileSlope(upper, data) < 0.0)) return fail("no Levy location below the samples maximises the likelihood");
    double width = spread;
    double lower = lo - width;
    int widen = 0;
    while (profileSlope(lower, data) <= 0.0) {
        if (++widen > 60) return fail("no Levy location below the samples maximises the likelihood");
        upper = lower;
        width *= 2.0;
        lower = lo - width;
    }
    // Newton's method on the slope, kept inside the bracket by bisection
    // (Numerical Recipes' rtsafe): started from the current location when
    // re-fitting a similar data set, it needs a few steps where Brent's
    // method needed a dozen.
    const double n = static_cast<double>(samples.size());
    double root = start > lower && start < upper ? start : 0.5 * (lower + upper);
    // Relative 1e-12 as before, and an absolute floor for a location near zero.
    const double floorStep = 1e-15 * spread;
    bool converged = false;
    for (int it = 0; it < 200; ++it) {
        double s1 = 0.0, s2 = 0.0, s3 = 0.0;
        for (double v : samples) {
            const double u = 1.0 / (v - root);
            const double u2 = u * u;
            s1 += u;
            s2 += u2;
            s3 += u2 * u;
        }
        const double slope = -0.5 * n * s2 / s1 + 1.5 * s1;
        // d/dm of the slope, from d(1/(x - m))/dm = 1/(x - m)^2.
        const double curvature = -0.5 * n * (2.0 * s3 * s1 - s2 * s2) / (s1 * s1) + 1.5 * s2;
        if (slope > 0.0)
            lower = root;
        else if (slope < 0.0)
            upper = root;
        else {
            converged = true;
            break;
        }
        double next = root - slope / curvature;
        if (!(next > lower && next < upper)) next = 0.5 * (lower + upper);
        const double step = std::fabs(next - root);
        root = next;
        if (step <= floorStep + 1e-12 * std::fabs(root) || upper - lower <= floorStep) {
            converged = true;
            break;
        }
    }
    if (!converged) return fail("the Levy location did not converge in 200 iterations");
    double s1 = 0.0;
    for (double v : samples) s1 += 1.0 / (v - root);
    mu = root;
    c = static_cast<double>(samples.size()) / s1;
    return succeed();
}

double LevyFamily::draw(gsl_rng* rng) const
{
    // A Levy variable is c / Z^2 above mu for a standard normal Z.
    const double z = gsl_ran_ugaussian(rng);
    return z == 0.0 ? std::numeric_limits<double>::max() : mu + c / (z * z);
}

void LevyFamily::cdfMany(const std::vector<double>& x, std::vector<double>& out) const
{
    cdfEach(*this, x, out);
}

void LevyFamily::drawMany(gsl_rng* rng, std::vector<double>& out) const
{
    drawEach(*this, rng, out);
}

std::unique_ptr<DistributionFamily> LevyFamily::clone() const
{
    return std::unique_ptr<DistributionFamily>(new LevyFamily(*this));
}

RegressionResult LevyFamily::parameters() const
{
    RegressionResult r;
    r.distribution = LEVY;
    r.parameters = vScalar(mu, c, 0.0, 0.0);
    return r;
}

std::string LevyFamily::describe() const
{
    char text[96];
    std::snprintf(text, sizeof text, "location=%.6g scale=%.6g", mu, c);
    return text;
}

}  // namespace statfit
