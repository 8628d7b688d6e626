#include "JointLimits.h"

#include <algorithm>
#include <cmath>
#include <sstream>

using SimMath::kPi;

namespace {

// Below this a limit counts as none: the joint cannot move that way at all.
const double kTiny = 1e-9;

double clampTo(double v, double lo, double hi) { return std::max(lo, std::min(hi, v)); }

// Lower and upper bound of one degree of freedom, tolerant of swapped limits.
void bounds(const HumanSkeleton::Dof& d, double& lo, double& hi)
{
    lo = std::min(d.minRad, d.maxRad);
    hi = std::max(d.minRad, d.maxRad);
}

// Semi-axes of the swing cone in the quadrant of a swing vector (v0 along the
// first axis, v1 along the second). A swing beyond half a turn would wrap
// round, so no limit exceeds pi.
void semiAxes(const HumanSkeleton::Joint& j, double v0, double v1, double& a0, double& a1)
{
    double lo = 0.0, hi = 0.0;
    bounds(j.dofs[0], lo, hi);
    a0 = std::min(kPi, std::max(0.0, v0 >= 0.0 ? hi : -lo));
    bounds(j.dofs[1], lo, hi);
    a1 = std::min(kPi, std::max(0.0, v1 >= 0.0 ? hi : -lo));
}

// Radius of the quarter ellipse with semi-axes a0 (first axis) and a1 (second)
// in the direction (sin plane, cos plane).
double ellipseRadius(double a0, double a1, double plane)
{
    const double s = std::fabs(std::sin(plane)), c = std::fabs(std::cos(plane));
    if ((a0 < kTiny && s > 1e-12) || (a1 < kTiny && c > 1e-12)) return 0.0;
    const double t0 = a0 < kTiny ? 0.0 : s / a0, t1 = a1 < kTiny ? 0.0 : c / a1;
    const double n = std::sqrt(t0 * t0 + t1 * t1);
    return n > 0.0 ? 1.0 / n : 0.0;
}

// Nearest point of the quarter ellipse region {(x/a)^2 + (y/b)^2 <= 1} to a
// point (x, y) of the first quadrant. For a point outside, the nearest point is
// (a^2 x / (t + a^2), b^2 y / (t + b^2)) with the one root t > 0 of
// (a x / (t + a^2))^2 + (b y / (t + b^2))^2 = 1 (Eberly, "Distance from a point
// to an ellipse"), found by bisection.
void nearestInEllipse(double a, double b, double& x, double& y)
{
    if (a < kTiny && b < kTiny) {
        x = y = 0.0;
        return;
    }
    if (a < kTiny) {
        x = 0.0;
        y = std::min(y, b);
        return;
    }
    if (b < kTiny) {
        y = 0.0;
        x = std::min(x, a);
        return;
    }
    // On an axis the nearest point is on that axis.
    if (y == 0.0) {
        x = std::min(x, a);
        return;
    }
    if (x == 0.0) {
        y = std::min(y, b);
        return;
    }
    const double ex = x / a, ey = y / b;
    if (ex * ex + ey * ey <= 1.0) return;
    const double ax = a * x, by = b * y, a2 = a * a, b2 = b * b;
    double lo = 0.0, hi = std::sqrt(ax * ax + by * by);
    for (int i = 0; i < 100 && hi - lo > 1e-15 * (1.0 + hi); ++i) {
        const double t = 0.5 * (lo + hi);
        const double u = ax / (t + a2), v = by / (t + b2);
        if (u * u + v * v > 1.0) lo = t;
        else hi = t;
    }
    x = a2 * x / (hi + a2);
    y = b2 * y / (hi + b2);
}

// Words for a swing direction of a joint other than the shoulder and hip: the
// pure movement near an axis, both movements in between.
std::string swingWords(const HumanSkeleton::Joint& j, double plane)
{
    const double deg = SimMath::ToDeg(plane);   // -180..180
    const HumanSkeleton::Dof& d0 = j.dofs[0];
    const HumanSkeleton::Dof& d1 = j.dofs[1];
    const std::string m0 = deg >= 0.0 ? d0.posName : d0.negName;
    const std::string m1 = std::fabs(deg) <= 90.0 ? d1.posName : d1.negName;
    const double fromAxis0 = std::fabs(std::fabs(deg) - 90.0);               // 0 on the first axis
    const double fromAxis1 = std::min(std::fabs(deg), 180.0 - std::fabs(deg)); // 0 on the second
    if (fromAxis0 <= 15.0) return m0;
    if (fromAxis1 <= 15.0) return m1;
    return m0 + " with " + m1;
}

std::string roundDegrees(double deg)
{
    std::ostringstream s;
    s << static_cast<long>(std::lround(deg));
    return s.str();
}

}  // namespace

