#include "SensoryGeometry.h"

#include "HumanModel.h"

#include <algorithm>
#include <cmath>

using SimMath::Mat3;
using SimMath::Vec3;

SensoryGeometry SensoryGeometry::FromHuman(const HumanModel& human)
{
    SensoryGeometry g;
    const HumanSkeleton& skel = human.GetSkeleton();
    const int joints[2] = {skel.FindJoint("LeftEye_joint"), skel.FindJoint("RightEye_joint")};
    for (int e = 0; e < 2; ++e) {
        g.eyePosition[e] = human.GetJointPosition(joints[e]);
        g.eyeRotation[e] = human.GetJointRotation(joints[e]);
    }
    const int neck = skel.FindJoint("Neck_joint");
    const Vec3 forward = neck >= 0 ? human.GetJointRotation(neck) * Vec3(0, 1, 0) : g.eyeRotation[1].column(1);
    g.PlaceEars(forward);
    return g;
}

SensoryGeometry SensoryGeometry::LookingForward(const Vec3& between)
{
    SensoryGeometry g;
    g.eyePosition[0] = between + Vec3(-0.032, 0, 0);
    g.eyePosition[1] = between + Vec3(0.032, 0, 0);
    g.PlaceEars(Vec3(0, 1, 0));
    return g;
}

void SensoryGeometry::PlaceEars(const Vec3& headForward)
{
    Vec3 across = (eyePosition[1] - eyePosition[0]).normalized();
    if (across.length() == 0.0) across = Vec3(1, 0, 0);
    const Vec3 back = headForward.normalized() * -kEarBehind;
    earPosition[0] = eyePosition[0] - across * kEarOutward + back;
    earPosition[1] = eyePosition[1] + across * kEarOutward + back;
}

SensoryGeometry::Sight SensoryGeometry::SightOf(int eye, const Vec3& target) const
{
    const int e = eye <= 0 ? 0 : 1;
    Sight s;
    const Vec3 d = target - eyePosition[e];
    s.distanceM = d.length();
    s.directionEye = (eyeRotation[e].transposed() * d).normalized();
    if (s.distanceM == 0.0) {
        s.directionEye = Vec3(0, 1, 0);
        return s;
    }
    s.eccentricityDeg = SimMath::ToDeg(std::acos(std::max(-1.0, std::min(1.0, s.directionEye.y))));
    return s;
}
