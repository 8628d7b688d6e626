#pragma once

// Where the user's eyes and ears are and where the eyes look, as the sensory
// tasks need it: taken from the posed human model, or set directly.
#include "SimMath.h"
#include "simkernel_global.h"

class HumanModel;

struct SIMKERNEL_EXPORT SensoryGeometry {
    // Ears sit 4.3 cm further out than the eyes along the line between them
    // and 8 cm behind them (adult head: ears 7.5 cm from the midline, eyes 3.2 cm).
    static constexpr double kEarOutward = 0.043;
    static constexpr double kEarBehind = 0.08;

    struct Sight {
        double distanceM = 0.0;
        double eccentricityDeg = 0.0;    // angle between the line of sight and the target
        SimMath::Vec3 directionEye;      // unit, eye frame (x right, y line of sight, z up)
    };

    SimMath::Vec3 eyePosition[2];        // 0 left, 1 right
    SimMath::Mat3 eyeRotation[2];        // columns: right, line of sight, up
    SimMath::Vec3 earPosition[2];

    static SensoryGeometry FromHuman(const HumanModel& human);
    // Both eyes at 'eye' (6.4 cm apart, ears placed as above), looking along +y.
    static SensoryGeometry LookingForward(const SimMath::Vec3& between);
    // Ears placed from the eyes and a head forward direction.
    void PlaceEars(const SimMath::Vec3& headForward);

    Sight SightOf(int eye, const SimMath::Vec3& target) const;
};
