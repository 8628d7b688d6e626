#include "GaussianFamily.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include <gsl/gsl_cdf.h>
#include <gsl/gsl_randist.h>

namespace statfit {

namespace {
const double kLogSqrt2Pi = 0.91893853320467274178;
}

DISTRIBUTION_TYPE GaussianFamily::type() const { return GAUSSIAN; }
int GaussianFamily::parameterCount() const { return 2; }

double GaussianFamily::logDensity(double x) const
{
    const double z = (x - mu) / sigma;
    return -0.5 * z * z - std::log(sigma) - kLogSqrt2Pi;
}

double GaussianFamily::cdf(double x) const
{
    return 0.5 * std::erfc(-(x - mu) / (sigma * std::sqrt(2.0)));
}

double GaussianFamily::quantile(double p) const
{
    if (!(p > 0.0 && p < 1.0)) return std::numeric_limits<double>::quiet_NaN();
    return mu + sigma * gsl_cdf_ugaussian_Pinv(p);
}

double GaussianFamily::mean() const { return mu; }
double GaussianFamily::variance() const { return sigma * sigma; }
double GaussianFamily::supportLower() const { return -std::numeric_limits<double>::infinity(); }
double GaussianFamily::supportUpper() const { return std::numeric_limits<double>::infinity(); }

int GaussianFamily::fit(const std::vector<double>& samples)
{
    std::string why;
    if (!usableSamples(samples, 2, why)) return fail(why);
    if (allEqual(samples)) return fail("all samples are equal");
    double m = 0.0;
    for (double x : samples) m += x;
    m /= static_cast<double>(samples.size());
    double sq = 0.0;
    for (double x : samples) sq += (x - m) * (x - m);
    const double sd = std::sqrt(sq / static_cast<double>(samples.size()));
    if (!(sd > 0.0) || !std::isfinite(sd)) return fail("all samples are equal");
    mu = m;
    sigma = sd;
    return succeed();
}

double GaussianFamily::draw(gsl_rng* rng) const { return mu + gsl_ran_gaussian_ziggurat(rng, sigma); }

void GaussianFamily::cdfMany(const std::vector<double>& x, std::vector<double>& out) const
{
    cdfEach(*this, x, out);
}

void GaussianFamily::drawMany(gsl_rng* rng, std::vector<double>& out) const
{
    drawEach(*this, rng, out);
}

std::unique_ptr<DistributionFamily> GaussianFamily::clone() const
{
    return std::unique_ptr<DistributionFamily>(new GaussianFamily(*this));
}

RegressionResult GaussianFamily::parameters() const
{
    RegressionResult r;
    r.distribution = GAUSSIAN;
    r.parameters = vScalar(mu, sigma, 0.0, 0.0);
    return r;
}

std::string GaussianFamily::describe() const
{
    char text[96];
    std::snprintf(text, sizeof text, "mean=%.6g sd=%.6g", mu, sigma);
    return text;
}

}  // namespace statfit
