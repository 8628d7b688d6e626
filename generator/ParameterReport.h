#pragma once

// How sure and how good one generated value is: the method that produced it,
// the value and its bootstrap interval, the distribution families fitted to
// the measured samples, and the goodness-of-fit tests of the method's own
// curve against those samples (a warning when they reject it).
#include <string>
#include <vector>

#include "estimation/FitDiagnostics.h"
#include "usermodelkit_global.h"

struct USERMODELKIT_EXPORT ParameterReport {
    std::string name;
    std::string method;        // e.g. "hybrid regression", "distribution information (Levy)"
    double value = -1.0;
    double percentile = -1.0;  // the cumulative level the value was read at (before the direction)
    int increases = 0;
    int hasSamples = 0;
    std::string note;          // why something is missing
    statfit::ValueInterval interval;
    statfit::FitDiagnosticsResult fits;
    statfit::FitDiagnostics::FixedTest methodTest;  // the method's curve against the samples
    int poor = 0;              // the tests reject the method's curve at the 5 % level
    std::string warning;

    // One JSON object.
    std::string json() const;
};
