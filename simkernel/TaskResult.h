#pragma once

// What a task rule does when it fires. Kinds are numbered and stored as numbers.
#include "SimKernelForward.h"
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
        eGesture = 7            // the user performs the scene gesture named by 'value'
    };
    static const char* const s_vKindToStr[8];

    TaskResult(Kind kind, const std::string& value);
    Kind GetKind() const { return m_kind; }
    const std::string& GetValue() const { return m_value; }
    // The scene element a gesture result acts on (null when not bound).
    SimKernelNode* GetNode() const { return m_node; }
    // Binds a gesture result to its gesture and to the motion manager of the
    // body that performs it (either may be null: unbound).
    void Bind(SimKernelNode* node, MotionManager* motion);
    // Runs the result on its own (a gesture test, or a rule firing): a bound
    // gesture starts being performed. False when nothing started.
    bool Execute();

private:
    Kind m_kind;
    std::string m_value;
    SimKernelNode* m_node = nullptr;
    MotionManager* m_motion = nullptr;
};
