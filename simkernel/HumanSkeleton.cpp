#include "HumanSkeleton.h"

#include "JointLimits.h"
#include "UserCapabilities.h"

#include <algorithm>

using SimMath::Mat3;
using SimMath::ToRad;
using SimMath::Vec3;

namespace {

// Normative active ranges of motion (degrees) of healthy adults, used where the
// user model gives none (AAOS-style averages).
struct Normative {
    const char* key;
    double deg;
};
const Normative kNormative[] = {
    {"shoulder.flexion", 180}, {"shoulder.extension", 60}, {"shoulder.abduction", 180},
    {"shoulder.adduction", 50}, {"shoulder.internalRotation", 70}, {"shoulder.externalRotation", 90},
    {"elbow.flexion", 150}, {"elbow.hyperExtension", 0}, {"forearm.pronation", 80}, {"forearm.supination", 80},
    {"wrist.flexion", 80}, {"wrist.extension", 70}, {"wrist.radialDeviation", 20}, {"wrist.ulnarDeviation", 30},
    {"hip.flexion", 120}, {"hip.extension", 30}, {"hip.abduction", 45}, {"hip.adduction", 30},
    {"hip.internalRotation", 45}, {"hip.externalRotation", 45}, {"knee.flexion", 135}, {"knee.hyperExtension", 0},
    {"ankle.dorsiFlexion", 20}, {"ankle.plantarFlexion", 50}, {"ankle.inversion", 35}, {"ankle.eversion", 15},
    {"neck.flexion", 50}, {"neck.extension", 60}, {"neck.leftLateralFlexion", 45}, {"neck.rightLateralFlexion", 45},
    {"neck.leftLateralRotation", 80}, {"neck.rightLateralRotation", 80},
    {"spinalColumn.flexion", 80}, {"spinalColumn.extension", 25}, {"spinalColumn.leftLateralFlexion", 35},
    {"spinalColumn.rightLateralFlexion", 35}, {"spinalColumn.leftLateralRotation", 45},
    {"spinalColumn.rightLateralRotation", 45}, {"eye.yaw", 35}, {"eye.pitch", 30},
};

double normative(const std::string& key)
{
    // key is "<side>.<group>.<movement>"; the table holds "<group>.<movement>".
    const size_t dot = key.find('.');
    const std::string k = dot == std::string::npos ? key : key.substr(dot + 1);
    for (const Normative& n : kNormative)
        if (k == n.key) return n.deg;
    return 0.0;
}

// What a clinician calls each movement of the user-model keys.
std::string clinical(const std::string& move)
{
    static const char* const kNames[][2] = {
        {"internalRotation", "internal rotation"}, {"externalRotation", "external rotation"},
        {"hyperExtension", "hyperextension"}, {"radialDeviation", "radial deviation"},
        {"ulnarDeviation", "ulnar deviation"}, {"dorsiFlexion", "dorsiflexion"}, {"plantarFlexion", "plantarflexion"},
        {"rightLateralFlexion", "lateral flexion to the right"}, {"leftLateralFlexion", "lateral flexion to the left"},
        {"leftLateralRotation", "rotation to the left"}, {"rightLateralRotation", "rotation to the right"},
    };
    for (const auto& n : kNames)
        if (move == n[0]) return n[1];
    return move;
}

HumanSkeleton::Dof dof(const std::string& joint, const std::string& label, const std::string& posMove,
                       const std::string& negMove, const std::string& side, const std::string& group,
                       const Vec3& axis, double scale = 1.0)
{
    HumanSkeleton::Dof d;
    d.name = joint + " " + posMove;
    d.posName = clinical(posMove);
    d.negName = clinical(negMove);
    d.posLabel = label + " " + d.posName;
    d.negLabel = label + " " + d.negName;
    d.posKey = side + "." + group + "." + posMove;
    d.negKey = side + "." + group + "." + negMove;
    d.keyScale = scale;
    d.axis = axis;
    d.maxRad = ToRad(normative(d.posKey) * scale);
    d.minRad = -ToRad(normative(d.negKey) * scale);
    d.normMaxRad = d.maxRad;
    d.normMinRad = d.minRad;
    return d;
}

}  // namespace

