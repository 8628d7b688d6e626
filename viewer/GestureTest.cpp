/*
 * Checks whether a gesture test may begin, and starts a named gesture by executing, rule by rule,
 * the scenario's gesture result whose node is that gesture.
 */
#include "GestureTest.h"

#include "HumanModel.h"
#include "Simulation.h"
#include "TaskManager.h"
#include "VirtualGesture.h"

bool GestureTest::CanStart(const Simulation* simulation)
{
    if (!simulation || !simulation->GetHumanModel() || !simulation->GetTaskManager()) return false;
    return simulation->GetHumanModel()->IsFree() && simulation->GetTaskManager()->GetRunState() == TaskManager::eIdle;
}

int GestureTest::ExecuteGesture(TaskManager* tasks, const std::string& gesture)
{
    if (!tasks) return 0;
    int started = 0;
    for (int r = 0; r < tasks->GetNumTaskRules(); ++r) {
        TaskRule* rule = tasks->GetTaskRule(r);
        for (int i = 0; i < rule->GetNumResults(); ++i) {
            TaskResult* result = rule->GetResult(i);
            // Results of other kinds, or without a node, are passed over.
            if (result->GetKind() != TaskResult::eGesture || !result->GetNode()) continue;
            GestureRecognition::VirtualGesture* g = result->GetNode()->AsGestureRecognitionVirtualGesture();
            if (!g || g->GetName() != gesture) continue;
            // The rule's loop ends at the first match even when Execute fails; only successful
            // executions are counted.
            if (result->Execute()) ++started;
            break;
        }
    }
    return started;
}
