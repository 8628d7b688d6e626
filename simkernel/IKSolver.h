#pragma once

// One damped least-squares step of inverse kinematics over a chain of the
// skeleton (Wampler 1986; Buss, "Introduction to inverse kinematics with
// Jacobian transpose, pseudoinverse and damped least squares methods", 2004):
// moves the chain's degrees of freedom so that an effector point approaches a
// target, within a per-step speed limit. Limits are kept as an active set: a
// degree of freedom pressed against its range is held, a swing pressed against
// its cone may only slide along it; after the step every joint of the chain is
// projected onto its feasible set (JointLimits), so no step leaves it.
#include "HumanSkeleton.h"
#include "JointLimits.h"
#include "SimMath.h"
#include "simkernel_global.h"

#include <vector>

class SIMKERNEL_EXPORT IKSolver {
public:
    enum Goal { eGoalPosition = 0, eGoalGaze = 1 };

    struct StepResult {
        double error = 0.0;      // metres (position) or radians (gaze) after the step
        // The limit the goal pushes against hardest, preferring one the user
        // model reduces below the normative range; block.joint is -1 for none.
        JointLimits::Block block;
        int blockingDof = -1;    // the blocking degree of freedom (a swing's first), -1 none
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
    struct ChainJoint {
        int joint = -1;
        size_t first = 0;     // index of its first degree of freedom in m_dofs
        size_t count = 0;
        bool swing = false;   // the first two degrees of freedom are a swing vector
        bool torso = false;
        bool neck = false;
    };
    struct Column;
    // Adds dq, scaled so that no dof moves more than maxStepRad, and keeps
    // the chain within its limits.
    void applyStep(const HumanSkeleton& skel, std::vector<double>& q, const std::vector<double>& dq,
                   double maxStepRad) const;
    // The cone's tangent at a swing (dofs k, k + 1) whose outward normal is (n0, n1).
    static Column coneTangent(size_t k, double n0, double n1, double weight, const std::vector<SimMath::Vec3>& J);
    // Numerical Jacobian of the effector with respect to each chain dof, at q
    // (restored) whose residual is e0.
    std::vector<SimMath::Vec3> jacobian(const HumanSkeleton& skel, const SimMath::Vec3& rootPos,
                                        const SimMath::Mat3& rootRot, std::vector<double>& q, Goal goal,
                                        const SimMath::Vec3& effectorLocal, const SimMath::Vec3& target,
                                        const SimMath::Vec3& e0);
    // Outward normal (n0, n1) of a swing's cone at the current swing, or false
    // when the swing lies inside it.
    bool coneNormal(const HumanSkeleton& skel, const std::vector<double>& q, const ChainJoint& c, double& n0,
                    double& n1) const;
    // Damped least squares over the columns, dq = C W^2 Jc^T (Jc W^2 Jc^T + l^2 I)^-1 e,
    // solved again (at most three passes) while the solution drives a free
    // dof or swing out through a limit; those are then held or made to slide.
    void solveColumns(const HumanSkeleton& skel, const std::vector<double>& q, const std::vector<SimMath::Vec3>& J,
                      const SimMath::Vec3& e0, double damping, std::vector<Column>& cols,
                      std::vector<double>& dq) const;
    int m_tip = -1;
    std::vector<ChainJoint> m_chain;
    std::vector<int> m_joints;
    std::vector<int> m_dofs;
    std::vector<SimMath::Vec3> m_pos;
    std::vector<SimMath::Mat3> m_rot;
};
