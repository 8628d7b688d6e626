#include "TaskOutcome.h"

#include "SensoryTaskRunner.h"
#include "Task.h"
#include "TaskManager.h"

std::vector<TaskOutcome> TaskOutcome::FromTasks(const TaskManager& tasks)
{
    std::vector<TaskOutcome> out;
    for (int i = 0; i < tasks.GetNumTasks(); ++i) {
        const Task* t = tasks.GetTaskAt(i);
        if (!t || t->GetType() == Task::eSequence) continue;
        TaskOutcome o;
        o.id = t->GetId();
        o.type = t->GetTypeStr();
        o.sense = SensoryTaskRunner::SenseOf(t->GetType());
        o.state = t->GetState() == Task::eSucceeded || t->GetState() == Task::eFailed ? t->GetState() : Task::eNotStarted;
        o.feedback = t->GetFeedback();
        while (!o.feedback.empty() && (o.feedback.back() == '\n' || o.feedback.back() == '\r')) o.feedback.pop_back();
        out.push_back(o);
    }
    return out;
}

const char* TaskOutcome::StateWord(int state)
{
    switch (state) {
    case Task::eSucceeded: return "succeeded";
    case Task::eFailed: return "failed";
    default: return "not run";
    }
}

bool TaskOutcome::StateFromWord(const std::string& word, int& state)
{
    for (int s : {static_cast<int>(Task::eSucceeded), static_cast<int>(Task::eFailed), static_cast<int>(Task::eNotStarted)})
        if (word == StateWord(s)) {
            state = s;
            return true;
        }
    return false;
}

bool TaskOutcome::IsSense(const std::string& word) { return word == "motor" || word == "vision" || word == "hearing"; }

int TaskOutcome::Count(const std::vector<TaskOutcome>& outcomes, int state, const std::string& sense)
{
    int n = 0;
    for (const TaskOutcome& o : outcomes)
        if (o.state == state && (sense.empty() || o.sense == sense)) ++n;
    return n;
}
