/*
 * Implements the uniform family on [a, b], with `a` and `b` as its only state: `fit` sets them to
 * the sample minimum and maximum, and the density, CDF, quantile, moments, draws, clone, parameter
 * export and text description all read those two fields. The bulk CDF and draw calls pass `*this`
 * to the base helpers `cdfEach` and `drawEach`.
 */
#include "UniformFamily.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include <gsl/gsl_randist.h>

namespace statfit {

DISTRIBUTION_TYPE UniformFamily::type() const { return UNIFORM; }
int UniformFamily::parameterCount() const { return 2; }

double UniformFamily::logDensity(double x) const
{
    // Points outside [a, b] get log density minus infinity; inside it is constant. For a = 0 and b
    // = 4 it is -log 4, about -1.386.
    if (x < a || x > b) return -std::numeric_limits<double>::infinity();
    return -std::log(b - a);
}

double UniformFamily::cdf(double x) const
{
    if (x <= a) return 0.0;
    if (x >= b) return 1.0;
    return (x - a) / (b - a);
}

double UniformFamily::quantile(double p) const
{
    // The negated test also rejects NaN and both endpoints, so p = 0 and p = 1 give NaN rather
    // than a and b.
    if (!(p > 0.0 && p < 1.0)) return std::numeric_limits<double>::quiet_NaN();
    return a + p * (b - a);
}

double UniformFamily::mean() const { return 0.5 * (a + b); }
double UniformFamily::variance() const { return (b - a) * (b - a) / 12.0; }
double UniformFamily::supportLower() const { return a; }
double UniformFamily::supportUpper() const { return b; }

int UniformFamily::fit(const std::vector<double>& samples)
{
    std::string why;
    if (!usableSamples(samples, 2, why)) return fail(why);
    // One pass finds both extremes: {3, 1, 2} gives a = 1 and b = 3.
    const auto range = std::minmax_element(samples.begin(), samples.end());
    // Equal extremes would make b - a zero, and logDensity, cdf and quantile all divide by or take
    // the log of that width.
    if (!(*range.second > *range.first)) return fail("all samples are equal");
    a = *range.first;
    b = *range.second;
    return succeed();
}

double UniformFamily::draw(gsl_rng* rng) const { return gsl_ran_flat(rng, a, b); }

void UniformFamily::cdfMany(const std::vector<double>& x, std::vector<double>& out) const
{
    cdfEach(*this, x, out);
}

void UniformFamily::drawMany(gsl_rng* rng, std::vector<double>& out) const
{
    drawEach(*this, rng, out);
}

std::unique_ptr<DistributionFamily> UniformFamily::clone() const
{
    return std::unique_ptr<DistributionFamily>(new UniformFamily(*this));
}

RegressionResult UniformFamily::parameters() const
{
    RegressionResult r;
    r.distribution = UNIFORM;
    r.parameters = vScalar(a, b, 0.0, 0.0);
    return r;
}

std::string UniformFamily::describe() const
{
    char text[96];
    std::snprintf(text, sizeof text, "lower=%.6g upper=%.6g", a, b);
    return text;
}

}  // namespace statfit
