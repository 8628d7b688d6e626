#pragma once

// "Read", "Distinguish" and "Hear": the sensory tasks, run by SensoryTaskRunner.
#include "TaskBehaviour.h"

class SIMKERNEL_EXPORT SensoryTaskBehaviour : public TaskBehaviour {
public:
    bool CheckParams(Task& task, const XmlTree::Element& e, std::string& why) const override;
    bool CheckAgainstScene(const Task& task, const SceneModel* scene, std::string& why) const override;
    StepResult Step(Task& task, Context& c) const override;
};