HumanSkeleton::HumanSkeleton(double statureM, double massKg)
    : m_stature(statureM > 0.5 && statureM < 2.8 ? statureM : 1.75),
      m_mass(massKg > 10.0 && massKg < 400.0 ? massKg : 78.0)
{
    const double H = m_stature, M = m_mass;
    const Vec3 px(1, 0, 0), nx(-1, 0, 0), py(0, 1, 0), ny(0, -1, 0), pz(0, 0, 1), nz(0, 0, -1);
    const double third = 1.0 / 3.0;

    // Segment lengths and heights as fractions of stature (Drillis and Contini),
    // segment masses as fractions of body mass (Dempster).
    addJoint("Pelvis", -1, Vec3(0, 0, 0.530 * H), Vec3(0, 0, 0), 0.0, 0.0, {});
    auto torsoDofs = [&](const std::string& j) {
        return std::vector<Dof>{
            dof(j, "trunk", "flexion", "extension", "none", "spinalColumn", nx, third),
            dof(j, "trunk", "rightLateralFlexion", "leftLateralFlexion", "none", "spinalColumn", py, third),
            dof(j, "trunk", "leftLateralRotation", "rightLateralRotation", "none", "spinalColumn", pz, third)};
    };
    const int lower = GetNumJoints();
    addJoint("LowerTorso_joint", 0, Vec3(0, 0, 0), Vec3(0, 0, 0.10 * H), 0.142 * M, 0.085 * H, torsoDofs("LowerTorso_joint"),
             "trunk", true);
    const int middle = GetNumJoints();
    addJoint("MiddleTorso_joint", lower, Vec3(0, 0, 0.10 * H), Vec3(0, 0, 0.10 * H), 0.139 * M, 0.085 * H,
             torsoDofs("MiddleTorso_joint"), "trunk", true);
    const int upper = GetNumJoints();
    addJoint("UpperTorso_joint", middle, Vec3(0, 0, 0.10 * H), Vec3(0, 0, 0.10 * H), 0.216 * M, 0.09 * H,
             torsoDofs("UpperTorso_joint"), "trunk", true);
    const int neck = GetNumJoints();
    addJoint("Neck_joint", upper, Vec3(0, 0, 0.10 * H), Vec3(0, 0, 0.17 * H), 0.081 * M, 0.055 * H,
             {dof("Neck_joint", "neck", "flexion", "extension", "none", "neck", nx),
              dof("Neck_joint", "neck", "rightLateralFlexion", "leftLateralFlexion", "none", "neck", py),
              dof("Neck_joint", "neck", "leftLateralRotation", "rightLateralRotation", "none", "neck", pz)},
             "neck", true);
    for (int s = 0; s < 2; ++s) {
        const double sx = s == 0 ? -1.0 : 1.0;
        const std::string name = s == 0 ? "LeftEye_joint" : "RightEye_joint";
        addJoint(name, neck, Vec3(sx * 0.018 * H, 0.05 * H, 0.106 * H), Vec3(0, 0.012 * H, 0), 0.0, 0.008 * H,
                 {dof(name, "eye", "yaw", "yaw", "none", "eye", pz), dof(name, "eye", "pitch", "pitch", "none", "eye", nx)},
                 "eye");
    }
    for (int s = 1; s >= 0; --s) {  // right side first
        const bool right = s == 1;
        const double sx = right ? 1.0 : -1.0;
        const std::string side = right ? "right" : "left";
        const std::string P = right ? "Right" : "Left";
        const int sh = GetNumJoints();
        addJoint(P + "Shoulder_joint", upper, Vec3(sx * 0.129 * H, 0, 0.088 * H), Vec3(0, 0, -0.186 * H), 0.028 * M,
                 0.028 * H,
                 {dof(P + "Shoulder_joint", "shoulder", "flexion", "extension", side, "shoulder", px),
                  dof(P + "Shoulder_joint", "shoulder", "abduction", "adduction", side, "shoulder", right ? ny : py),
                  dof(P + "Shoulder_joint", "shoulder", "internalRotation", "externalRotation", side, "shoulder",
                      right ? pz : nz)},
                 "shoulder", true);
        const int el = GetNumJoints();
        addJoint(P + "Elbow_joint", sh, Vec3(0, 0, -0.186 * H), Vec3(0, 0, -0.146 * H), 0.016 * M, 0.022 * H,
                 {dof(P + "Elbow_joint", "elbow", "flexion", "hyperExtension", side, "elbow", px),
                  dof(P + "Elbow_joint", "forearm", "pronation", "supination", side, "forearm", right ? pz : nz)},
                 "elbow");
        const int wr = GetNumJoints();
        addJoint(P + "Wrist_joint", el, Vec3(0, 0, -0.146 * H), Vec3(0, 0, -0.054 * H), 0.006 * M, 0.02 * H,
                 {dof(P + "Wrist_joint", "wrist", "flexion", "extension", side, "wrist", right ? py : ny),
                  dof(P + "Wrist_joint", "wrist", "radialDeviation", "ulnarDeviation", side, "wrist", px)},
                 "wrist", true);
        addJoint(P + "Hand_joint", wr, Vec3(0, 0, -0.054 * H), Vec3(0, 0, -0.054 * H), 0.0, 0.02 * H, {}, "hand");
    }
    for (int s = 1; s >= 0; --s) {
        const bool right = s == 1;
        const double sx = right ? 1.0 : -1.0;
        const std::string side = right ? "right" : "left";
        const std::string P = right ? "Right" : "Left";
        const int hip = GetNumJoints();
        addJoint(P + "UpperLeg_joint", 0, Vec3(sx * 0.095 * H, 0, 0), Vec3(0, 0, -0.245 * H), 0.100 * M, 0.04 * H,
                 {dof(P + "UpperLeg_joint", "hip", "flexion", "extension", side, "hip", px),
                  dof(P + "UpperLeg_joint", "hip", "abduction", "adduction", side, "hip", right ? ny : py),
                  dof(P + "UpperLeg_joint", "hip", "internalRotation", "externalRotation", side, "hip",
                      right ? pz : nz)},
                 "hip", true);
        const int knee = GetNumJoints();
        addJoint(P + "Knee_joint", hip, Vec3(0, 0, -0.245 * H), Vec3(0, 0, -0.246 * H), 0.0465 * M, 0.03 * H,
                 {dof(P + "Knee_joint", "knee", "flexion", "hyperExtension", side, "knee", nx)}, "knee");
        addJoint(P + "Ankle_joint", knee, Vec3(0, 0, -0.246 * H), Vec3(0, 0.11 * H, -0.039 * H), 0.0145 * M, 0.025 * H,
                 {dof(P + "Ankle_joint", "ankle", "dorsiFlexion", "plantarFlexion", side, "ankle", px),
                  dof(P + "Ankle_joint", "ankle", "inversion", "eversion", side, "ankle", right ? py : ny)},
                 "ankle");
    }
}

