#pragma once

// The "Distinguish" task: can the user tell two indicator lights apart by
// their colour?
//
// Each eye sees both colours through its colour vision (ColorVision, Machado
// et al. 2009); the CIEDE2000 difference of the two simulated colours must
// reach the threshold, 10 by default (task parameter "threshold"): about ten
// just-noticeable differences, the separation asked of colours that must be
// recognised at a glance rather than compared side by side. An eye takes part
// only when it sees both lights: each outside its blind spots (opacity below
// 0.5) and subtending at least one MAR (at its eccentricity, as for reading).
// The better eye decides.
#include "SensoryGeometry.h"
#include "SensoryInterface.h"
#include "SensoryProfile.h"
#include "simkernel_global.h"

#include <string>

class Task;

class SIMKERNEL_EXPORT DistinguishTask {
public:
    struct Settings {
        double threshold = 10.0;          // CIEDE2000; task parameter "threshold"
        double peripheralE2Deg = 2.0;
        double blindOpacity = 0.5;
    };
    enum Cause { eNone = 0, eColour = 1, eTooSmall = 2, eBlindSpot = 3 };
    struct Result {
        bool success = false;
        Cause cause = eNone;
        int eye = -1;
        double deltaE = 0.0;              // of the deciding eye
        std::string feedback;
    };
    struct Light {
        std::string name;
        const SensoryInterface* indicator = nullptr;
        SimMath::Vec3 position;
    };

    static Settings SettingsFrom(const Task& task);
    static Result Evaluate(const Light& first, const Light& second, const SensoryProfile& profile,
                           const SensoryGeometry& geometry, const Settings& settings);
    // CIEDE2000 difference of two sRGB colours as one eye sees them.
    static double SimulatedDifference(const ColorVision& vision, const double first[3], const double second[3]);
};
