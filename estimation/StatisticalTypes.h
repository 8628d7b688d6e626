#pragma once

// Value types shared by the estimation library and its callers (the user
// model generator and the estimation workbench). They cross the library
// boundary by value, so their members and member order are fixed.
#include <cstdint>
#include <string>
#include <vector>

#include "statfit_global.h"

// A distribution family. -2 wherever no distribution is known.
enum DISTRIBUTION_TYPE : std::int32_t {
    UNDEFINED_DISTRIBUTION = -2,
    GAUSSIAN = 0,          // first = mean, second = standard deviation
    LEVY = 1,              // first = location, second = scale, third = shape indicator
    GAUSSIAN_MIXTURE = 2,  // parameters live in the mixture components
    EXPONENTIAL = 3,       // first = rate
    UNIFORM = 4,           // first = lower bound, second = upper bound
    GAMMA = 5,             // first = shape, second = scale
};

// Four distribution parameters; members a distribution does not use are 0.
struct vScalar {
    double first = 0.0;
    double second = 0.0;
    double third = 0.0;
    double fourth = 0.0;

    vScalar() = default;
    vScalar(double a, double b, double c, double d) : first(a), second(b), third(c), fourth(d) {}
};

struct PointD {
    double x = 0.0;
    double y = 0.0;

    PointD() = default;
    PointD(double px, double py) : x(px), y(py) {}
};

// A density curve: points in ascending x, y the density at x.
typedef std::vector<PointD> PDF;

// A fitted distribution as handed back to callers.
struct RegressionResult {
    DISTRIBUTION_TYPE distribution = UNDEFINED_DISTRIBUTION;
    vScalar parameters{-1.0, -1.0, -1.0, -1.0};
    // Gaussian mixture only: per cluster first = mean, second = deviation,
    // third = weight, fourth = 0.
    std::vector<vScalar> components;
};

// Selects the parameter whose data a ParameterRegression works on. The
// estimation library reads only the name; the flag belongs to the caller.
struct PARAMETER_STATUS {
    std::string name;
    bool active = false;
};

// The numeric settings of a ParameterRegression (setParameter). Integer
// settings take the value truncated toward zero.
enum RegressionParameter : std::int32_t {
    REGRESSION_TYPE = 0,          // int, 3: 0 parametric, 1 non-parametric, 2 small sample,
                                  //          3 hybrid, 4 compare all
    PARAMETRIC_DISTRIBUTION = 1,  // int, 0: DISTRIBUTION_TYPE fitted to the samples
    LITERATURE_DISTRIBUTION = 2,  // int, 0: DISTRIBUTION_TYPE of the literature draws
    NONPARAMETRIC_METHOD = 3,     // int, 0: 0 kernel, 1 polynomial
    KERNEL_TYPE = 4,              // int, 5: kernel code (see kernelValue)
    POLYNOMIAL_DEGREE = 5,        // int, 8
    BANDWIDTH_FACTOR = 6,         // double, 1.0: kernel bandwidth in histogram bin widths
    KMEANS_METHOD = 7,            // int, 2: 0 Lloyd's, 1 swap, 2 EZ-hybrid, 3 hybrid
    CLUSTER_COUNT = 8,            // int, 2: Gaussian mixture components
    HYBRID_SOURCE = 9,            // int, 1: generated samples feeding the hybrid pool, 0..3
    LITERATURE_WEIGHT = 10,       // double, 1.0: weight of the literature in hybrid source 3
};

constexpr int REGRESSION_PARAMETER_COUNT = 11;
