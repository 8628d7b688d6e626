#include "ReachTaskBehaviour.h"

#include "TaskContactGuard.h"

bool ReachTaskBehaviour::Judge(Task& t, Context& c, const Approach& a, StepResult& r) const
{
    if (c.weighStrength && Overloaded(t, c, a, t.GetParamDouble("load", 0.0), r)) return true;
    if (a.ik.error > a.tolerance) return false;
    // The hand now rests on the target's object; the next reach may start there.
    c.contact.SetLastCarrier(a.carrier);
    r = Finished(Task::eSucceeded, a.who + " reached " + a.quoted + ".\n");
    return true;
}
