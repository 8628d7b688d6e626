#pragma once

#include <vector>

#include "ACT_R_Model.h"
#include "DisabilityInfo.h"
#include "HearingModel.h"
#include "ModelParameter.h"
#include "usermodelkit_global.h"

// The in-memory form of one virtual user. A plain value record: copies are
// deep (lists included) and every entry starts at the MODEL_PARAMETER
// defaults ("null", -1.0) unless noted. Member order is part of the
// interface: the generator and the document writer walk the groups in it.

// Thumb joints A, B, C (metacarpophalangeal, proximal and distal
// interphalangeal; "MCP", "PIP", "DIP" in generic models).
struct USERMODELKIT_EXPORT ThumbModel {
    MODEL_PARAMETER flexionA, extensionA, abductionA, adductionA;
    MODEL_PARAMETER flexionB, extensionB, abductionB, adductionB;
    MODEL_PARAMETER flexionC, hyperExtensionC;
};

// Index, middle, ring and baby finger; joints as for the thumb.
struct USERMODELKIT_EXPORT FingerModel {
    MODEL_PARAMETER flexionA, hyperExtensionA;
    MODEL_PARAMETER flexionB, hyperExtensionB;
    MODEL_PARAMETER flexionC, hyperExtensionC;
};

struct USERMODELKIT_EXPORT WristModel {
    MODEL_PARAMETER flexion, extension, radialDeviation, ulnarDeviation;
};

struct USERMODELKIT_EXPORT ForearmModel {
    MODEL_PARAMETER pronation, supination;
};

struct USERMODELKIT_EXPORT ElbowModel {
    MODEL_PARAMETER flexion, hyperExtension;
};

struct USERMODELKIT_EXPORT ShoulderModel {
    MODEL_PARAMETER flexion, extension, abduction, adduction, internalRotation, externalRotation;
};

struct USERMODELKIT_EXPORT UpperLimbModel {
    // strength
    MODEL_PARAMETER pushForce, pullForce, inForce, outForce, elbowTorque, shoulderTorque;
    // forearm rotation as read from generic models and the default file;
    // not written to exported documents
    MODEL_PARAMETER handSupination, handPronation;
    ThumbModel thumb;
    FingerModel indexFinger, middleFinger, ringFinger, babyFinger;
    WristModel wrist;
    ForearmModel forearm;
    ElbowModel elbow;
    ShoulderModel shoulder;
};

struct USERMODELKIT_EXPORT HipModel {
    MODEL_PARAMETER flexion, extension, abduction, adduction, internalRotation, externalRotation;
    MODEL_PARAMETER flexionTorque, extensionTorque;
};

// Filled from the default file only; not written to documents.
struct USERMODELKIT_EXPORT ThighModel {
    MODEL_PARAMETER flexion, extension;
};

struct USERMODELKIT_EXPORT KneeModel {
    MODEL_PARAMETER flexion, hyperExtension, flexionForce, extensionForce;
};

struct USERMODELKIT_EXPORT AnkleModel {
    MODEL_PARAMETER dorsiFlexion, plantarFlexion, eversion, inversion;
};

struct USERMODELKIT_EXPORT FootToeModel {
    MODEL_PARAMETER flexion, extension;
};

struct USERMODELKIT_EXPORT LowerLimbModel {
    static constexpr int kToeCount = 5;

    HipModel hip;
    ThighModel thigh;
    KneeModel knee;
    AnkleModel ankle;
    FootToeModel footToe[kToeCount];  // toes 1 to 5 at index 0 to 4
};

// Used by both the neck and the spinal column.
struct USERMODELKIT_EXPORT SpineModel {
    MODEL_PARAMETER flexion, extension;
    MODEL_PARAMETER leftLateralFlexion, rightLateralFlexion;
    MODEL_PARAMETER leftLateralRotation, rightLateralRotation;
};

struct USERMODELKIT_EXPORT GaitModel {
    MODEL_PARAMETER stepLength, stepWidth, strideLength, footContact, gaitCycle, cadence, velocity,
        doubleSupport, asymmetry, weightShift;
};

// Human transfer function of manual tracking (crossover model).
struct USERMODELKIT_EXPORT HumanTransferFunctionModel {
    MODEL_PARAMETER tau{"sec"};
    MODEL_PARAMETER wZ{"rad/sec"};
    MODEL_PARAMETER wP{"rad/sec"};
    MODEL_PARAMETER wN{"rad/sec"};
    MODEL_PARAMETER csi{"sec"};
    MODEL_PARAMETER rms{"mm"};
};

// Coefficients of Fitts' law, MT = A + B log2(2D/W).
struct USERMODELKIT_EXPORT FittsLawModel {
    MODEL_PARAMETER A, B;
};

// For blindSpotArea and blindSpotSize maxValue holds the upper and minValue
// the lower bound of the range.
struct USERMODELKIT_EXPORT EyeModel {
    MODEL_PARAMETER visualAcuity, contrastSensitivity, glareSensitivity;
    MODEL_PARAMETER spectralShort, spectralMiddle, spectralLong;
    MODEL_PARAMETER blindSpotArea, blindSpotSize, blindSpotOpacity, blindSpotCount;
};

struct USERMODELKIT_EXPORT UserModel {
    UpperLimbModel leftUpperLimb, rightUpperLimb;
    LowerLimbModel leftLowerLimb, rightLowerLimb;
    SpineModel neck;
    SpineModel spinalColumn;
    GaitModel gait;
    HearingModel hearing;
    HumanTransferFunctionModel humanTransferFunction;
    FittsLawModel fittsLaw;
    EyeModel leftEye, rightEye;
    std::vector<DisabilityInfo> disabilities;
    std::vector<ACT_R_Model> actrModel;
};
