#include "IKSolver.h"

#include <algorithm>
#include <cmath>

using SimMath::Mat3;
using SimMath::Vec3;

void IKSolver::SetChain(const HumanSkeleton& skel, int baseJoint, int tipJoint)
{
    m_joints.clear();
    m_dofs.clear();
    m_tip = tipJoint;
    for (int j = tipJoint; j >= 0; j = skel.GetJoint(j).parent) {
        m_joints.push_back(j);
        if (j == baseJoint) break;
    }
    std::reverse(m_joints.begin(), m_joints.end());
    for (int j : m_joints) {
        const HumanSkeleton::Joint& joint = skel.GetJoint(j);
        for (size_t k = 0; k < joint.dofs.size(); ++k) m_dofs.push_back(joint.firstDof + static_cast<int>(k));
    }
}

Vec3 IKSolver::residual(const HumanSkeleton& skel, const Vec3& rootPos, const Mat3& rootRot,
                        const std::vector<double>& q, Goal goal, const Vec3& effectorLocal, const Vec3& target)
{
    skel.ForwardKinematics(rootPos, rootRot, q, m_pos, m_rot);
    const size_t t = static_cast<size_t>(m_tip);
    if (goal == eGoalGaze) {
        const Vec3 d = m_rot[t] * Vec3(0, 1, 0);
        const Vec3 want = (target - m_pos[t]).normalized();
        return want - d;
    }
    return target - (m_pos[t] + m_rot[t] * effectorLocal);
}

double IKSolver::Error(const HumanSkeleton& skel, const Vec3& rootPos, const Mat3& rootRot,
                       const std::vector<double>& q, Goal goal, const Vec3& effectorLocal, const Vec3& target)
{
    if (m_tip < 0) return 0.0;
    const Vec3 e = residual(skel, rootPos, rootRot, q, goal, effectorLocal, target);
    if (goal == eGoalGaze) {
        // |want - d| = 2 sin(angle / 2)
        const double half = std::min(1.0, e.length() / 2.0);
        return 2.0 * std::asin(half);
    }
    return e.length();
}

namespace {
bool invert3(const double a[3][3], double out[3][3])
{
    const double det = a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) -
                       a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
                       a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
    if (std::fabs(det) < 1e-18) return false;
    const double id = 1.0 / det;
    out[0][0] = (a[1][1] * a[2][2] - a[1][2] * a[2][1]) * id;
    out[0][1] = (a[0][2] * a[2][1] - a[0][1] * a[2][2]) * id;
    out[0][2] = (a[0][1] * a[1][2] - a[0][2] * a[1][1]) * id;
    out[1][0] = (a[1][2] * a[2][0] - a[1][0] * a[2][2]) * id;
    out[1][1] = (a[0][0] * a[2][2] - a[0][2] * a[2][0]) * id;
    out[1][2] = (a[0][2] * a[1][0] - a[0][0] * a[1][2]) * id;
    out[2][0] = (a[1][0] * a[2][1] - a[1][1] * a[2][0]) * id;
    out[2][1] = (a[0][1] * a[2][0] - a[0][0] * a[2][1]) * id;
    out[2][2] = (a[0][0] * a[1][1] - a[0][1] * a[1][0]) * id;
    return true;
}
}  // namespace

