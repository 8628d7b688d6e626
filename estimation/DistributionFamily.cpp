/*
 * Holds the shared part of the family interface. create is a factory that makes a fresh, unfitted
 * family from a type code. Default methods are built on the pure virtuals: density from
 * logDensity, cdfMany and drawMany as plain loops, refit as a full fit, and the log-likelihood as
 * a sum. Helpers let families report a fit's outcome: fail stores the message and returns 0
 * without touching fitted, while succeed clears the message, sets fitted and returns 1. Further
 * helpers check samples before a fit.
 */
#include "DistributionFamily.h"

#include <cmath>
#include <limits>

#include "ExponentialFamily.h"
#include "GammaFamily.h"
#include "GaussianFamily.h"
#include "GaussianMixtureFamily.h"
#include "LevyFamily.h"
#include "StatisticalPrimitives.h"
#include "UniformFamily.h"

namespace statfit {

DistributionFamily::~DistributionFamily() = default;

std::unique_ptr<DistributionFamily> DistributionFamily::create(int type)
{
    // Each case returns a newly made family that has not been fitted; any other code, including
    // UNDEFINED_DISTRIBUTION, yields null.
    switch (type) {
    case GAUSSIAN: return std::unique_ptr<DistributionFamily>(new GaussianFamily());
    case LEVY: return std::unique_ptr<DistributionFamily>(new LevyFamily());
    case GAUSSIAN_MIXTURE: return std::unique_ptr<DistributionFamily>(new GaussianMixtureFamily());
    case EXPONENTIAL: return std::unique_ptr<DistributionFamily>(new ExponentialFamily());
    case UNIFORM: return std::unique_ptr<DistributionFamily>(new UniformFamily());
    case GAMMA: return std::unique_ptr<DistributionFamily>(new GammaFamily());
    default: return nullptr;
    }
}

std::string DistributionFamily::name() const
{
    return distributionName(type());
}

double DistributionFamily::density(double x) const
{
    // A log-density of -infinity outside the support gives a density of exactly 0.
    return std::exp(logDensity(x));
}

void DistributionFamily::cdfMany(const std::vector<double>& x, std::vector<double>& out) const
{
    out.resize(x.size());
    // The default makes one virtual cdf call per point; out is resized to match x.
    for (size_t i = 0; i < x.size(); ++i) out[i] = cdf(x[i]);
}

void DistributionFamily::drawMany(gsl_rng* rng, std::vector<double>& out) const
{
    // out is not resized: it draws exactly out.size() values, and nothing for an empty vector.
    for (double& v : out) v = draw(rng);
}

int DistributionFamily::refit(const std::vector<double>& samples)
{
    // Without an override a refit is a fresh fit, ignoring the current parameters.
    return fit(samples);
}

double DistributionFamily::logLikelihood(const std::vector<double>& samples) const
{
    double sum = 0.0;
    // One sample outside the support adds -infinity and makes the whole sum -infinity.
    for (double x : samples) sum += logDensity(x);
    return sum;
}

int DistributionFamily::fail(const std::string& message)
{
    // fitted is left unchanged, so a family fitted earlier still reports isFitted after a later
    // fit fails.
    lastError = message;
    return 0;
}

int DistributionFamily::succeed()
{
    lastError.clear();
    fitted = true;
    return 1;
}

bool DistributionFamily::usableSamples(const std::vector<double>& samples, size_t minimum, std::string& why)
{
    // The count is checked before finiteness, e.g. with minimum 2 and one sample the reason is
    // "needs at least 2 samples, has 1".
    if (samples.size() < minimum) {
        why = "needs at least " + std::to_string(minimum) + " samples, has " + std::to_string(samples.size());
        return false;
    }
    for (double x : samples) {
        if (!std::isfinite(x)) {
            why = "samples contain a value that is not a finite number";
            return false;
        }
    }
    return true;
}

bool DistributionFamily::allEqual(const std::vector<double>& samples)
{
    // An empty vector never enters the loop, so it counts as all equal and front() is never read.
    for (double x : samples)
        if (x != samples.front()) return false;
    return true;
}

}  // namespace statfit
