#pragma once

// The articulated body: joints in parent-before-child order, each with up to
// three degrees of freedom about axes of its parent-side frame, limits, and the
// segment it drives. Body frame: x to the avatar's right, y forward, z up.
// Hinge and gimbal joints turn about their axes one after the other; ball-like
// joints (swingTwist) hold a swing vector and a twist, see JointLimits.
#include "SimMath.h"
#include "simkernel_global.h"

#include <string>
#include <vector>

class UserCapabilities;

class SIMKERNEL_EXPORT HumanSkeleton {
public:
    struct Dof {
        std::string name;       // e.g. "RightShoulder_joint flexion"
        std::string posLabel;   // what a clinician calls the positive side, e.g. "shoulder flexion"
        std::string negLabel;   // e.g. "shoulder extension"
        std::string posName;    // the movement alone, e.g. "flexion", "lateral flexion to the right"
        std::string negName;
        std::string posKey;     // user-model range of the positive side, e.g. "right.shoulder.flexion"
        std::string negKey;     // e.g. "right.shoulder.extension"
        double keyScale = 1.0;  // share of the user-model range this joint takes (spine: 1/3)
        SimMath::Vec3 axis;
        double minRad = 0.0;
        double maxRad = 0.0;
        double normMinRad = 0.0;   // normative limits, before the user model
        double normMaxRad = 0.0;
    };
    struct Joint {
        std::string name;        // e.g. "RightShoulder_joint"
        int parent = -1;
        SimMath::Vec3 offset;    // from the parent joint at the neutral posture
        SimMath::Vec3 segment;   // from this joint to the distal end of its segment
        double mass = 0.0;       // kg of the segment
        double radius = 0.04;    // drawing radius of the segment
        int firstDof = 0;
        std::vector<Dof> dofs;
        // Values are a swing vector (components along the first two axes) and a
        // twist about the third axis, limited by a cone and a range (JointLimits).
        bool swingTwist = false;
        std::string label;       // clinical name of the joint, e.g. "shoulder", "trunk"
    };

    // Builds the body for a stature (m) and mass (kg); limits from normative ranges.
    HumanSkeleton(double statureM, double massKg);

    // Applies a user's joint ranges (degrees); entries the user model lacks keep
    // their normative values.
    void ApplyCapabilities(const UserCapabilities& caps);

    int GetNumJoints() const { return static_cast<int>(m_joints.size()); }
    const Joint& GetJoint(int i) const { return m_joints[static_cast<size_t>(i)]; }
    int FindJoint(const std::string& name) const;
    int GetNumDofs() const { return m_numDofs; }
    const Dof& GetDof(int dof, int* joint = nullptr) const;
    double GetStature() const { return m_stature; }
    double GetMass() const { return m_mass; }

    // World position and rotation of every joint for a configuration (radians),
    // given the root placement. Output vectors are resized.
    void ForwardKinematics(const SimMath::Vec3& rootPos, const SimMath::Mat3& rootRot,
                           const std::vector<double>& q, std::vector<SimMath::Vec3>& pos,
                           std::vector<SimMath::Mat3>& rot) const;
    // Rotation of a joint's own degrees of freedom.
    SimMath::Mat3 LocalRotation(int joint, const std::vector<double>& q) const;
    // Moves every joint onto its feasible set (JointLimits::Project); returns
    // true when something changed.
    bool Clamp(std::vector<double>& q) const;

private:
    void addJoint(const std::string& name, int parent, const SimMath::Vec3& offset,
                  const SimMath::Vec3& segment, double mass, double radius, std::vector<Dof> dofs,
                  const std::string& label = std::string(), bool swingTwist = false);
    std::vector<Joint> m_joints;
    std::vector<int> m_dofJoint;
    int m_numDofs = 0;
    double m_stature;
    double m_mass;
};
