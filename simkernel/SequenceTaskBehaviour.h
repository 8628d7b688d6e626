#pragma once

// "Sequence": groups sub-tasks, which run in order. The task manager never
// steps a sequence itself; its state follows from its children's.
#include "TaskBehaviour.h"

class SIMKERNEL_EXPORT SequenceTaskBehaviour : public TaskBehaviour {
public:
    bool HoldsSubTasks() const override { return true; }
    bool CheckParams(Task& task, const XmlTree::Element& e, std::string& why) const override;
    StepResult Step(Task& task, Context& c) const override;
};
