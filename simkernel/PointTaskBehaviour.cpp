#include "PointTaskBehaviour.h"

#include "HumanModel.h"
#include "JointLimits.h"
#include "SceneModel.h"
#include "StrengthModel.h"
#include "TaskContactGuard.h"

#include <cmath>

using SimMath::Vec3;

namespace {
// Index of the scene object that carries 'target' (the target itself, or the
// object a point of interest of that name sits on), -1 none.
int carrierOf(const SceneModel& scene, const std::string& target)
{
    std::string carrierName = target;
    for (int i = 0; i < scene.GetNumPointsOfInterest(); ++i)
        if (scene.GetPointOfInterest(i).name == target) carrierName = scene.GetPointOfInterest(i).object;
    int carrier = -1;
    for (int i = 0; i < scene.GetNumObjects() && !carrierName.empty(); ++i)
        if (scene.GetObject(i)->GetName() == carrierName) carrier = i;
    return carrier;
}
}  // namespace

bool PointTaskBehaviour::CheckParams(Task& t, const XmlTree::Element& e, std::string& why) const
{
    if (t.GetParam("target").empty()) {
        why = "task \"" + t.GetId() + "\" names no target";
        return false;
    }
    const std::string hand = t.GetParam("hand", "right");
    if (!Gaze() && hand != "right" && hand != "left") {
        why = "task \"" + t.GetId() + "\": hand must be \"right\" or \"left\"";
        return false;
    }
    return CheckLoadAndHeight(t, e, why);
}

bool PointTaskBehaviour::CheckAgainstScene(const Task& t, const SceneModel* scene, std::string& why) const
{
    Vec3 p;
    if (scene && scene->FindTarget(t.GetParam("target"), p)) return true;
    why = "task \"" + t.GetId() + "\" targets \"" + t.GetParam("target") + "\", which the scene lacks";
    return false;
}

TaskBehaviour::StepResult PointTaskBehaviour::Step(Task& t, Context& c) const
{
    const std::string target = t.GetParam("target");
    Vec3 goal;
    if (!c.scene || !c.scene->FindTarget(target, goal))
        return Finished(Task::eFailed, "Task '" + t.GetId() + "' targets '" + target + "', which is not in the scene.\n");
    AdjustGoal(t, goal);
    const Approach a = approach(t, c, goal);
    StepResult r;
    if (Judge(t, c, a, r)) return r;
    return progress(t, c, a);
}

PointTaskBehaviour::Approach PointTaskBehaviour::approach(Task& t, Context& c, const Vec3& goal) const
{
    HumanModel& human = c.human;
    const HumanSkeleton& skel = human.GetSkeleton();
    DataConfiguration& cfg = human.GetCurrentConfiguration();
    std::vector<double>& q = cfg.Values();
    const osg::Vec3d base = human.GetTranslation();
    const Vec3 rootPos(base.x(), base.y(), base.z());
    const osg::Vec3d f = human.GetRotation() * osg::Vec3d(0, 1, 0);
    const SimMath::Mat3 rootRot = SimMath::AxisAngle(Vec3(0, 0, 1), std::atan2(-f.x(), f.y()));
    const bool reach = !Gaze();
    const std::string target = t.GetParam("target");

    Approach a;
    a.quoted = "'" + target + "'";
    a.right = t.GetParam("hand", "right") != "left";
    const double tol = t.GetParamDouble("tolerance", reach ? 0.03 : 3.0);
    a.tolerance = reach ? tol : SimMath::ToRad(tol);
    bool lockTrunk = c.lockTrunk;
    ParseFlag(t.GetParam("lockTrunk"), lockTrunk);
    const char* armBase = a.right ? "RightShoulder_joint" : "LeftShoulder_joint";
    const int base0 = skel.FindJoint(reach ? (lockTrunk ? armBase : "LowerTorso_joint") : "Neck_joint");
    const int tip = skel.FindJoint(reach ? (a.right ? "RightHand_joint" : "LeftHand_joint") : "RightEye_joint");
    c.ik.SetChain(skel, base0, tip);
    const IKSolver::Goal g = reach ? IKSolver::eGoalPosition : IKSolver::eGoalGaze;
    const bool avoid = c.avoidCollisions && c.scene && c.scene->GetNumObjects() > 0;
    if (avoid && reach) a.carrier = carrierOf(*c.scene, target);
    const Vec3 aim = t.m_viaActive ? Vec3(t.m_via[0], t.m_via[1], t.m_via[2]) : goal;
    const std::vector<double> before = avoid ? q : std::vector<double>();
    a.ik = c.ik.Step(skel, rootPos, rootRot, q, g, Vec3(), aim, c.maxStepRad, c.damping);
    if (avoid) {
        c.contact.Avoid(t, human, c.scene, q, before, a.carrier, a.right);
        if (reach) {
            detour(t, c, goal, a.right);
            // Success and progress are judged against the goal, not the detour.
            a.ik.error = (human.GetHandPosition(a.right) - goal).length();
        }
    }
    if (!reach) {
        // Both eyes turn together.
        std::vector<double> angles;
        if (cfg.GetJointAngles("RightEye_joint", angles)) cfg.SetJointAngles("LeftEye_joint", angles);
    }
    human.ApplyConfiguration();
    a.who = reach ? Capitalised(a.right ? "right" : "left") + " hand" : "The user";
    return a;
}

