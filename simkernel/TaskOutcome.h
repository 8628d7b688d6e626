#pragma once

// How one action task of a run ended, whatever it asked of the user: moving
// (Reach, Lift, ...), seeing (Read, Distinguish) or hearing (Hear). Session
// reports keep one per action task so that a failed label or beep is counted
// like a failed reach.
#include "simkernel_global.h"

#include <string>
#include <vector>

class TaskManager;

class SIMKERNEL_EXPORT TaskOutcome {
public:
    std::string id;
    std::string type;       // "Reach", "Read", ...
    std::string sense;      // "motor", "vision" or "hearing"
    int state = 0;          // Task::State; a task that never ended is "not run"
    std::string feedback;   // the sentence the task ended with, without a trailing line break

    // The action tasks of the scenario (sequences left out) in run order.
    static std::vector<TaskOutcome> FromTasks(const TaskManager& tasks);
    // "succeeded", "failed" or "not run".
    static const char* StateWord(int state);
    // The state for a word of StateWord; false for any other word.
    static bool StateFromWord(const std::string& word, int& state);
    static bool IsSense(const std::string& word);
    // How many of the outcomes ended in the state, of one sense or (empty) of all.
    static int Count(const std::vector<TaskOutcome>& outcomes, int state, const std::string& sense = std::string());
};