double JointLimits::SwingLimit(const HumanSkeleton::Joint& joint, double plane)
{
    if (!IsSwingTwist(joint)) return 0.0;
    double a0 = 0.0, a1 = 0.0;
    semiAxes(joint, std::sin(plane), std::cos(plane), a0, a1);
    return ellipseRadius(a0, a1, plane);
}

bool JointLimits::SwingReduced(const HumanSkeleton::Joint& joint, double plane)
{
    if (!IsSwingTwist(joint)) return false;
    const double s = std::sin(plane), c = std::cos(plane);
    const HumanSkeleton::Dof& d0 = joint.dofs[0];
    const HumanSkeleton::Dof& d1 = joint.dofs[1];
    const double margin = 0.02;   // about one degree
    // Only a limit that shapes the cone in this plane counts.
    bool reduced = false;
    if (std::fabs(s) > 0.05)
        reduced = reduced || (s > 0.0 ? d0.maxRad < d0.normMaxRad - margin : d0.minRad > d0.normMinRad + margin);
    if (std::fabs(c) > 0.05)
        reduced = reduced || (c > 0.0 ? d1.maxRad < d1.normMaxRad - margin : d1.minRad > d1.normMinRad + margin);
    return reduced;
}

JointLimits::Anatomical JointLimits::Angles(const HumanSkeleton::Joint& joint, const double* values)
{
    Anatomical a;
    if (!IsSwingTwist(joint) || !values) return a;
    a.elevation = std::hypot(values[0], values[1]);
    a.plane = a.elevation > 0.0 ? std::atan2(values[0], values[1]) : 0.0;
    a.elevationLimit = SwingLimit(joint, a.plane);
    a.twist = joint.dofs.size() > 2 ? values[2] : 0.0;
    return a;
}

bool JointLimits::Project(const HumanSkeleton::Joint& joint, double* values)
{
    if (!values) return false;
    bool changed = false;
    const size_t n = joint.dofs.size();
    for (size_t i = 0; i < n; ++i)
        if (!std::isfinite(values[i])) {
            values[i] = 0.0;
            changed = true;
        }
    size_t first = 0;
    if (IsSwingTwist(joint)) {
        double a0 = 0.0, a1 = 0.0;
        semiAxes(joint, values[0], values[1], a0, a1);
        double x = std::fabs(values[0]), y = std::fabs(values[1]);
        nearestInEllipse(a0, a1, x, y);
        x = std::copysign(x, values[0]);
        y = std::copysign(y, values[1]);
        if (x != values[0] || y != values[1]) {
            values[0] = x;
            values[1] = y;
            changed = true;
        }
        first = 2;
    }
    for (size_t i = first; i < n; ++i) {
        double lo = 0.0, hi = 0.0;
        bounds(joint.dofs[i], lo, hi);
        const double v = clampTo(values[i], lo, hi);
        if (v != values[i]) {
            values[i] = v;
            changed = true;
        }
    }
    return changed;
}

double JointLimits::Excess(const HumanSkeleton::Joint& joint, const double* values)
{
    if (!values || joint.dofs.empty()) return 0.0;
    std::vector<double> p(values, values + joint.dofs.size());
    for (double v : p)
        if (!std::isfinite(v)) return HUGE_VAL;
    Project(joint, p.data());
    double worst = 0.0;
    size_t first = 0;
    if (IsSwingTwist(joint)) {
        worst = std::hypot(values[0] - p[0], values[1] - p[1]);
        first = 2;
    }
    for (size_t i = first; i < p.size(); ++i) worst = std::max(worst, std::fabs(values[i] - p[i]));
    return worst;
}

