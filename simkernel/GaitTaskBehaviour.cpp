/*
 * Fits the gait task runner to the task behaviour interface: parameter checks add the
 * load-and-height check, scene checks pass straight through, and each step's finished flag, state
 * and feedback are copied out.
 */
#include "GaitTaskBehaviour.h"

#include "GaitTaskRunner.h"

bool GaitTaskBehaviour::CheckParams(Task& t, const XmlTree::Element& e, std::string& why) const
{
    return CheckLoadAndHeight(t, e, why) && GaitTaskRunner::CheckParams(t, why);
}

bool GaitTaskBehaviour::CheckAgainstScene(const Task& t, const SceneModel* scene, std::string& why) const
{
    return GaitTaskRunner::CheckAgainstScene(t, scene, why);
}

TaskBehaviour::StepResult GaitTaskBehaviour::Step(Task& t, Context& c) const
{
    const GaitTaskRunner::StepResult r = GaitTaskRunner::Step(t, c.human, c.scene, c.elapsed, c.dt);
    StepResult out;
    out.finished = r.finished;
    out.state = r.state;
    out.feedback = r.feedback;
    return out;
}
