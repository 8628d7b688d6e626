#pragma once

// "Lift": a hand first reaches the load at the target, then raises it by
// "height" metres (default 0.25) and holds it there for "hold" seconds
// (default 1). On the dynamic levels the arm must be strong enough, while
// raising, for the task's "load" in kg ("object" names it in sentences).
#include "PointTaskBehaviour.h"

class SIMKERNEL_EXPORT LiftTaskBehaviour : public PointTaskBehaviour {
protected:
    void AdjustGoal(const Task& task, SimMath::Vec3& goal) const override;
    bool Judge(Task& task, Context& c, const Approach& a, StepResult& r) const override;
    std::string OverloadText(const Task& task, const std::string& arm, double load,
                             const std::string& quoted) const override;
};
