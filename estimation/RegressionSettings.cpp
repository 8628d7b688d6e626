/*
 * Builds the preset settings each caller starts from and converts settings to and from plain
 * numbers indexed by RegressionParameter. Each preset starts from the member defaults and changes
 * a few fields, and silentChoiceDefaults builds on generatorDefaults. set and get map each
 * parameter to its field, and toArray and fromArray run them over every index, so an array
 * round-trip reproduces the settings.
 */
#include "RegressionSettings.h"

#include <climits>
#include <cmath>

namespace {

// The cast truncates toward zero: 2.7 becomes 2 and -2.7 becomes -2. The range checks come first
// because casting a double outside the int range is undefined. 1e12 becomes INT_MAX.
int truncatedSetting(double value)
{
    if (std::isnan(value)) return 0;
    if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(value);
}

}  // namespace

RegressionSettings RegressionSettings::generatorDefaults()
{
    RegressionSettings s;
    s.bandwidthFactor = 1.1;
    s.hybridSource = 2;
    s.literatureWeight = 0.5;
    return s;
}

RegressionSettings RegressionSettings::workbenchDefaults()
{
    RegressionSettings s;
    s.bandwidthFactor = 1.1;
    s.kmeansMethod = 0;
    return s;
}

RegressionSettings RegressionSettings::silentChoiceDefaults()
{
    RegressionSettings s = generatorDefaults();
    s.kmeansMethod = 0;
    return s;
}

int RegressionSettings::set(RegressionParameter which, double value)
{
    switch (which) {
    case REGRESSION_TYPE: regressionType = truncatedSetting(value); break;
    case PARAMETRIC_DISTRIBUTION: parametricDistribution = truncatedSetting(value); break;
    case LITERATURE_DISTRIBUTION: literatureDistribution = truncatedSetting(value); break;
    case NONPARAMETRIC_METHOD: nonParametricMethod = truncatedSetting(value); break;
    case KERNEL_TYPE: kernelType = truncatedSetting(value); break;
    case POLYNOMIAL_DEGREE: polynomialDegree = truncatedSetting(value); break;
    // The two double settings are stored as given, with no truncation or range check.
    case BANDWIDTH_FACTOR: bandwidthFactor = value; break;
    case KMEANS_METHOD: kmeansMethod = truncatedSetting(value); break;
    case CLUSTER_COUNT: clusterCount = truncatedSetting(value); break;
    case HYBRID_SOURCE: hybridSource = truncatedSetting(value); break;
    case LITERATURE_WEIGHT: literatureWeight = value; break;
    default: return 0;
    }
    return 1;
}

double RegressionSettings::get(RegressionParameter which) const
{
    switch (which) {
    case REGRESSION_TYPE: return regressionType;
    case PARAMETRIC_DISTRIBUTION: return parametricDistribution;
    case LITERATURE_DISTRIBUTION: return literatureDistribution;
    case NONPARAMETRIC_METHOD: return nonParametricMethod;
    case KERNEL_TYPE: return kernelType;
    case POLYNOMIAL_DEGREE: return polynomialDegree;
    case BANDWIDTH_FACTOR: return bandwidthFactor;
    case KMEANS_METHOD: return kmeansMethod;
    case CLUSTER_COUNT: return clusterCount;
    case HYBRID_SOURCE: return hybridSource;
    case LITERATURE_WEIGHT: return literatureWeight;
    }
    // Reached only for a value outside the enumerators, which the switch has no case for.
    return 0.0;
}

std::array<double, REGRESSION_PARAMETER_COUNT> RegressionSettings::toArray() const
{
    std::array<double, REGRESSION_PARAMETER_COUNT> values{};
    // This relies on the enumerators running from 0 to REGRESSION_PARAMETER_COUNT - 1.
    for (int k = 0; k < REGRESSION_PARAMETER_COUNT; ++k) values[k] = get(static_cast<RegressionParameter>(k));
    return values;
}

RegressionSettings RegressionSettings::fromArray(const std::array<double, REGRESSION_PARAMETER_COUNT>& values)
{
    RegressionSettings s;
    // Each value goes through set, so integer entries are truncated and saturated as set
    // describes.
    for (int k = 0; k < REGRESSION_PARAMETER_COUNT; ++k) s.set(static_cast<RegressionParameter>(k), values[k]);
    return s;
}
