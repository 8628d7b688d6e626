#pragma once

// Invariant of every run: no joint's anatomical angles exceed its limits by
// more than half a degree. The angles are recovered from the posed body's world
// rotations (not from the configuration's values), so a fault anywhere between
// the limits, the solver and the kinematics shows up here.
//
// For a ball-like joint the local rotation R (parent to child) is split into a
// swing, the shortest rotation taking the twist axis t to R t, and the twist
// left over about t. The elevation is the angle between t and R t; its plane is
// the direction of the swing axis over the joint's first two axes; the limit
// in that plane is the ellipse through the two clinical limits of the quadrant.
// Hinge and gimbal joints are checked angle by angle.
#include "HumanModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

namespace simtest {

const double kLimitSlackDeg = 0.5;

// Axis t of a joint's twist: its third axis, or the segment's direction for a
// joint without a twist.
inline SimMath::Vec3 twistAxis(const HumanSkeleton::Joint& j)
{
    if (j.dofs.size() > 2) return j.dofs[2].axis;
    return j.segment.normalized();
}

// The largest excess (degrees) of one joint of a posed body over the limits
// of the same joint in 'limits' (the body's own skeleton, or another body's of
// the same build), with a text naming it; 0 when it is inside.
inline double jointExcessDeg(const HumanModel& human, const HumanSkeleton& limits, int joint,
                             std::string* what = nullptr)
{
    using SimMath::Mat3;
    using SimMath::ToDeg;
    using SimMath::Vec3;
    const HumanSkeleton::Joint& j = limits.GetJoint(joint);
    if (j.dofs.empty()) return 0.0;
    const std::vector<double>& q = human.GetCurrentConfiguration().Values();
    double worst = 0.0;
    auto note = [&](double excess, const std::string& text) {
        if (excess > worst) {
            worst = excess;
            if (what) *what = text;
        }
    };
    if (!j.swingTwist) {
        for (size_t k = 0; k < j.dofs.size(); ++k) {
            const double v = ToDeg(q[static_cast<size_t>(j.firstDof) + k]);
            const double hi = ToDeg(std::max(j.dofs[k].minRad, j.dofs[k].maxRad));
            const double lo = ToDeg(std::min(j.dofs[k].minRad, j.dofs[k].maxRad));
            std::ostringstream s;
            s << j.name << " dof " << k << " at " << v << " outside [" << lo << ", " << hi << "]";
            note(std::max(v - hi, lo - v), s.str());
        }
        return worst;
    }
    const Mat3 parent = j.parent >= 0 ? human.GetJointRotation(j.parent) : Mat3();
    const Mat3 R = parent.transposed() * human.GetJointRotation(joint);
    const Vec3 t = twistAxis(j);
    const Vec3 rt = R * t;
    const double elevation = std::acos(std::max(-1.0, std::min(1.0, t.dot(rt))));
    Vec3 axis = t.cross(rt);
    // Swing vector components along the joint's first two axes.
    double c0 = 0.0, c1 = 0.0;
    if (axis.length() > 1e-9) {
        axis = axis.normalized();
        c0 = axis.dot(j.dofs[0].axis) * elevation;
        c1 = axis.dot(j.dofs[1].axis) * elevation;
    }
    const double a0 = ToDeg(c0 >= 0.0 ? j.dofs[0].maxRad : -j.dofs[0].minRad);
    const double a1 = ToDeg(c1 >= 0.0 ? j.dofs[1].maxRad : -j.dofs[1].minRad);
    const double plane = std::atan2(c0, c1);
    double limit = 0.0;
    const double s = std::fabs(std::sin(plane)), c = std::fabs(std::cos(plane));
    if (!((a0 <= 0.0 && s > 1e-9) || (a1 <= 0.0 && c > 1e-9))) {
        const double u = a0 > 0.0 ? s / a0 : 0.0, v = a1 > 0.0 ? c / a1 : 0.0;
        limit = 1.0 / std::sqrt(u * u + v * v);
    }
    {
        std::ostringstream m;
        m << j.name << " elevation " << ToDeg(elevation) << " in plane " << ToDeg(plane) << " over its limit "
          << limit;
        note(ToDeg(elevation) - limit, m.str());
    }
    // Twist: what is left after undoing the swing, about t.
    const Mat3 swing = elevation > 1e-12 && axis.length() > 0.5 ? SimMath::AxisAngle(axis, elevation) : Mat3();
    const Mat3 twist = swing.transposed() * R;
    Vec3 p = std::fabs(t.x) < 0.9 ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
    p = (p - t * t.dot(p)).normalized();
    const Vec3 tp = twist * p;
    const double tw = ToDeg(std::atan2(t.dot(p.cross(tp)), p.dot(tp)));
    double lo = 0.0, hi = 0.0;
    if (j.dofs.size() > 2) {
        lo = ToDeg(std::min(j.dofs[2].minRad, j.dofs[2].maxRad));
        hi = ToDeg(std::max(j.dofs[2].minRad, j.dofs[2].maxRad));
    }
    std::ostringstream m;
    m << j.name << " twist " << tw << " outside [" << lo << ", " << hi << "]";
    note(std::max(tw - hi, lo - tw), m.str());
    return worst;
}

// Checks every joint of the posed body against a skeleton's limits; a failure
// names the joint and angle.
inline ::testing::AssertionResult withinJointLimits(const HumanModel& human, const HumanSkeleton& limits)
{
    if (limits.GetNumJoints() != human.GetSkeleton().GetNumJoints())
        return ::testing::AssertionFailure() << "the limits belong to another body";
    for (int j = 0; j < limits.GetNumJoints(); ++j) {
        std::string what;
        const double e = jointExcessDeg(human, limits, j, &what);
        if (e > kLimitSlackDeg) return ::testing::AssertionFailure() << what << " (by " << e << " degrees)";
    }
    return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult withinJointLimits(const HumanModel& human)
{
    return withinJointLimits(human, human.GetSkeleton());
}

}  // namespace simtest