JointLimits::Usage JointLimits::Measure(const HumanSkeleton::Joint& joint, const double* values)
{
    Usage u;
    if (!values || joint.dofs.empty()) return u;
    u.distanceRad = HUGE_VAL;
    size_t first = 0;
    if (IsSwingTwist(joint)) {
        const Anatomical a = Angles(joint, values);
        if (a.elevation > 1e-12) u.share = a.elevationLimit > kTiny ? a.elevation / a.elevationLimit : 1.0;
        u.distanceRad = a.elevationLimit - a.elevation;
        first = 2;
    }
    for (size_t i = first; i < joint.dofs.size(); ++i) {
        const HumanSkeleton::Dof& d = joint.dofs[i];
        const double v = values[i];
        double share = 0.0;
        if (v > 0.0) share = d.maxRad > 0.0 ? v / d.maxRad : 1.0;
        else if (v < 0.0) share = d.minRad < 0.0 ? v / d.minRad : 1.0;
        u.share = std::max(u.share, share);
        u.distanceRad = std::min(u.distanceRad, std::min(d.maxRad - v, v - d.minRad));
    }
    return u;
}

std::string JointLimits::PlaneName(double plane, bool shoulder)
{
    double deg = SimMath::ToDeg(std::remainder(plane, 2.0 * kPi));
    if (std::fabs(deg - 90.0) <= 15.0) return "flexion plane";
    if (std::fabs(deg) <= 15.0) return "abduction plane";
    if (std::fabs(deg + 90.0) <= 15.0) return "extension plane";
    if (std::fabs(deg) >= 165.0) return "adduction plane";
    // The scapula faces about 30 degrees forward of the frontal plane.
    if (shoulder && deg > 15.0 && deg < 45.0) return "scapular plane";
    if (deg > 0.0) return "plane " + roundDegrees(deg) + " degrees forward of the frontal plane";
    return "plane " + roundDegrees(-deg) + " degrees behind the frontal plane";
}

std::string JointLimits::MovementName(const HumanSkeleton& skel, const Block& block)
{
    if (block.joint < 0 || block.joint >= skel.GetNumJoints()) return "a joint";
    const HumanSkeleton::Joint& j = skel.GetJoint(block.joint);
    if (block.swing && IsSwingTwist(j)) {
        if (j.label == "shoulder" || j.label == "hip")
            return j.label + " elevation in the " + PlaneName(block.plane, j.label == "shoulder");
        return j.label + " " + swingWords(j, std::remainder(block.plane, 2.0 * kPi));
    }
    if (block.dof < 0 || block.dof >= skel.GetNumDofs()) return j.label;
    const HumanSkeleton::Dof& d = skel.GetDof(block.dof);
    return block.atMax ? d.posLabel : d.negLabel;
}

double JointLimits::LimitDegrees(const HumanSkeleton& skel, const Block& block)
{
    if (block.joint < 0 || block.joint >= skel.GetNumJoints()) return 0.0;
    const HumanSkeleton::Joint& j = skel.GetJoint(block.joint);
    if (block.swing && IsSwingTwist(j)) {
        const double scale = j.dofs[0].keyScale > 0.0 ? j.dofs[0].keyScale : 1.0;
        return SimMath::ToDeg(SwingLimit(j, block.plane)) / scale;
    }
    if (block.dof < 0 || block.dof >= skel.GetNumDofs()) return 0.0;
    const HumanSkeleton::Dof& d = skel.GetDof(block.dof);
    const double scale = d.keyScale > 0.0 ? d.keyScale : 1.0;
    return std::fabs(SimMath::ToDeg(block.atMax ? d.maxRad : d.minRad)) / scale;
}

std::string JointLimits::Describe(const HumanSkeleton& skel, const Block& block)
{
    return MovementName(skel, block) + " limited to " + roundDegrees(LimitDegrees(skel, block)) + " degrees";
}