IKSolver::StepResult IKSolver::Step(const HumanSkeleton& skel, const Vec3& rootPos, const Mat3& rootRot,
                                    std::vector<double>& q, Goal goal, const Vec3& effectorLocal, const Vec3& target,
                                    double maxStepRad, double damping)
{
    StepResult res;
    if (m_tip < 0 || q.size() != static_cast<size_t>(skel.GetNumDofs())) return res;
    const size_t n = m_dofs.size();
    const Vec3 e0 = residual(skel, rootPos, rootRot, q, goal, effectorLocal, target);

    // Numerical Jacobian of the effector with respect to each chain dof.
    const double h = 1e-4;
    std::vector<Vec3> J(n);
    std::vector<double> w(n, 1.0);
    for (size_t k = 0; k < n; ++k) {
        const size_t d = static_cast<size_t>(m_dofs[k]);
        const double keep = q[d];
        q[d] = keep + h;
        const Vec3 ek = residual(skel, rootPos, rootRot, q, goal, effectorLocal, target);
        q[d] = keep;
        J[k] = (e0 - ek) * (1.0 / h);
        // The trunk moves less readily than the limbs.
        int joint = -1;
        skel.GetDof(static_cast<int>(d), &joint);
        const std::string& name = skel.GetJoint(joint).name;
        if (name.find("Torso") != std::string::npos) w[k] = 0.12;
        if (name.find("Neck") != std::string::npos && goal == eGoalGaze) w[k] = 0.6;
    }

    // Which dofs sit at a limit that the goal pushes against.
    std::vector<bool> active(n, true);
    double bestPush = 0.0;
    for (size_t k = 0; k < n; ++k) {
        const HumanSkeleton::Dof& dof = skel.GetDof(m_dofs[k]);
        const double v = q[static_cast<size_t>(m_dofs[k])];
        const double g = J[k].dot(e0);   // descent direction of this dof
        const bool atMax = v >= dof.maxRad - 1e-6 && g > 0.0;
        const bool atMin = v <= dof.minRad + 1e-6 && g < 0.0;
        if (atMax || atMin) {
            active[k] = false;
            // A limit below the normative range (the user's impairment) explains
            // a failure better than a normal limit the goal also presses on.
            const bool reduced = atMax ? dof.maxRad < dof.normMaxRad - 0.02 : dof.minRad > dof.normMinRad + 0.02;
            const double push = std::fabs(g) * (reduced ? 10.0 : 1.0);
            if (push > bestPush) {
                bestPush = push;
                res.blockingDof = m_dofs[k];
                res.blockedAtMax = atMax;
            }
        }
    }

    // Damped least squares over the free dofs: dq = W Jw^T (Jw Jw^T + l^2 I)^-1 e.
    std::vector<double> dq(n, 0.0);
    for (int pass = 0; pass < 2; ++pass) {
        double A[3][3] = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
        for (size_t k = 0; k < n; ++k) {
            if (!active[k]) continue;
            const double c[3] = {J[k].x * w[k], J[k].y * w[k], J[k].z * w[k]};
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j) A[i][j] += c[i] * c[j];
        }
        for (int i = 0; i < 3; ++i) A[i][i] += damping * damping;
        double Ai[3][3];
        if (!invert3(A, Ai)) break;
        const double e[3] = {e0.x, e0.y, e0.z};
        double y[3];
        for (int i = 0; i < 3; ++i) y[i] = Ai[i][0] * e[0] + Ai[i][1] * e[1] + Ai[i][2] * e[2];
        bool again = false;
        for (size_t k = 0; k < n; ++k) {
            dq[k] = active[k] ? w[k] * w[k] * (J[k].x * y[0] + J[k].y * y[1] + J[k].z * y[2]) : 0.0;
            const HumanSkeleton::Dof& dof = skel.GetDof(m_dofs[k]);
            const double v = q[static_cast<size_t>(m_dofs[k])];
            if (active[k] && ((v >= dof.maxRad - 1e-6 && dq[k] > 0) || (v <= dof.minRad + 1e-6 && dq[k] < 0))) {
                active[k] = false;
                again = true;
            }
        }
        if (!again) break;
    }
    double biggest = 0.0;
    for (double v : dq) biggest = std::max(biggest, std::fabs(v));
    const double scale = biggest > maxStepRad && biggest > 0.0 ? maxStepRad / biggest : 1.0;
    for (size_t k = 0; k < n; ++k) {
        const size_t d = static_cast<size_t>(m_dofs[k]);
        const HumanSkeleton::Dof& dof = skel.GetDof(m_dofs[k]);
        q[d] = std::max(dof.minRad, std::min(dof.maxRad, q[d] + dq[k] * scale));
    }
    res.error = Error(skel, rootPos, rootRot, q, goal, effectorLocal, target);
    return res;
}
