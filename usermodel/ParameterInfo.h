#pragma once

#include <QPointF>
#include <QVector>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "RegressionSettings.h"
#include "StatisticalTypes.h"  // DISTRIBUTION_TYPE, vScalar (statfit)
#include "usermodelkit_global.h"

class QwtPlot;
class QwtPlotCurve;

// Modality of a generator.
enum VUM_TYPE : std::int32_t {
    VUM_MOTOR = 0,
    VUM_VISION = 1,
    VUM_HEARING = 2,
    VUM_COGNITIVE = 3,
};

// One parameter of a generator: its name, whether it takes part, its
// distribution information, the regression settings, the density and
// cumulative curves and the generated value. Copies are deep (curves and
// lists included). The plot handles are non-owning and only valid while
// the parameter's plot is open.
struct USERMODELKIT_EXPORT PARAMETER_INFO {
    static constexpr int kRegressionSettingCount = 11;

    std::string name = "null";
    std::int32_t reserved1 = -1;
    std::int32_t reserved2 = -1;
    bool enabled = false;
    bool reservedFlag = false;
    std::vector<double> samples;
    std::int32_t reservedDistribution = -2;
    vScalar reservedParams{0.0, 0.0, 0.0, 0.0};
    std::int32_t increases = 0;  // 1: a larger value means a more affected user
    // Indexed by RegressionParameter; a catalogue parameter starts from the
    // generator's defaults (hybrid, kernel 1.1 bins, hybrid source 2,
    // literature weight 0.5: see RegressionSettings for why).
    std::array<double, kRegressionSettingCount> regressionSettings =
        RegressionSettings::generatorDefaults().toArray();
    QVector<QPointF> pdf;
    QVector<QPointF> marker;
    QVector<QPointF> cdf;
    double value = -1.0;
    double value2 = -1.0;  // upper end of the two blind-spot ranges
    std::int32_t locked = 0;
    double percentile = -1.0;
    QwtPlot* plot = nullptr;
    QwtPlotCurve* curve = nullptr;
    std::int32_t reserved3 = 0;
    std::int32_t viewed = 0;
    std::int32_t infoType = 0;  // 0 parametric, 2 small-sample information
    DISTRIBUTION_TYPE distribution = UNDEFINED_DISTRIBUTION;
    vScalar distParams{-1.0, -1.0, 0.0, 0.0};
    std::vector<vScalar> mixture;  // first mean, second sd, third weight
    DISTRIBUTION_TYPE distribution2 = UNDEFINED_DISTRIBUTION;
    vScalar distParams2{-1.0, -1.0, 0.0, 0.0};
    double mixWeight = 0.0;
    std::int32_t infoLoaded = 0;
    std::int32_t forceRegression = 0;
};
