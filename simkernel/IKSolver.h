#pragma once

// One damped least-squares step of inverse kinematics over a chain of the
// skeleton: moves the chain's degrees of freedom so that an effector point
// approaches a target, within joint limits and a per-step speed limit.
#include "HumanSkeleton.h"
#include "SimMath.h"
#include "simkernel_global.h"

#include <vector>

class SIMKERNEL_EXPORT IKSolver {
public:
    enum Goal { eGoalPosition = 0, eGoalGaze = 1 };

    struct StepResult {
        double error = 0.0;      // metres (position) or radians (gaze) after the step
        int blockingDof = -1;    // dof at a limit that the goal pushes against, -1 none
        bool blockedAtMax = true;
    };

    // Chain: the joints from 'baseJoint' (inclusive) down to 'tipJoint'.
    // Effector: a point in the tip joint's frame.
    void SetChain(const HumanSkeleton& skel, int baseJoint, int tipJoint);
    const std::vector<int>& GetChainDofs() const { return m_dofs; }

    StepResult Step(const HumanSkeleton& skel, const SimMath::Vec3& rootPos, const SimMath::Mat3& rootRot,
                    std::vector<double>& q, Goal goal, const SimMath::Vec3& effectorLocal,
                    const SimMath::Vec3& target, double maxStepRad, double damping);
    // Error for the configuration without moving.
    double Error(const HumanSkeleton& skel, const SimMath::Vec3& rootPos, const SimMath::Mat3& rootRot,
                 const std::vector<double>& q, Goal goal, const SimMath::Vec3& effectorLocal,
                 const SimMath::Vec3& target);

private:
    SimMath::Vec3 residual(const HumanSkeleton& skel, const SimMath::Vec3& rootPos, const SimMath::Mat3& rootRot,
                           const std::vector<double>& q, Goal goal, const SimMath::Vec3& effectorLocal,
                           const SimMath::Vec3& target);
    int m_tip = -1;
    std::vector<int> m_joints;
    std::vector<int> m_dofs;
    std::vector<SimMath::Vec3> m_pos;
    std::vector<SimMath::Mat3> m_rot;
};
