#include "IKSolver.h"

#include <algorithm>
#include <cmath>

using SimMath::Mat3;
using SimMath::Vec3;

void IKSolver::SetChain(const HumanSkeleton& skel, int baseJoint, int tipJoint)
{
    m_joints.clear();
    m_chain.clear();
    if (tipJoint < 0 || tipJoint >= skel.GetNumJoints()) {
        m_tip = -1;
        m_dofs.clear();
        return;
    }
    m_dofs.clear();
    m_tip = tipJoint;
    for (int j = tipJoint; j >= 0; j = skel.GetJoint(j).parent) {
        m_joints.push_back(j);
        if (j == baseJoint) break;
    }
    std::reverse(m_joints.begin(), m_joints.end());
    m_chain.clear();
    for (int j : m_joints) {
        const HumanSkeleton::Joint& joint = skel.GetJoint(j);
        ChainJoint c;
        c.joint = j;
        c.first = m_dofs.size();
        c.count = joint.dofs.size();
        c.swing = JointLimits::IsSwingTwist(joint);
        c.torso = joint.name.find("Torso") != std::string::npos;
        c.neck = joint.name.find("Neck") != std::string::npos;
        if (c.count > 0) m_chain.push_back(c);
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

// A direction of motion in the chain's degrees of freedom: one degree of
// freedom (b < 0), or a combination of a swing's two (the tangent of its cone).
struct IKSolver::Column {
    size_t a = 0;
    long b = -1;
    double ca = 1.0;
    double cb = 0.0;
    double weight = 1.0;
    Vec3 j;   // effector motion per unit of the column
};

bool IKSolver::coneNormal(const HumanSkeleton& skel, const std::vector<double>& q, const ChainJoint& c, double& n0,
                          double& n1) const
{
    const HumanSkeleton::Joint& joint = skel.GetJoint(c.joint);
    const double v0 = q[static_cast<size_t>(m_dofs[c.first])], v1 = q[static_cast<size_t>(m_dofs[c.first + 1])];
    const JointLimits::Anatomical a = JointLimits::Angles(joint, &q[static_cast<size_t>(m_dofs[c.first])]);
    if (a.elevation < a.elevationLimit - 1e-6) return false;
    const HumanSkeleton::Dof& d0 = joint.dofs[0];
    const HumanSkeleton::Dof& d1 = joint.dofs[1];
    double a0 = v0 >= 0.0 ? std::max(d0.maxRad, d0.minRad) : -std::min(d0.minRad, d0.maxRad);
    double a1 = v1 >= 0.0 ? std::max(d1.maxRad, d1.minRad) : -std::min(d1.minRad, d1.maxRad);
    a0 = std::max(a0, 1e-4);
    a1 = std::max(a1, 1e-4);
    n0 = v0 / (a0 * a0);
    n1 = v1 / (a1 * a1);
    const double len = std::hypot(n0, n1);
    if (len <= 0.0) return false;
    n0 /= len;
    n1 /= len;
    return true;
}

IKSolver::Column IKSolver::coneTangent(size_t k, double n0, double n1, double weight, const std::vector<Vec3>& J)
{
    Column t;
    t.a = k;
    t.b = static_cast<long>(k + 1);
    t.ca = -n1;
    t.cb = n0;
    t.weight = weight;
    t.j = J[k] * t.ca + J[k + 1] * t.cb;
    return t;
}

std::vector<Vec3> IKSolver::jacobian(const HumanSkeleton& skel, const Vec3& rootPos, const Mat3& rootRot,
                                     std::vector<double>& q, Goal goal, const Vec3& effectorLocal, const Vec3& target,
                                     const Vec3& e0)
{
    const double h = 1e-4;
    std::vector<Vec3> J(m_dofs.size());
    for (size_t k = 0; k < m_dofs.size(); ++k) {
        const size_t d = static_cast<size_t>(m_dofs[k]);
        const double keep = q[d];
        q[d] = keep + h;
        const Vec3 ek = residual(skel, rootPos, rootRot, q, goal, effectorLocal, target);
        q[d] = keep;
        J[k] = (e0 - ek) * (1.0 / h);
    }
    return J;
}

void IKSolver::applyStep(const HumanSkeleton& skel, std::vector<double>& q, const std::vector<double>& dq,
                         double maxStepRad) const
{
    double biggest = 0.0;
    for (double v : dq) biggest = std::max(biggest, std::fabs(v));
    const double scale = biggest > maxStepRad && biggest > 0.0 ? maxStepRad / biggest : 1.0;
    for (size_t k = 0; k < m_dofs.size() && k < dq.size(); ++k) q[static_cast<size_t>(m_dofs[k])] += dq[k] * scale;
    for (const ChainJoint& c : m_chain)
        JointLimits::Project(skel.GetJoint(c.joint), &q[static_cast<size_t>(m_dofs[c.first])]);
}

void IKSolver::solveColumns(const HumanSkeleton& skel, const std::vector<double>& q, const std::vector<Vec3>& J,
                            const Vec3& e0, double damping, std::vector<Column>& cols, std::vector<double>& dq) const
{
    // Damped least squares over the columns: dq = C W^2 Jc^T (Jc W^2 Jc^T + l^2 I)^-1 e.
    for (int pass = 0; pass < 3; ++pass) {
        double A[3][3] = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
        for (const Column& col : cols) {
            const double cw[3] = {col.j.x * col.weight, col.j.y * col.weight, col.j.z * col.weight};
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j) A[i][j] += cw[i] * cw[j];
        }
        for (int i = 0; i < 3; ++i) A[i][i] += damping * damping;
        double Ai[3][3];
        std::fill(dq.begin(), dq.end(), 0.0);
        if (!invert3(A, Ai)) break;
        const double e[3] = {e0.x, e0.y, e0.z};
        double y[3];
        for (int i = 0; i < 3; ++i) y[i] = Ai[i][0] * e[0] + Ai[i][1] * e[1] + Ai[i][2] * e[2];
        std::vector<double> alpha(cols.size());
        for (size_t c = 0; c < cols.size(); ++c) {
            const Column& col = cols[c];
            alpha[c] = col.weight * col.weight * (col.j.x * y[0] + col.j.y * y[1] + col.j.z * y[2]);
            dq[col.a] += alpha[c] * col.ca;
            if (col.b >= 0) dq[static_cast<size_t>(col.b)] += alpha[c] * col.cb;
        }
        // A free dof or swing the solution drives out through a limit is held
        // (or made to slide) and the step solved again.
        bool again = false;
        std::vector<Column> next;
        next.reserve(cols.size());
        for (size_t c = 0; c < cols.size(); ++c) {
            const Column& col = cols[c];
            const ChainJoint* owner = nullptr;
            for (const ChainJoint& cj : m_chain)
                if (col.a >= cj.first && col.a < cj.first + cj.count) owner = &cj;
            const bool swingDof = owner && owner->swing && col.a < owner->first + 2;
            if (col.b < 0 && !swingDof) {
                const HumanSkeleton::Dof& dof = skel.GetDof(m_dofs[col.a]);
                const double v = q[static_cast<size_t>(m_dofs[col.a])];
                const double lo = std::min(dof.minRad, dof.maxRad), hi = std::max(dof.minRad, dof.maxRad);
                if ((v >= hi - 1e-6 && alpha[c] > 0.0) || (v <= lo + 1e-6 && alpha[c] < 0.0)) {
                    again = true;
                    continue;
                }
                next.push_back(col);
                continue;
            }
            if (col.b >= 0 || col.a != owner->first) {
                // A tangent column, or the second half of a swing pair handled with its first.
                if (col.b >= 0) next.push_back(col);
                continue;
            }
            const size_t k = col.a;
            double n0 = 0.0, n1 = 0.0;
            if (coneNormal(skel, q, *owner, n0, n1) && n0 * dq[k] + n1 * dq[k + 1] > 0.0) {
                next.push_back(coneTangent(k, n0, n1, col.weight, J));
                again = true;
            } else {
                next.push_back(col);
                if (c + 1 < cols.size() && cols[c + 1].a == k + 1 && cols[c + 1].b < 0) next.push_back(cols[c + 1]);
            }
        }
        if (!again) break;
        cols.swap(next);
    }
}

IKSolver::StepResult IKSolver::Step(const HumanSkeleton& skel, const Vec3& rootPos, const Mat3& rootRot,
                                    std::vector<double>& q, Goal goal, const Vec3& effectorLocal, const Vec3& target,
                                    double maxStepRad, double damping)
{
    StepResult res;
    if (m_tip < 0 || q.size() != static_cast<size_t>(skel.GetNumDofs())) return res;
    const size_t n = m_dofs.size();
    // Start from a feasible configuration, whatever the caller handed in.
    for (const ChainJoint& c : m_chain)
        JointLimits::Project(skel.GetJoint(c.joint), &q[static_cast<size_t>(m_dofs[c.first])]);
    const Vec3 e0 = residual(skel, rootPos, rootRot, q, goal, effectorLocal, target);

    const std::vector<Vec3> J = jacobian(skel, rootPos, rootRot, q, goal, effectorLocal, target, e0);

    double bestPush = 0.0;
    auto noteBlock = [&](double push, bool reduced, const JointLimits::Block& b) {
        // A limit below the normative range (the user's impairment) explains a
        // failure better than a normal limit the goal also presses on.
        push *= reduced ? 10.0 : 1.0;
        if (push > bestPush) {
            bestPush = push;
            res.block = b;
        }
    };

    // The directions the step may use: free dofs, the tangent of a swing pressed
    // against its cone, nothing for a dof pressed against its range.
    // 'dir' is the descent direction of each column (dq of plain gradient).
    std::vector<Column> cols;
    cols.reserve(n);
    auto addSingle = [&](size_t k, double w, bool check, double dir, const ChainJoint& c) {
        const HumanSkeleton::Dof& dof = skel.GetDof(m_dofs[k]);
        const double v = q[static_cast<size_t>(m_dofs[k])];
        const double lo = std::min(dof.minRad, dof.maxRad), hi = std::max(dof.minRad, dof.maxRad);
        const bool atMax = v >= hi - 1e-6 && dir > 0.0;
        const bool atMin = v <= lo + 1e-6 && dir < 0.0;
        if (atMax || atMin) {
            if (check) {
                JointLimits::Block b;
                b.joint = c.joint;
                b.dof = m_dofs[k];
                b.atMax = atMax;
                const bool reduced = atMax ? dof.maxRad < dof.normMaxRad - 0.02 : dof.minRad > dof.normMinRad + 0.02;
                noteBlock(std::fabs(dir), reduced, b);
            }
            return;
        }
        Column col;
        col.a = k;
        col.weight = w;
        col.j = J[k];
        cols.push_back(col);
    };

    for (const ChainJoint& c : m_chain) {
        // The trunk moves less readily than the limbs.
        double w = 1.0;
        if (c.torso) w = 0.12;
        if (c.neck && goal == eGoalGaze) w = 0.6;
        size_t k = c.first;
        if (c.swing) {
            const double g0 = J[k].dot(e0), g1 = J[k + 1].dot(e0);
            double n0 = 0.0, n1 = 0.0;
            if (coneNormal(skel, q, c, n0, n1) && n0 * g0 + n1 * g1 > 0.0) {
                const HumanSkeleton::Joint& joint = skel.GetJoint(c.joint);
                JointLimits::Block b;
                b.joint = c.joint;
                b.swing = true;
                b.dof = m_dofs[k];
                b.plane = std::atan2(q[static_cast<size_t>(m_dofs[k])], q[static_cast<size_t>(m_dofs[k + 1])]);
                if (std::hypot(q[static_cast<size_t>(m_dofs[k])], q[static_cast<size_t>(m_dofs[k + 1])]) < 1e-6)
                    b.plane = std::atan2(g0, g1);   // no swing yet: the plane the goal pulls into
                noteBlock(n0 * g0 + n1 * g1, JointLimits::SwingReduced(joint, b.plane), b);
                // Slide along the cone.
                cols.push_back(coneTangent(k, n0, n1, w, J));
            } else {
                for (size_t i = 0; i < 2; ++i) {
                    Column col;
                    col.a = k + i;
                    // Turning the gaze, the head tilts sideways least of all.
                    col.weight = c.neck && goal == eGoalGaze && i == 1 ? 0.1 * w : w;
                    col.j = J[k + i];
                    cols.push_back(col);
                }
            }
            k += 2;
        }
        for (; k < c.first + c.count; ++k) addSingle(k, w, true, J[k].dot(e0), c);
    }

    std::vector<double> dq(n, 0.0);
    solveColumns(skel, q, J, e0, damping, cols, dq);
    applyStep(skel, q, dq, maxStepRad);
    if (res.block.joint >= 0) {
        res.blockingDof = res.block.dof;
        res.blockedAtMax = res.block.swing ? true : res.block.atMax;
    }
    res.error = Error(skel, rootPos, rootRot, q, goal, effectorLocal, target);
    return res;
}
