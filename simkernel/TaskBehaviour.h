#pragma once

// What one kind of task does. The task manager picks the behaviour of a task's
// type once, from a table (For), and leaves the kind-specific work to it:
// checking the parameters a scenario file gives the task, checking them
// against the scene, and the steps of a run. Behaviours keep no state of their
// own; a run's bookkeeping lives in the Task, so one instance serves every
// task of its type.
#include "Task.h"
#include "XmlTree.h"
#include "simkernel_global.h"

#include <string>

class HumanModel;
class IKSolver;
class SceneModel;
class TaskContactGuard;

class SIMKERNEL_EXPORT TaskBehaviour {
public:
    struct StepResult {
        bool finished = false;
        int state = Task::eFailed;
        std::string feedback;   // the sentence the task ends with
    };
    // What a step may use: the body, the scene, the shared solvers and the
    // run's limits.
    struct Context {
        HumanModel& human;
        const SceneModel* scene;
        IKSolver& ik;
        TaskContactGuard& contact;
        double dt;               // seconds of this step
        double elapsed;          // seconds since the task started, this step included
        double timeLimit;        // seconds the task may take
        double maxStepRad;       // joint movement allowed in this step
        double damping;          // inverse kinematics damping
        int stallLimit;          // steps without progress before giving up
        bool lockTrunk;          // the scenario's default for arm-only reaches
        bool avoidCollisions;    // the body keeps clear of scene objects
        bool weighStrength;      // postures must be ones the user can hold up
    };

    virtual ~TaskBehaviour() = default;

    // The behaviour of a task type; nullptr for a value outside the type list.
    static const TaskBehaviour* For(Task::Type type);

    // Whether tasks of this kind group sub-tasks instead of acting.
    virtual bool HoldsSubTasks() const { return false; }
    // The kind-specific parameters of a task read from element 'e' (its
    // attributes are already in the task's parameters). May add parameters
    // taken from child elements. False with the reason in 'why'.
    virtual bool CheckParams(Task& task, const XmlTree::Element& e, std::string& why) const = 0;
    // False with the reason when the task needs something the scene lacks.
    virtual bool CheckAgainstScene(const Task& task, const SceneModel* scene, std::string& why) const;
    // Fresh run bookkeeping for a task that starts at 'now' (seconds).
    virtual void Start(Task& task, double now) const;
    // One step of a running task.
    virtual StepResult Step(Task& task, Context& c) const = 0;

    // A yes/no attribute: "true"/"1" or "false"/"0".
    static bool ParseFlag(const std::string& text, bool& out);

protected:
    // "load" and "height" are masses and lifts of a hand: only a Reach may
    // carry a load, only a Lift both; any other task with them is refused.
    static bool CheckLoadAndHeight(const Task& task, const XmlTree::Element& e, std::string& why);
    static StepResult Finished(int state, const std::string& feedback);
    static std::string FmtInt(double v);
    static std::string Fmt1(double v);
    static std::string FmtG(double v);
    static std::string Capitalised(std::string s);
};
