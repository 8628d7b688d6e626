#include "TaskRule.h"

TaskRule::TaskRule(const std::string& taskId, int onState)
    : SimKernelNode(eTaskRule, "Rule: " + taskId), m_taskId(taskId), m_onState(onState)
{
}

TaskResult* TaskRule::GetResult(int i) const
{
    return i >= 0 && i < GetNumResults() ? m_results[static_cast<size_t>(i)].get() : nullptr;
}

TaskResult* TaskRule::AddResult(TaskResult::Kind kind, const std::string& value)
{
    m_results.emplace_back(new TaskResult(kind, value));
    AddChild(m_results.back().get());
    return m_results.back().get();
}
