#pragma once

// The statistics of one joint at one instant of a run.
#include "simkernel_global.h"

class SIMKERNEL_EXPORT DataJointStats {
public:
    enum Stat {
        eAngle = 0,              // rotation from the neutral posture, degrees
        eAngularVelocity = 1,    // degrees per second
        eAngularAcceleration = 2,// degrees per second squared
        eRangeUsed = 3,          // share of the limit on the side moved to, percent
        eGravityTorque = 4,      // torque of the distal segments' weight, N m
        eDistanceToLimit = 5,    // nearest limit, degrees
        eStatCount = 6
    };
    static const char* const s_vStatToStr[eStatCount];
    static const char* const s_vStatToUnit[eStatCount];

    double time = 0.0;
    double values[eStatCount] = {0, 0, 0, 0, 0, 0};
    double Get(int stat) const { return stat >= 0 && stat < eStatCount ? values[stat] : 0.0; }
};
