#pragma once

// "Gait": walks the user to a goal over the floor, run by GaitTaskRunner.
#include "TaskBehaviour.h"

class SIMKERNEL_EXPORT GaitTaskBehaviour : public TaskBehaviour {
public:
    bool CheckParams(Task& task, const XmlTree::Element& e, std::string& why) const override;
    bool CheckAgainstScene(const Task& task, const SceneModel* scene, std::string& why) const override;
    StepResult Step(Task& task, Context& c) const override;
};
