#pragma once

// "HoldPosture": the body moves its joints to the angles the task lists (one
// "Joint" child element per joint, angles in degrees) and holds them for
// "hold" seconds. A listed angle beyond the joint's range fails the task with
// the movement and its limit.
#include "TaskBehaviour.h"

#include <vector>

class HumanSkeleton;

class SIMKERNEL_EXPORT HoldPostureTaskBehaviour : public TaskBehaviour {
public:
    bool CheckParams(Task& task, const XmlTree::Element& e, std::string& why) const override;
    StepResult Step(Task& task, Context& c) const override;

    // Angles of a joint entry: 1 to 3 numbers of degrees, each within a turn.
    static bool ParseAngles(const std::string& text, std::vector<double>& out);

private:
    // Why joint 'j' cannot take the wanted angles (radians; 'deg' as written),
    // empty when its range allows them.
    static std::string OutOfRange(const HumanSkeleton& skel, int j, const std::vector<double>& wanted,
                                  const std::vector<double>& deg, const std::string& name);
};