void HumanSkeleton::addJoint(const std::string& name, int parent, const Vec3& offset, const Vec3& segment,
                             double mass, double radius, std::vector<Dof> dofs, const std::string& label,
                             bool swingTwist)
{
    Joint j;
    j.name = name;
    j.parent = parent;
    j.offset = offset;
    j.segment = segment;
    j.mass = mass;
    j.radius = radius;
    j.firstDof = m_numDofs;
    j.dofs = std::move(dofs);
    j.label = label;
    j.swingTwist = swingTwist;
    for (size_t i = 0; i < j.dofs.size(); ++i) m_dofJoint.push_back(static_cast<int>(m_joints.size()));
    m_numDofs += static_cast<int>(j.dofs.size());
    m_joints.push_back(std::move(j));
}

void HumanSkeleton::ApplyCapabilities(const UserCapabilities& caps)
{
    for (Joint& j : m_joints) {
        for (Dof& d : j.dofs) {
            double v = 0.0;
            if (caps.GetRange(d.posKey, v)) d.maxRad = ToRad(v * d.keyScale);
            if (d.negKey != d.posKey && caps.GetRange(d.negKey, v)) d.minRad = -ToRad(v * d.keyScale);
        }
    }
}

int HumanSkeleton::FindJoint(const std::string& name) const
{
    for (size_t i = 0; i < m_joints.size(); ++i)
        if (m_joints[i].name == name) return static_cast<int>(i);
    return -1;
}