void PointTaskBehaviour::detour(Task& t, Context& c, const Vec3& goal, bool right) const
{
    Vec3 lo, hi;
    if (t.m_nearObject >= 0) c.contact.GetObjectBounds(t.m_nearObject, lo, hi);
    const double clearance = 0.08;
    // Only what the hand is still below is worth going over.
    if (t.m_nearObject >= 0 && !t.m_viaActive && c.human.GetHandPosition(right).z < hi.z + clearance - 0.02) {
        // Go over the object in the way: back off a little from it and rise
        // above its top, then head for the goal again.
        const Vec3 hand = c.human.GetHandPosition(right);
        Vec3 away = hand - goal;
        away.z = 0.0;
        const double len = away.length();
        if (len > 1e-9) away = away * (0.08 / len);
        t.m_via[0] = hand.x + away.x;
        t.m_via[1] = hand.y + away.y;
        t.m_via[2] = hi.z + clearance;
        t.m_viaActive = true;
        t.m_viaObject = t.m_nearObject;
        t.m_bestError = 1e300;
        t.m_stallSteps = 0;
    }
    if (t.m_viaActive) {
        const Vec3 hand = c.human.GetHandPosition(right);
        const Vec3 via(t.m_via[0], t.m_via[1], t.m_via[2]);
        // Past the detour once the hand is over the object (or at the point).
        if ((hand - via).length() < 0.04 || hand.z >= via.z - 0.01) {
            t.m_viaActive = false;
            t.m_bestError = 1e300;
            t.m_stallSteps = 0;
        }
    }
}

bool PointTaskBehaviour::Overloaded(Task& t, Context& c, const Approach& a, double load, StepResult& r) const
{
    const StrengthModel strength = StrengthModel::FromUser(c.human.GetUserCapabilities());
    const StrengthModel::Result s = strength.Evaluate(c.human, a.right, load);
    t.m_overloadSteps = s.exceeded ? t.m_overloadSteps + 1 : 0;
    if (t.m_overloadSteps < c.stallLimit) return false;
    const std::string arm = Capitalised(a.right ? "right" : "left") + " arm";
    const std::string side =
        s.joint == StrengthModel::eHip || s.joint == StrengthModel::eKnee ? (s.right ? "right " : "left ") : "";
    r = Finished(Task::eFailed, OverloadText(t, arm, load, a.quoted) + ": " + side +
                                    StrengthModel::MeasureName(s.joint) + " torque " + FmtInt(s.needed) +
                                    " N m needed, " + FmtInt(s.available) + " N m available.\n");
    return true;
}

std::string PointTaskBehaviour::OverloadText(const Task& t, const std::string& arm, double load,
                                             const std::string& quoted) const
{
    if (load > 0.0) return arm + " cannot hold " + Fmt1(t.GetParamDouble("load", 0.0)) + " kg at " + quoted;
    return arm + " cannot hold itself up at " + quoted;
}

std::string PointTaskBehaviour::CannotText(const Approach& a) const { return a.who + " cannot reach " + a.quoted; }

std::string PointTaskBehaviour::NotInTimeText(const Approach& a, double timeLimit) const
{
    return a.who + " did not reach " + a.quoted + " within the time limit of " + FmtG(timeLimit) + " seconds.\n";
}

TaskBehaviour::StepResult PointTaskBehaviour::progress(Task& t, Context& c, const Approach& a) const
{
    const double error = a.ik.error;
    const double step = Gaze() ? SimMath::ToRad(0.05) : 0.001;
    if (error < t.m_bestError - step) {
        t.m_bestError = error;
        t.m_stallSteps = 0;
    } else {
        ++t.m_stallSteps;
    }
    if (t.m_stallSteps >= c.stallLimit) {
        std::string why = CannotText(a);
        // Stopped by an object, or stuck on the way over one.
        const int inWay = t.m_blockedBy >= 0 ? t.m_blockedBy : t.m_viaActive ? t.m_viaObject : -1;
        if (inWay >= 0 && c.scene && inWay < c.scene->GetNumObjects())
            why += ": '" + c.scene->GetObject(inWay)->GetName() + "' is in the way";
        else if (a.ik.block.joint >= 0)
            why += ": " + JointLimits::Describe(c.human.GetSkeleton(), a.ik.block);
        else
            why += ": it is out of reach";
        why += Gaze() ? " (" + FmtInt(SimMath::ToDeg(error)) + " degrees off).\n" : " (" + FmtInt(error * 100.0) + " cm short).\n";
        return Finished(Task::eFailed, why);
    }
    if (c.elapsed >= c.timeLimit) return Finished(Task::eFailed, NotInTimeText(a, c.timeLimit));
    return StepResult();
}
