#include "LookAtTaskBehaviour.h"

bool LookAtTaskBehaviour::Judge(Task&, Context&, const Approach& a, StepResult& r) const
{
    if (a.ik.error > a.tolerance) return false;
    r = Finished(Task::eSucceeded, "The user looked at " + a.quoted + ".\n");
    return true;
}

std::string LookAtTaskBehaviour::CannotText(const Approach& a) const { return "The user cannot look at " + a.quoted; }

std::string LookAtTaskBehaviour::NotInTimeText(const Approach& a, double timeLimit) const
{
    return "The user did not look at " + a.quoted + " within the time limit of " + FmtG(timeLimit) + " seconds.\n";
}
