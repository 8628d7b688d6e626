#pragma once

// A rule: when the named task ends in the given state, its results run in order.
#include "SimKernelNode.h"
#include "TaskResult.h"

#include <memory>
#include <string>
#include <vector>

class SIMKERNEL_EXPORT TaskRule : public SimKernelNode {
public:
    TaskRule(const std::string& taskId, int onState);
    const std::string& GetTaskId() const { return m_taskId; }
    int GetOnState() const { return m_onState; }   // 2 succeeded or 3 failed

    int GetNumResults() const { return static_cast<int>(m_results.size()); }
    TaskResult* GetResult(int i) const;
    TaskResult* AddResult(TaskResult::Kind kind, const std::string& value);

private:
    std::string m_taskId;
    int m_onState;
    std::vector<std::unique_ptr<TaskResult>> m_results;
};
