#pragma once

// The "Read" task: can the user read a text label from where the avatar can
// bring its eyes?
//
// A letter is legible to an eye when its capital height subtends at least
// 5 minimum angles of resolution (the optotype definition of acuity: a 20/20
// letter is 5 arcmin high) times the reserve factor:
//     2 atan(h / 2d) >= 5 * reserve * MAR,  MAR = 1 / decimal acuity (arcmin),
// so the acuity the label needs is 5 * reserve / (letter angle in arcmin).
// Reserve 1 is the threshold of legibility; about 2 gives fluent reading of
// running text (Whittaker and Lovie-Kitchin, Optom. Vis. Sci. 70(1), 1993).
// Away from the line of sight the MAR grows as MAR * (1 + e / E2), E2 = 2 deg
// (letter acuity in the near periphery), so a label the eyes cannot turn to is
// read with less acuity. The label's luminance contrast must reach the eye's
// contrast threshold 10^-logCS (Pelli-Robson; 1 % for normal 2.0 log units),
// and it must lie where the eye is not blind: scotoma opacity below 0.5 at the
// label. One eye that meets all three is enough.
#include "SensoryGeometry.h"
#include "SensoryInterface.h"
#include "SensoryProfile.h"
#include "simkernel_global.h"

#include <string>

class Task;

class SIMKERNEL_EXPORT ReadTask {
public:
    struct Settings {
        double reserve = 1.0;             // task parameter "reserve"
        double letterMars = 5.0;          // letter height in MAR at threshold
        double peripheralE2Deg = 2.0;     // eccentricity at which the MAR doubles
        double blindOpacity = 0.5;        // scotoma opacity from which the eye does not see
    };
    enum Cause { eNone = 0, eAcuity = 1, eContrast = 2, eBlindSpot = 3 };
    struct Result {
        bool success = false;
        Cause cause = eNone;
        int eye = -1;                   // the eye that decided (-1: neither sees the label)
        double distanceM = 0.0;
        double eccentricityDeg = 0.0;
        double letterArcmin = 0.0;
        double neededAcuity = 0.0;
        double userAcuity = 0.0;        // of that eye, at that eccentricity
        double contrast = 0.0;
        double contrastThreshold = 0.0;
        std::string feedback;           // one sentence, ends with a line break
    };

    static Settings SettingsFrom(const Task& task);
    static Result Evaluate(const std::string& name, const SensoryInterface& label, const SimMath::Vec3& position,
                           const SensoryProfile& profile, const SensoryGeometry& geometry,
                           const Settings& settings);
    // Letter angle (arcmin) of a capital height (mm) at a distance (m).
    static double LetterArcmin(double heightMm, double distanceM);
};
