#pragma once

// The numeric settings of one regression run, held once with their defaults.
//
// Three callers start from different values, and each has a reason:
//  - a fresh ParameterRegression (and resetData) holds the estimator's own
//    defaults below: a kernel one histogram bin wide, the hybrid pool fed by
//    the literature draws alone (source 1) at full literature weight;
//  - a parameter of the generator's catalogue starts from
//    generatorDefaults(): a kernel 1.1 bins wide, which smooths the
//    non-parametric curves of the short measured series slightly, and a
//    hybrid pool of literature and measured draws (source 2) that weighs the
//    literature at one half, so neither source alone sets a user's value;
//  - the workbench's widgets start from workbenchDefaults(): the generator's
//    kernel and the plain Lloyd's k-means, which a person re-running one
//    regression by hand can follow step by step; the hybrid source and the
//    literature weight are not offered there and keep the estimator's own.
// The silent choice between a distribution and the small-sample regression
// runs with the catalogue's hybrid settings and the workbench's k-means.
#include "StatisticalTypes.h"
#include "statfit_global.h"

#include <array>

struct STATFIT_EXPORT RegressionSettings {
    // RegressionParameter order.
    int regressionType = 3;
    int parametricDistribution = 0;
    int literatureDistribution = 0;
    int nonParametricMethod = 0;
    int kernelType = 5;
    int polynomialDegree = 8;
    double bandwidthFactor = 1.0;
    int kmeansMethod = 2;
    int clusterCount = 2;
    int hybridSource = 1;
    double literatureWeight = 1.0;

    static RegressionSettings generatorDefaults();
    static RegressionSettings workbenchDefaults();
    static RegressionSettings silentChoiceDefaults();

    // Integer settings take the value truncated toward zero; NaN reads as 0
    // and values beyond the int range saturate. Returns 0 for an unknown
    // setting and changes nothing.
    int set(RegressionParameter which, double value);
    double get(RegressionParameter which) const;

    std::array<double, REGRESSION_PARAMETER_COUNT> toArray() const;
    static RegressionSettings fromArray(const std::array<double, REGRESSION_PARAMETER_COUNT>& values);
};
