#include "SensoryTaskRunner.h"

#include "DistinguishTask.h"
#include "HearTask.h"
#include "HumanModel.h"
#include "IKSolver.h"
#include "ReadTask.h"
#include "SceneModel.h"
#include "SensoryGeometry.h"

#include <algorithm>
#include <cmath>

using SimMath::Vec3;

namespace {

SensoryInterface::Kind kindFor(Task::Type type)
{
    switch (type) {
    case Task::eRead: return SensoryInterface::eLabel;
    case Task::eDistinguish: return SensoryInterface::eIndicator;
    case Task::eHear: return SensoryInterface::eSound;
    default: return SensoryInterface::eNone;
    }
}

const char* kindWord(SensoryInterface::Kind k)
{
    switch (k) {
    case SensoryInterface::eLabel: return "text label";
    case SensoryInterface::eIndicator: return "indicator light";
    case SensoryInterface::eSound: return "sound";
    default: return "sensory interface";
    }
}

// Closer than this (0.6 arcminutes) an eye fixates the point.
const double kFixationRad = SimMath::ToRad(0.01);

// Each eye turns on its own towards the point, as far as its range allows; the
// worst eye's remaining angle (radians) is returned. The neck chain aims only
// the right eye, the left one copying it, and a label seen a degree off the
// fovea would already be read with a third less acuity. Saccades are fast next
// to the head, so the eyes get there within the step.
double fixate(const HumanSkeleton& skel, const Vec3& rootPos, const SimMath::Mat3& rootRot, std::vector<double>& q,
              IKSolver& ik, const Vec3& point)
{
    double worst = 0.0;
    for (const char* name : {"LeftEye_joint", "RightEye_joint"}) {
        const int eye = skel.FindJoint(name);
        if (eye < 0) continue;
        ik.SetChain(skel, eye, eye);
        double best = ik.Error(skel, rootPos, rootRot, q, IKSolver::eGoalGaze, Vec3(), point);
        for (int i = 0; i < 40 && best > 1e-5; ++i) {
            const std::vector<double> before = q;
            const IKSolver::StepResult r =
                ik.Step(skel, rootPos, rootRot, q, IKSolver::eGoalGaze, Vec3(), point, SimMath::ToRad(20.0), 1e-3);
            if (!(r.error < best - 1e-7)) {
                if (r.error > best) q = before;
                break;
            }
            best = r.error;
        }
        worst = std::max(worst, best);
    }
    return worst;
}

}  // namespace

const char* SensoryTaskRunner::SenseOf(Task::Type type)
{
    switch (type) {
    case Task::eRead:
    case Task::eDistinguish: return "vision";
    case Task::eHear: return "hearing";
    default: return "motor";
    }
}

bool SensoryTaskRunner::CheckParams(const Task& task, std::string& why)
{
    if (!IsSensory(task.GetType())) return true;
    if (task.GetParam("target").empty()) {
        why = "task \"" + task.GetId() + "\" names no target";
        return false;
    }
    if (task.GetType() == Task::eDistinguish && task.GetParam("other").empty()) {
        why = "task \"" + task.GetId() + "\" names no \"other\" light to tell the target from";
        return false;
    }
    return true;
}

bool SensoryTaskRunner::CheckAgainstScene(const Task& task, const SceneModel* scene, std::string& why)
{
    if (!IsSensory(task.GetType())) return true;
    const SensoryInterface::Kind kind = kindFor(task.GetType());
    for (const char* key : {"target", "other"}) {
        if (std::string(key) == "other" && task.GetType() != Task::eDistinguish) continue;
        const std::string name = task.GetParam(key);
        const SceneObject::Interface* itf = scene ? scene->FindInterface(name) : nullptr;
        if (!itf || itf->sensory.kind != kind) {
            why = "task \"" + task.GetId() + "\" needs the " + kindWord(kind) + " \"" + name + "\", which the scene lacks";
            return false;
        }
    }
    return true;
}

