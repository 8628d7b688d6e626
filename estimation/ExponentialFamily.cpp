/*
 * Implements the exponential distribution with one rate parameter, lambda. It provides the
 * log-density, distribution function, quantile, moments and support. fit sets lambda as the
 * maximum-likelihood rate, which is the reciprocal of the sample mean, and reports the outcome
 * through fail or succeed. Sampling goes through GSL. The batch methods hand each element to the
 * shared cdfEach and drawEach helpers.
 */
#include "ExponentialFamily.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include <gsl/gsl_randist.h>

namespace statfit {

DISTRIBUTION_TYPE ExponentialFamily::type() const { return EXPONENTIAL; }
int ExponentialFamily::parameterCount() const { return 1; }

double ExponentialFamily::logDensity(double x) const
{
    // Points below zero get a log-density of minus infinity, so they add nothing to a likelihood.
    if (x < 0.0) return -std::numeric_limits<double>::infinity();
    return std::log(lambda) - lambda * x;
}

double ExponentialFamily::cdf(double x) const
{
    // expm1 keeps 1 - exp(-lambda x) accurate when lambda x is tiny, for example 1e-10, where the
    // plain difference would lose precision.
    return x <= 0.0 ? 0.0 : -std::expm1(-lambda * x);
}

double ExponentialFamily::quantile(double p) const
{
    // NaN fails both comparisons, so it returns NaN, as do 0 and 1.
    if (!(p > 0.0 && p < 1.0)) return std::numeric_limits<double>::quiet_NaN();
    // This inverts p = 1 - exp(-lambda x). For lambda 2 and p 0.5 it gives ln 2 / 2, about 0.347.
    return -std::log1p(-p) / lambda;
}

double ExponentialFamily::mean() const { return 1.0 / lambda; }
double ExponentialFamily::variance() const { return 1.0 / (lambda * lambda); }
double ExponentialFamily::supportLower() const { return 0.0; }
double ExponentialFamily::supportUpper() const { return std::numeric_limits<double>::infinity(); }

int ExponentialFamily::fit(const std::vector<double>& samples)
{
    std::string why;
    if (!usableSamples(samples, 1, why)) return fail(why);
    double m = 0.0;
    for (double x : samples) {
        if (x < 0.0) return fail("negative samples lie outside the exponential's support");
        m += x;
    }
    m /= static_cast<double>(samples.size());
    // Negatives were rejected above, so the mean is zero only when every sample is zero, which
    // would make the rate infinite.
    if (!(m > 0.0)) return fail("all samples are zero");
    // Samples 1, 2 and 3 have mean 2, which gives lambda 0.5.
    lambda = 1.0 / m;
    return succeed();
}

// GSL's exponential takes the mean, not the rate.
double ExponentialFamily::draw(gsl_rng* rng) const { return gsl_ran_exponential(rng, 1.0 / lambda); }

void ExponentialFamily::cdfMany(const std::vector<double>& x, std::vector<double>& out) const
{
    cdfEach(*this, x, out);
}

void ExponentialFamily::drawMany(gsl_rng* rng, std::vector<double>& out) const
{
    drawEach(*this, rng, out);
}

std::unique_ptr<DistributionFamily> ExponentialFamily::clone() const
{
    return std::unique_ptr<DistributionFamily>(new ExponentialFamily(*this));
}

RegressionResult ExponentialFamily::parameters() const
{
    RegressionResult r;
    r.distribution = EXPONENTIAL;
    r.parameters = vScalar(lambda, 0.0, 0.0, 0.0);
    return r;
}

std::string ExponentialFamily::describe() const
{
    char text[64];
    std::snprintf(text, sizeof text, "rate=%.6g", lambda);
    return text;
}

}  // namespace statfit
