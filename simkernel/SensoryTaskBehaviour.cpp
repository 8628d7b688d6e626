#include "SensoryTaskBehaviour.h"

#include "SensoryTaskRunner.h"

bool SensoryTaskBehaviour::CheckParams(Task& t, const XmlTree::Element& e, std::string& why) const
{
    return CheckLoadAndHeight(t, e, why) && SensoryTaskRunner::CheckParams(t, why);
}

bool SensoryTaskBehaviour::CheckAgainstScene(const Task& t, const SceneModel* scene, std::string& why) const
{
    return SensoryTaskRunner::CheckAgainstScene(t, scene, why);
}

TaskBehaviour::StepResult SensoryTaskBehaviour::Step(Task& t, Context& c) const
{
    const SensoryTaskRunner::Motion motion{c.maxStepRad, c.damping, c.stallLimit, c.elapsed, c.timeLimit};
    const SensoryTaskRunner::StepResult r = SensoryTaskRunner::Step(t, c.human, c.scene, c.ik, motion);
    StepResult out;
    out.finished = r.finished;
    out.state = r.state;
    out.feedback = r.feedback;
    return out;
}
