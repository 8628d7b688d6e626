#pragma once

#include <string>

#include "usermodelkit_global.h"

// One capability value of a user model. maxValue is the working value of an
// entry; minValue is meaningful only for the two blind-spot ranges, meanValue
// and standardDeviation only after an import. -1.0 means "not known".
struct USERMODELKIT_EXPORT MODEL_PARAMETER {
    std::string measureUnits = "null";
    double maxValue = -1.0;
    double minValue = -1.0;
    double meanValue = -1.0;
    double standardDeviation = -1.0;

    MODEL_PARAMETER() = default;
    explicit MODEL_PARAMETER(const std::string& units) : measureUnits(units) {}
};

// One parameter as parsed from a generic-model element: every value
// attribute that was present, -1.0 for the absent ones.
struct USERMODELKIT_EXPORT XML_PARAMETER {
    double meanValue = -1.0;
    double maxValue = -1.0;
    double minValue = -1.0;
    double standardDeviation = -1.0;
    std::string measureUnits;

    // Member-to-member conversion into a model entry (units included, even
    // when they were absent and came back empty).
    MODEL_PARAMETER toModelParameter() const
    {
        MODEL_PARAMETER p;
        p.maxValue = maxValue;
        p.minValue = minValue;
        p.meanValue = meanValue;
        p.standardDeviation = standardDeviation;
        p.measureUnits = measureUnits;
        return p;
    }
};
