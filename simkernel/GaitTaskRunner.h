#pragma once

// Runs "Gait" tasks for the task manager: the avatar walks from where it
// stands to the task's goal ("goal": "x y z" in metres, or "target": a point
// of interest or object of the scene, walked to at floor level) through the
// human model's GaitModule. The task fails at once when no path leads there
// and when the walk, at the user's gait speed, is not over within the task's
// "timeLimit" (seconds, default 60); it succeeds when the avatar stands at
// the goal.
#include "Task.h"
#include "simkernel_global.h"

#include <string>

class HumanModel;
class SceneModel;

class SIMKERNEL_EXPORT GaitTaskRunner {
public:
    struct StepResult {
        bool finished = false;
        int state = Task::eFailed;
        std::string feedback;   // a sentence for success or failure
    };
    static constexpr double kDefaultTimeLimit = 60.0;   // s

    // A gait task needs a goal: three numbers in "goal" or a "target" name.
    static bool CheckParams(const Task& task, std::string& why);
    // A named target must be in the scene.
    static bool CheckAgainstScene(const Task& task, const SceneModel* scene, std::string& why);
    // Where the task walks to; false when it names nothing usable.
    static bool GoalOf(const Task& task, const SceneModel* scene, double goal[3]);

    // One step of a running gait task; 'elapsed' counts this step's time.
    static StepResult Step(Task& task, HumanModel& human, const SceneModel* scene, double elapsed, double dt);
};
