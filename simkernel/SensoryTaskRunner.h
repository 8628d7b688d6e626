#pragma once

// Runs the sensory tasks ("Read", "Distinguish", "Hear") for the task manager.
// A "Hear" task is judged at once. For "Read" and "Distinguish" the avatar
// first turns its neck and eyes towards the target (the midpoint of the two
// lights) with the same gaze inverse kinematics as "LookAt", within its joint
// limits, until the gaze is within the task's "tolerance" (degrees, default 1)
// and each eye, turned on its own within its range, fixates the point to 0.01
// degrees; or until the gaze stops improving or the time limit is up. The task
// is judged from the posture reached with the eyes fixating as well as they
// can, so a user who cannot turn far enough reads off-axis.
#include "SensoryProfile.h"
#include "Task.h"
#include "simkernel_global.h"

#include <string>

class HumanModel;
class IKSolver;
class SceneModel;

class SIMKERNEL_EXPORT SensoryTaskRunner {
public:
    struct StepResult {
        bool finished = false;
        int state = Task::eFailed;
        std::string feedback;      // a sentence for success or failure
    };
    struct Motion {
        double maxStepRad = 0.0;
        double damping = 0.05;
        int stallLimit = 45;
        double elapsed = 0.0;
        double timeLimit = 10.0;
    };

    static bool IsSensory(Task::Type type) { return type == Task::eRead || type == Task::eDistinguish || type == Task::eHear; }
    // "vision" or "hearing" for a sensory task type, "motor" for the others.
    static const char* SenseOf(Task::Type type);
    // Parameters a sensory task must have: "target" (and "other" for Distinguish).
    static bool CheckParams(const Task& task, std::string& why);
    // The targets must be sensory interfaces of the right kind in the scene.
    static bool CheckAgainstScene(const Task& task, const SceneModel* scene, std::string& why);

    // One step of a running sensory task.
    static StepResult Step(Task& task, HumanModel& human, const SceneModel* scene, IKSolver& ik, const Motion& motion);
};
