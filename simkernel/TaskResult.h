#pragma once

// What a task rule does when it fires. Kinds are numbered and stored as numbers.
#include "SimKernelNode.h"

#include <string>

class SIMKERNEL_EXPORT TaskResult : public SimKernelNode {
public:
    enum Kind {
        eNone = 0,
        eSucceedScenario = 1,   // the run ends as succeeded
        eFailScenario = 2,      // the run ends as failed
        eGotoTask = 3,          // continue with the task named by 'value'
        eMessage = 4,           // append 'value' to the feedback
        eSkipTask = 5,          // carry on as if the task had succeeded
        eRestartTask = 6,       // run the task again
        eGesture = 7            // reserved for gesture recognition
    };
    static const char* const s_vKindToStr[8];

    TaskResult(Kind kind, const std::string& value);
    Kind GetKind() const { return m_kind; }
    const std::string& GetValue() const { return m_value; }
    // The scene element a gesture result acts on (none until gestures exist).
    SimKernelNode* GetNode() const { return nullptr; }
    // Runs the result outside a scenario run (a gesture test). False when the
    // kind cannot run on its own; no kind can until gesture recognition exists.
    bool Execute() { return false; }

private:
    Kind m_kind;
    std::string m_value;
};
