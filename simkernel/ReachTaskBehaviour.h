#pragma once

// "Reach": a hand ("hand": "right" or "left") to the target, within
// "tolerance" metres (default 0.03). On the dynamic levels the arm must also
// be strong enough to hold the posture with the task's "load" in kg.
#include "PointTaskBehaviour.h"

class SIMKERNEL_EXPORT ReachTaskBehaviour : public PointTaskBehaviour {
protected:
    bool Judge(Task& task, Context& c, const Approach& a, StepResult& r) const override;
};
