#pragma once

// What the user sees and hears, per eye and per ear, from the user model: the
// values the sensory tasks and the eye images use. Without a user model (or
// for values the document leaves unset) the profile is that of a normal adult:
// decimal acuity 1.0, full contrast and glare tolerance, normal colour vision,
// no blind spots, 0 dB HL at every audiogram band.
#include "ColorVision.h"
#include "HearingThreshold.h"
#include "ScotomaField.h"
#include "simkernel_global.h"

#include <cstdint>

class UserCapabilities;

class SIMKERNEL_EXPORT SensoryProfile {
public:
    struct Eye {
        double acuity = 1.0;               // decimal (1.0 = 20/20)
        double contrastSensitivity = 1.0;  // fraction of normal (<= 1) or Pelli-Robson log CS (> 1)
        double glareTolerance = 1.0;       // the model's glare sensitivity: 1 normal, lower = more disabling glare
        double spectral[3] = {1.0, 1.0, 1.0};   // long, middle, short cones: 1 normal
        ScotomaField::BlindSpotValues blindSpots;
        ColorVision colorVision;
        ScotomaField field;
    };
    struct Ear {
        double thresholdHL[HearingThreshold::kBandCount] = {0, 0, 0, 0, 0, 0};
    };

    SensoryProfile();
    // From a user model (null: a normal adult). Scotomas are placed with the
    // document's seed (see ScotomaField).
    static SensoryProfile FromCapabilities(const UserCapabilities* user,
                                           const ScotomaField::Settings& field = ScotomaField::Settings());
    // Places the scotomas of both eyes again from the blind-spot values.
    void PlaceScotomas(std::uint64_t seed, const ScotomaField::Settings& field = ScotomaField::Settings());

    Eye eyes[2];   // 0 left, 1 right
    Ear ears[2];   // 0 left, 1 right
    std::uint64_t seed = 0;

    // Minimum angle of resolution (arcmin) of an eye: 1 / decimal acuity.
    double MarArcmin(int eye) const;
    // Pelli-Robson log contrast sensitivity of an eye (2.0 normal).
    double LogContrastSensitivity(int eye) const;
    // Weber contrast the eye just detects: 10^-logCS (0.01 normal).
    double ContrastThreshold(int eye) const;
};
