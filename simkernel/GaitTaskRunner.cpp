#include "GaitTaskRunner.h"

#include "GaitModule.h"
#include "HumanModel.h"
#include "SceneModel.h"
#include "XmlTree.h"

#include <cmath>
#include <sstream>

namespace {

std::string num(double v, int digits)
{
    std::ostringstream s;
    s.precision(digits);
    s << v;
    return s.str();
}

bool parseGoal(const std::string& text, double out[3])
{
    std::istringstream in(text);
    std::string tok;
    int n = 0;
    while (in >> tok) {
        double v = 0.0;
        if (n == 3 || !XmlTree::ToDouble(tok, v) || !std::isfinite(v) || std::fabs(v) > 1e5) return false;
        out[n++] = v;
    }
    return n == 3;
}

// How the feedback names the goal: the target's name, else its coordinates.
std::string placeOf(const Task& task, const double goal[3])
{
    if (!task.GetParam("target").empty()) return "'" + task.GetParam("target") + "'";
    return "(" + num(goal[0], 4) + ", " + num(goal[1], 4) + ")";
}

}  // namespace

bool GaitTaskRunner::CheckParams(const Task& task, std::string& why)
{
    if (task.GetType() != Task::eGait) return true;
    double goal[3];
    if (!task.GetParam("goal").empty()) {
        if (parseGoal(task.GetParam("goal"), goal)) return true;
        why = "gait task \"" + task.GetId() + "\": the goal must be three numbers \"x y z\"";
        return false;
    }
    if (!task.GetParam("target").empty()) return true;
    why = "gait task \"" + task.GetId() + "\" names neither a goal nor a target";
    return false;
}

bool GaitTaskRunner::GoalOf(const Task& task, const SceneModel* scene, double goal[3])
{
    if (!task.GetParam("goal").empty()) return parseGoal(task.GetParam("goal"), goal);
    SimMath::Vec3 p;
    if (!scene || !scene->FindTarget(task.GetParam("target"), p)) return false;
    goal[0] = p.x;
    goal[1] = p.y;
    goal[2] = scene->GetFloorHeight();
    return true;
}

bool GaitTaskRunner::CheckAgainstScene(const Task& task, const SceneModel* scene, std::string& why)
{
    if (task.GetType() != Task::eGait || !task.GetParam("goal").empty()) return true;
    double goal[3];
    if (GoalOf(task, scene, goal)) return true;
    why = "task \"" + task.GetId() + "\" walks to \"" + task.GetParam("target") + "\", which the scene lacks";
    return false;
}

GaitTaskRunner::StepResult GaitTaskRunner::Step(Task& task, HumanModel& human, const SceneModel* scene, double elapsed,
                                                double dt)
{
    StepResult r;
    GaitModule* gait = human.GetGaitModule();
    double goal[3] = {0, 0, 0};
    const bool hasGoal = GoalOf(task, scene, goal);
    const std::string place = placeOf(task, goal);
    if (!hasGoal) {
        r.finished = true;
        r.feedback = "Task '" + task.GetId() + "' walks to " + place + ", which is not in the scene.\n";
        return r;
    }
    if (task.m_phase == 0) {
        // Plan from where the body stands now.
        gait->SetScene(scene);
        gait->SetTargetPos(goal[0], goal[1], goal[2]);
        if (!gait->ComputeSteps() || !gait->StartWalk()) {
            r.finished = true;
            r.feedback = "The user cannot walk to " + place + ": " + gait->GetFailureReason() + ".\n";
            return r;
        }
        task.m_phase = 1;
    }
    if (gait->StepWalk(dt)) {
        r.finished = true;
        r.state = Task::eSucceeded;
        const int steps = static_cast<int>(gait->GetStepCount());
        r.feedback = "The user walked to " + place + " in " + std::to_string(steps) + (steps == 1 ? " step" : " steps") +
                     " (" + num(gait->GetPathLength(), 3) + " m).\n";
        return r;
    }
    if (!gait->IsWalking()) {
        // Someone moved the goal or the scene under the walk.
        r.finished = true;
        r.feedback = "The walk to " + place + " was cut short: its path was dropped on the way.\n";
        return r;
    }
    const double limit = task.GetParamDouble("timeLimit", kDefaultTimeLimit);
    if (elapsed >= limit) {
        r.finished = true;
        r.feedback = "The user did not reach " + place + " within the time limit of " + num(limit, 6) +
                     " seconds: the walk of " + num(gait->GetPathLength(), 3) + " m takes " +
                     num(gait->GetWalkDuration(), 3) + " seconds at the user's gait speed of " +
                     num(gait->GetSpeed(), 3) + " m/s.\n";
    }
    return r;
}
