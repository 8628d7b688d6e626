#include "TaskResult.h"

#include "MotionManager.h"
#include "VirtualGesture.h"

const char* const TaskResult::s_vKindToStr[8] = {"None",    "SucceedScenario", "FailScenario", "GotoTask",
                                                 "Message", "SkipTask",        "RestartTask",  "Gesture"};

TaskResult::TaskResult(Kind kind, const std::string& value)
    : SimKernelNode(eTaskResult, s_vKindToStr[kind >= eNone && kind <= eGesture ? kind : eNone]), m_kind(kind), m_value(value)
{
}

void TaskResult::Bind(SimKernelNode* node, MotionManager* motion)
{
    m_node = node;
    m_motion = motion;
}

bool TaskResult::Execute()
{
    if (m_kind != eGesture || !m_node || !m_motion) return false;
    const GestureRecognition::VirtualGesture* gesture = m_node->AsGestureRecognitionVirtualGesture();
    return gesture && m_motion->PerformGesture(*gesture);
}
