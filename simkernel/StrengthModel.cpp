/*
 * Weighs the torque that gravity puts on chosen arm and leg joints against per-side torque
 * capabilities, where a negative value marks a capability as absent. Capabilities come from a user
 * document, looked up by side-prefixed keys, or from normative values. The needed torques are
 * summed from segment masses on the skeleton, plus a load held at the hand. Evaluate reports the
 * joint with the highest needed-to-available ratio.
 */
#include "StrengthModel.h"

#include "HumanModel.h"
#include "HumanSkeleton.h"
#include "UserCapabilities.h"

#include <cmath>

using SimMath::Vec3;

const double StrengthModel::kGravity = 9.81;

namespace {

// Document keys per joint, tried in order (the generator writes the upper
// limb's torques under "upperLimb", the others under the joint's group).
const char* const kKeys[StrengthModel::eJointCount][2] = {
    {"upperLimb.shoulderTorque", "shoulder.flexionTorque"},
    {"upperLimb.elbowTorque", "elbow.flexionTorque"},
    {"wrist.flexionTorque", nullptr},
    {"hip.extensionTorque", nullptr},
    {"knee.extensionTorque", nullptr},
};

// Static strength of a healthy adult in the posture that needs it most, N m.
const double kNormative[StrengthModel::eJointCount] = {60.0, 55.0, 12.0, 140.0, 150.0};

// SkeletonJoint prefixes each of these names with "Right" or "Left".
const char* const kSkeletonNames[StrengthModel::eJointCount] = {"Shoulder_joint", "Elbow_joint", "Wrist_joint",
                                                                "UpperLeg_joint", "Knee_joint"};

// Follows the parent chain up from k until an index below 0. It is true when j is k itself or one
// of k's ancestors.
bool isBelow(const HumanSkeleton& skel, int k, int j)
{
    for (int a = k; a >= 0; a = skel.GetJoint(a).parent)
        if (a == j) return true;
    return false;
}

Vec3 segmentWeightTorque(const HumanModel& human, int k, const Vec3& about)
{
    const HumanSkeleton::Joint& seg = human.GetSkeleton().GetJoint(k);
    // The centre of mass is taken as halfway along the segment vector, rotated into the world. The
    // torque is r × F with gravity along -z. For example, 2 kg at 0.3 m horizontally gives
    // 0.3·2·9.81 ≈ 5.89 N m.
    const Vec3 com = human.GetJointPosition(k) + human.GetJointRotation(k) * (seg.segment * 0.5);
    return (com - about).cross(Vec3(0, 0, -seg.mass * StrengthModel::kGravity));
}

}  // namespace

StrengthModel::StrengthModel()
{
    // The value -1 marks every capability as not given, so a default model checks nothing.
    for (auto& c : m_capability) c[0] = c[1] = -1.0;
}

StrengthModel StrengthModel::Normative()
{
    StrengthModel m;
    for (int j = 0; j < eJointCount; ++j) m.m_capability[j][0] = m.m_capability[j][1] = kNormative[j];
    return m;
}

StrengthModel StrengthModel::FromUser(const UserCapabilities* user)
{
    if (!user) return Normative();
    StrengthModel m;
    // For each joint and side, the keys are tried in order, prefixed with "left." or "right.". The
    // first non-negative value wins. For example, with no "right.upperLimb.shoulderTorque" but
    // "right.shoulder.flexionTorque" = 40, the value is 40. Joints with no key found stay
    // unchecked.
    for (int j = 0; j < eJointCount; ++j)
        for (int side = 0; side < 2; ++side)
            for (const char* key : kKeys[j]) {
                double v = 0.0;
                if (key && user->GetValue(std::string(side ? "right." : "left.") + key, v) && v >= 0.0) {
                    m.m_capability[j][side] = v;
                    break;
                }
            }
    return m;
}

bool StrengthModel::HasCapability(int joint, bool right) const
{
    return joint >= 0 && joint < eJointCount && m_capability[joint][right ? 1 : 0] >= 0.0;
}

double StrengthModel::GetCapability(int joint, bool right) const
{
    return HasCapability(joint, right) ? m_capability[joint][right ? 1 : 0] : 0.0;
}

void StrengthModel::SetCapability(int joint, bool right, double newtonMetres)
{
    // A negative value passed here makes HasCapability false, so it removes the check for that
    // joint and side.
    if (joint >= 0 && joint < eJointCount) m_capability[joint][right ? 1 : 0] = newtonMetres;
}

int StrengthModel::SkeletonJoint(const HumanSkeleton& skel, int joint, bool right)
{
    if (joint < 0 || joint >= eJointCount) return -1;
    return skel.FindJoint(std::string(right ? "Right" : "Left") + kSkeletonNames[joint]);
}

