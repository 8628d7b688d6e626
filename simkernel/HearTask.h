#pragma once

// The "Hear" task: does the user hear a sound (a tone at its centre frequency)?
//
// The level at each ear follows free-field spreading from the level at 1 m
// (6 dB per doubling of distance, HearingThreshold::LevelAtDistance). The ear
// needs its hearing level at that frequency (the audiogram, dB HL) converted to
// dB SPL with the ISO 389-7 free-field reference threshold, raised for sounds
// shorter than 0.3 s, plus a margin of 10 dB (task parameter "margin"): a tone
// just at threshold is detected only half of the time, and 10 dB above it
// reliably in a quiet room. The sound is heard when it reaches that level at
// either ear; the feedback reports both the better and the worse ear. The
// quoted "threshold" is this needed level, margin included.
#include "SensoryGeometry.h"
#include "SensoryInterface.h"
#include "SensoryProfile.h"
#include "simkernel_global.h"

#include <string>

class Task;

class SIMKERNEL_EXPORT HearTask {
public:
    struct Settings {
        double marginDb = 10.0;   // task parameter "margin"
    };
    struct Result {
        bool success = false;
        int betterEar = 1;            // 0 left, 1 right
        double levelAtEar[2] = {0, 0};   // dB SPL
        double neededAtEar[2] = {0, 0};  // dB SPL, margin included
        std::string feedback;
    };

    static Settings SettingsFrom(const Task& task);
    // Distances (m) of the source from the left and right ear.
    static Result Evaluate(const std::string& name, const SensoryInterface& sound, const double distanceM[2],
                           const SensoryProfile& profile, const Settings& settings);
    static Result Evaluate(const std::string& name, const SensoryInterface& sound, const SimMath::Vec3& position,
                           const SensoryProfile& profile, const SensoryGeometry& geometry,
                           const Settings& settings);
    // dB SPL a tone needs at an ear: hearing level + reference + duration + margin.
    static double NeededLevel(const SensoryProfile::Ear& ear, double hertz, double durationS, double marginDb);
};