const HumanSkeleton::Dof& HumanSkeleton::GetDof(int dofIndex, int* joint) const
{
    const int j = m_dofJoint.at(static_cast<size_t>(dofIndex));
    if (joint) *joint = j;
    const Joint& jj = m_joints[static_cast<size_t>(j)];
    return jj.dofs[static_cast<size_t>(dofIndex - jj.firstDof)];
}

Mat3 HumanSkeleton::LocalRotation(int joint, const std::vector<double>& q) const
{
    const Joint& j = m_joints[static_cast<size_t>(joint)];
    Mat3 r;
    auto value = [&](size_t i) {
        const size_t k = static_cast<size_t>(j.firstDof) + i;
        return k < q.size() ? q[k] : 0.0;
    };
    if (JointLimits::IsSwingTwist(j)) {
        // Swing about the axis of the swing vector, then the twist about the
        // segment's own axis.
        const Vec3 s = j.dofs[0].axis * value(0) + j.dofs[1].axis * value(1);
        const double angle = s.length();
        if (angle > 0.0) r = SimMath::AxisAngle(s * (1.0 / angle), angle);
        if (j.dofs.size() > 2 && value(2) != 0.0) r = r * SimMath::AxisAngle(j.dofs[2].axis, value(2));
        return r;
    }
    for (size_t i = 0; i < j.dofs.size(); ++i) {
        const size_t k = static_cast<size_t>(j.firstDof) + i;
        const double a = k < q.size() ? q[k] : 0.0;
        if (a != 0.0) r = r * SimMath::AxisAngle(j.dofs[i].axis, a);
    }
    return r;
}

void HumanSkeleton::ForwardKinematics(const Vec3& rootPos, const Mat3& rootRot, const std::vector<double>& q,
                                      std::vector<Vec3>& pos, std::vector<Mat3>& rot) const
{
    pos.resize(m_joints.size());
    rot.resize(m_joints.size());
    for (size_t i = 0; i < m_joints.size(); ++i) {
        const Joint& j = m_joints[i];
        const int p = j.parent;
        const Mat3 local = LocalRotation(static_cast<int>(i), q);
        if (p < 0) {
            pos[i] = rootPos + rootRot * j.offset;
            rot[i] = rootRot * local;
        } else {
            pos[i] = pos[static_cast<size_t>(p)] + rot[static_cast<size_t>(p)] * j.offset;
            rot[i] = rot[static_cast<size_t>(p)] * local;
        }
    }
}

bool HumanSkeleton::Clamp(std::vector<double>& q) const
{
    bool changed = false;
    if (q.size() != static_cast<size_t>(m_numDofs)) {
        q.resize(static_cast<size_t>(m_numDofs), 0.0);
        changed = true;
    }
    for (const Joint& j : m_joints)
        if (!j.dofs.empty() && JointLimits::Project(j, &q[static_cast<size_t>(j.firstDof)])) changed = true;
    return changed;
}