Vec3 StrengthModel::DistalGravityTorque(const HumanModel& human, int joint, int loadJoint, double loadKg,
                                        const Vec3& loadPoint)
{
    const HumanSkeleton& skel = human.GetSkeleton();
    Vec3 tau;
    if (joint < 0 || joint >= skel.GetNumJoints()) return tau;
    const Vec3 p = human.GetJointPosition(joint);
    // This scans indices from the joint onward and keeps each segment with mass whose parent chain
    // reaches the joint.
    for (int k = joint; k < skel.GetNumJoints(); ++k) {
        if (skel.GetJoint(k).mass <= 0.0 || !isBelow(skel, k, joint)) continue;
        tau += segmentWeightTorque(human, k, p);
    }
    // The load counts only when the hand holding it hangs below this joint.
    if (loadKg > 0.0 && loadJoint >= 0 && isBelow(skel, loadJoint, joint))
        tau += (loadPoint - p).cross(Vec3(0, 0, -loadKg * kGravity));
    return tau;
}

Vec3 StrengthModel::SupportGravityTorque(const HumanModel& human, int joint, double loadKg, const Vec3& loadPoint)
{
    const HumanSkeleton& skel = human.GetSkeleton();
    Vec3 tau;
    if (joint < 0 || joint >= skel.GetNumJoints()) return tau;
    const Vec3 p = human.GetJointPosition(joint);
    const int trunk = skel.FindJoint("LowerTorso_joint");
    // Every segment with mass that hangs from the lower torso counts at half weight, because the
    // two legs share it. Without a lower torso, no body weight is added.
    for (int k = 0; trunk >= 0 && k < skel.GetNumJoints(); ++k) {
        if (skel.GetJoint(k).mass <= 0.0 || !isBelow(skel, k, trunk)) continue;
        tau += segmentWeightTorque(human, k, p) * 0.5;
    }
    if (loadKg > 0.0) tau += (loadPoint - p).cross(Vec3(0, 0, -loadKg * kGravity)) * 0.5;
    // The knee also holds its own thigh.
    const int thigh = skel.GetJoint(joint).parent;
    // This applies only when the joint's parent is a thigh. That parent segment's full weight is
    // then added about this joint.
    if (thigh >= 0 && skel.GetJoint(thigh).name.find("UpperLeg_joint") != std::string::npos)
        tau += segmentWeightTorque(human, thigh, p);
    return tau;
}

double StrengthModel::NeededTorque(const HumanModel& human, int joint, bool right, bool loadRight, double loadKg)
{
    const HumanSkeleton& skel = human.GetSkeleton();
    const int j = SkeletonJoint(skel, joint, right);
    if (j < 0) return 0.0;
    const int hand = skel.FindJoint(loadRight ? "RightHand_joint" : "LeftHand_joint");
    // Without a hand joint the load point falls back to the origin.
    const Vec3 loadPoint = hand >= 0 ? human.GetHandPosition(loadRight) : Vec3();
    if (joint == eHip || joint == eKnee) return SupportGravityTorque(human, j, loadKg, loadPoint).length();
    return DistalGravityTorque(human, j, hand, loadKg, loadPoint).length();
}

StrengthModel::Result StrengthModel::Evaluate(const HumanModel& human, bool loadRight, double loadKg) const
{
    Result worst;
    double worstRatio = -1.0;
    for (int joint = 0; joint < eJointCount; ++joint) {
        const bool leg = joint == eHip || joint == eKnee;
        for (int side = 0; side < 2; ++side) {
            const bool right = side == 1;
            // Leg joints are checked on both sides, while arm joints are checked only on the
            // loaded side.
            if (!leg && right != loadRight) continue;   // the free arm hangs
            if (!HasCapability(joint, right)) continue;
            const double needed = NeededTorque(human, joint, right, loadRight, loadKg);
            const double available = GetCapability(joint, right);
            // A need with zero capability gets a huge ratio so that it always ranks worst. For
            // example, 30 of 60 gives 0.5, and 70 of 55 gives about 1.27, which wins with exceeded
            // set. Equal ratios keep the one checked first.
            const double ratio = available > 0.0 ? needed / available : (needed > 0.0 ? 1e300 : 0.0);
            if (ratio > worstRatio) {
                worstRatio = ratio;
                worst.joint = joint;
                worst.right = right;
                worst.needed = needed;
                worst.available = available;
                worst.exceeded = needed > available;
            }
        }
    }
    // When no capability is given at all, the result keeps joint -1.
    return worst;
}

const char* StrengthModel::MeasureName(int joint)
{
    switch (joint) {
    case eShoulder: return "shoulder flexion";
    case eElbow: return "elbow flexion";
    case eWrist: return "wrist flexion";
    case eHip: return "hip extension";
    case eKnee: return "knee extension";
    default: return "joint";
    }
}
