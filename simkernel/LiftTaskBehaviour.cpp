#include "LiftTaskBehaviour.h"

// Task::m_phase: 0 while reaching the load, 1 while raising it.

void LiftTaskBehaviour::AdjustGoal(const Task& t, SimMath::Vec3& goal) const
{
    if (t.m_phase == 1) goal.z += t.GetParamDouble("height", 0.25);
}

bool LiftTaskBehaviour::Judge(Task& t, Context& c, const Approach& a, StepResult& r) const
{
    const bool raising = t.m_phase == 1;
    // The load weighs on the arm only once it is picked up.
    const double load = raising ? t.GetParamDouble("load", 0.0) : 0.0;
    if (c.weighStrength && Overloaded(t, c, a, load, r)) return true;
    if (a.ik.error > a.tolerance) return false;
    const std::string object = "'" + t.GetParam("object", t.GetParam("target")) + "'";
    if (!raising) {
        t.m_phase = 1;
        t.m_bestError = 1e300;
        t.m_stallSteps = 0;
        t.m_overloadSteps = 0;
        return true;
    }
    // Lifted means held up for a moment, not touched at the top.
    t.m_holdTime += c.dt;
    if (t.m_holdTime >= t.GetParamDouble("hold", 1.0) - 1e-9)
        r = Finished(Task::eSucceeded, a.who + " lifted " + object + ".\n");
    else if (c.elapsed >= c.timeLimit)
        r = Finished(Task::eFailed, a.who + " did not hold " + object + " up within the time limit of " +
                                        FmtG(c.timeLimit) + " seconds.\n");
    return true;
}

std::string LiftTaskBehaviour::OverloadText(const Task& t, const std::string& arm, double,
                                            const std::string&) const
{
    return arm + " cannot lift '" + t.GetParam("object", t.GetParam("target")) + "' (" +
           Fmt1(t.GetParamDouble("load", 0.0)) + " kg)";
}
