#pragma once

#include <string>

#include "ModelParameter.h"
#include "usermodelkit_global.h"

// Body measurements of one user class; every entry's maxValue holds the
// measured value and measureUnits its unit.
struct USERMODELKIT_EXPORT UpperLimbAnthropometry {
    MODEL_PARAMETER shoulderElbowLength, forearmHandLength, bicepsCircumferenceRelaxed,
        forearmCircumferenceFlexed;
};

struct USERMODELKIT_EXPORT LowerLimbAnthropometry {
    MODEL_PARAMETER ankleHeight, hipBreadth, kneeHeightSitting, buttockKneeLength, footLength,
        footBreadth, thighCircumference, calfCircumference;
};

struct USERMODELKIT_EXPORT AnthropometricModel {
    int loaded = 0;  // 1 once a model file could be opened and read
    std::string gender;
    std::string ageGroup;
    MODEL_PARAMETER weight, stature, headLength, headBreadth, sittingHeight, bideltoidBreadth,
        waistCircumference;
    UpperLimbAnthropometry leftUpperLimb, rightUpperLimb;
    LowerLimbAnthropometry leftLowerLimb, rightLowerLimb;
};