SensoryTaskRunner::StepResult SensoryTaskRunner::Step(Task& task, HumanModel& human, const SceneModel* scene,
                                                      IKSolver& ik, const Motion& motion)
{
    StepResult out;
    std::string why;
    if (!CheckAgainstScene(task, scene, why)) {
        out.finished = true;
        out.feedback = "Task '" + task.GetId() + "': " + why + ".\n";
        return out;
    }
    const SensoryProfile& profile = human.GetSensoryProfile();
    Vec3 target, other;
    const SceneObject::Interface* a = scene->FindInterface(task.GetParam("target"), &target);
    const SceneObject::Interface* b =
        task.GetType() == Task::eDistinguish ? scene->FindInterface(task.GetParam("other"), &other) : nullptr;

    if (task.GetType() == Task::eHear) {
        const HearTask::Result r = HearTask::Evaluate(a->name, a->sensory, target, profile, SensoryGeometry::FromHuman(human),
                                                      HearTask::SettingsFrom(task));
        out.finished = true;
        out.state = r.success ? Task::eSucceeded : Task::eFailed;
        out.feedback = r.feedback;
        return out;
    }

    // Turn the gaze towards what is to be seen.
    const Vec3 look = b ? (target + other) * 0.5 : target;
    const HumanSkeleton& skel = human.GetSkeleton();
    DataConfiguration& cfg = human.GetCurrentConfiguration();
    if (cfg.GetLayout() != &skel) human.ApplyConfiguration();
    std::vector<double>& q = cfg.Values();
    const osg::Vec3d base = human.GetTranslation();
    const osg::Vec3d f = human.GetRotation() * osg::Vec3d(0, 1, 0);
    const SimMath::Mat3 rootRot = SimMath::AxisAngle(Vec3(0, 0, 1), std::atan2(-f.x(), f.y()));
    ik.SetChain(skel, skel.FindJoint("Neck_joint"), skel.FindJoint("RightEye_joint"));
    const IKSolver::StepResult r = ik.Step(skel, Vec3(base.x(), base.y(), base.z()), rootRot, q, IKSolver::eGoalGaze, Vec3(),
                                           look, motion.maxStepRad, motion.damping);
    std::vector<double> eyeAngles;
    if (cfg.GetJointAngles("RightEye_joint", eyeAngles)) cfg.SetJointAngles("LeftEye_joint", eyeAngles);
    human.ApplyConfiguration();

    const double tolerance = SimMath::ToRad(task.GetParamDouble("tolerance", 1.0));
    // The head keeps turning while an eye at the end of its range cannot fixate.
    std::vector<double> fixated = q;
    const double offFovea = fixate(skel, Vec3(base.x(), base.y(), base.z()), rootRot, fixated, ik, look);
    bool settled = r.error <= tolerance && offFovea <= kFixationRad;
    if (!settled) {
        if (r.error < task.m_bestError - SimMath::ToRad(0.05)) {
            task.m_bestError = r.error;
            task.m_stallSteps = 0;
        } else {
            ++task.m_stallSteps;
        }
        settled = task.m_stallSteps >= motion.stallLimit || motion.elapsed >= motion.timeLimit;
    }
    if (!settled) return out;
    q = fixated;
    human.ApplyConfiguration();

    const SensoryGeometry geometry = SensoryGeometry::FromHuman(human);
    out.finished = true;
    if (task.GetType() == Task::eRead) {
        const ReadTask::Result rr = ReadTask::Evaluate(a->name, a->sensory, target, profile, geometry, ReadTask::SettingsFrom(task));
        out.state = rr.success ? Task::eSucceeded : Task::eFailed;
        out.feedback = rr.feedback;
    } else {
        DistinguishTask::Light la{a->name, &a->sensory, target}, lb{b->name, &b->sensory, other};
        const DistinguishTask::Result dr =
            DistinguishTask::Evaluate(la, lb, profile, geometry, DistinguishTask::SettingsFrom(task));
        out.state = dr.success ? Task::eSucceeded : Task::eFailed;
        out.feedback = dr.feedback;
    }
    return out;
}
