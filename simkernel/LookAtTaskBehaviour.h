#pragma once

// "LookAt": the gaze (neck and eyes, both eyes turning together) to the
// target, within "tolerance" degrees (default 3).
#include "PointTaskBehaviour.h"

class SIMKERNEL_EXPORT LookAtTaskBehaviour : public PointTaskBehaviour {
protected:
    bool Gaze() const override { return true; }
    bool Judge(Task& task, Context& c, const Approach& a, StepResult& r) const override;
    std::string CannotText(const Approach& a) const override;
    std::string NotInTimeText(const Approach& a, double timeLimit) const override;
};
