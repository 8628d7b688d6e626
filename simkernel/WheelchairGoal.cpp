/*
 * Keeps the goal disc's centre and radius, leaving them unchanged when given a non-finite value,
 * and measures how far a floor point lies outside the disc, with the radius raised to at least 1
 * cm.
 */
#include "WheelchairGoal.h"

#include <algorithm>
#include <cmath>

void WheelchairGoal::SetPos(double x, double y, double z)
{
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) return;
    m_pos[0] = x;
    m_pos[1] = y;
    m_pos[2] = z;
}

void WheelchairGoal::SetToleranceRadius(double r)
{
    if (std::isfinite(r)) m_radius = r;
}

double WheelchairGoal::GetEffectiveRadius() const { return std::max(0.01, m_radius); }

double WheelchairGoal::DistanceOutside(double x, double y) const
{
    return std::max(0.0, std::hypot(x - m_pos[0], y - m_pos[1]) - GetEffectiveRadius());
}
