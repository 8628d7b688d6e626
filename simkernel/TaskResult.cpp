#include "TaskResult.h"

const char* const TaskResult::s_vKindToStr[8] = {"None",    "SucceedScenario", "FailScenario", "GotoTask",
                                                 "Message", "SkipTask",        "RestartTask",  "Gesture"};

TaskResult::TaskResult(Kind kind, const std::string& value)
    : SimKernelNode(eTaskResult, s_vKindToStr[kind >= eNone && kind <= eGesture ? kind : eNone]), m_kind(kind), m_value(value)
{
}
