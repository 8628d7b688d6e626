#include "SequenceTaskBehaviour.h"

bool SequenceTaskBehaviour::CheckParams(Task&, const XmlTree::Element&, std::string&) const { return true; }

TaskBehaviour::StepResult SequenceTaskBehaviour::Step(Task& t, Context&) const
{
    // Only action tasks are stepped; a group asked to act has nothing to do.
    return Finished(Task::eFailed, "Task '" + t.GetId() + "' of type " + t.GetTypeStr() + " cannot be simulated yet.\n");
}
