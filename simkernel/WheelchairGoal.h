#pragma once

// Where the wheelchair should get to: a disc on the floor around a centre. The
// chair's reference point (the middle of its rear axle) has to end inside it.
#include "simkernel_global.h"

class SIMKERNEL_EXPORT WheelchairGoal {
public:
    void SetPos(double x, double y, double z);
    double GetX() const { return m_pos[0]; }
    double GetY() const { return m_pos[1]; }
    double GetZ() const { return m_pos[2]; }
    // The radius as set (the panel allows small negative values).
    void SetToleranceRadius(double r);
    double GetToleranceRadius() const { return m_radius; }
    // The radius planning uses: a goal needs some room, so radii below 1 cm
    // (zero and negative ones included) count as 1 cm.
    double GetEffectiveRadius() const;
    // Distance of a floor point to the disc (0 inside).
    double DistanceOutside(double x, double y) const;

private:
    double m_pos[3] = {0.0, 0.0, 0.0};
    double m_radius = 0.5;
};
