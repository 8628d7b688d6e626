#pragma once

// The scenario: a task tree with rules, loaded from the core's scenario XML, and
// the run that drives the human model through it one step at a time.
#include "DataConfiguration.h"
#include "SimKernelNode.h"
#include "Task.h"
#include "TaskRule.h"

#include <memory>
#include <string>
#include <vector>

class HumanModel;
class SceneModel;
class IKSolver;
class TaskContactGuard;

class SIMKERNEL_EXPORT TaskManager : public SimKernelNode {
public:
    enum RunState { eIdle = 0, eRunning = 1, eSucceeded = 2, eFailed = 3 };

    TaskManager();
    ~TaskManager() override;

    bool LoadScenarioFile(const std::string& path);
    bool LoadScenarioFromString(const std::string& data, const std::string& fileName = std::string());
    // False (and a log code) when a task names a target the scene lacks, or a
    // gesture result a gesture the scene lacks.
    bool CheckAgainstScene(const SceneModel* scene) const;
    // Points every gesture result at the scene's gesture of its name and at the
    // body's motion manager (unbound when either is missing).
    void BindGestures(const SceneModel* scene, HumanModel* human);
    bool SaveScenarioToXml(const std::string& path) const;
    std::string ToXmlString() const;

    const std::string& GetFileName() const { return m_fileName; }
    const std::string& GetScenarioName() const { return m_scenarioName; }
    // Where the scenario places the user (base point and heading in degrees).
    bool GetStartPlacement(double pos[3], double& headingDeg) const;
    // Reach tasks move the arm only (the trunk stays as it is) when the
    // scenario says lockTrunk="true"; a task's own lockTrunk overrides it.
    bool GetLockTrunk() const { return m_lockTrunk; }
    void SetLockTrunk(bool lock) { m_lockTrunk = lock; }

    // 0 idle, 1 running, 2 succeeded, 3 failed. The viewer writes 1 to start.
    int GetRunState() const { return m_runState; }
    void SetRunState(int state);
    // True while the core performs an action the caller should wait for.
    bool GetWaitFlag() const { return m_wait; }

    Task* GetRootTask() const;
    Task* GetTask(const std::string& id) const;
    Task* GetCurrentTask() const { return m_current; }
    int GetNumTasks() const { return static_cast<int>(m_tasks.size()); }
    Task* GetTaskAt(int i) const;
    bool ContainsTaskType(Task::Type type) const;

    int GetNumTaskRules() const { return static_cast<int>(m_rules.size()); }
    TaskRule* GetTaskRule(int i) const;

    // Text for the end of a run: why a task failed, or what succeeded.
    const std::string& GetCurrentFeedback() const { return m_feedback; }
    void SetCurrentFeedback(const std::string& text) { m_feedback = text; }
    // True once the current run has taken its first step.
    bool HasStarted() const { return m_started; }
    // Simulated seconds of the current run.
    double GetRunTime() const { return m_time; }

    // A starting posture for the next runs (from the IK demonstrator).
    void SetInitialConfiguration(const DataConfiguration& config);
    const DataConfiguration& GetInitialConfiguration() const { return m_initial; }
    void ClearInitialConfiguration() { m_initial = DataConfiguration(); }

    // All tasks back to not started; run state idle; feedback cleared.
    void Reset();
    // Advances the run by one time step (seconds). Does nothing unless running.
    void Step(HumanModel* human, const SceneModel* scene, double dt);

private:
    void clear();
    Task* addTask(const std::string& id, Task::Type type, Task* parent);
    void startTask(Task* t, HumanModel* human, double now);
    void finishTask(Task* t, int state, const std::string& why);
    void endRunWith(int state);
    // A gesture result of a rule: the gesture starts; the run waits for it.
    void startGestureResult(TaskResult* result);
    // Steps a gesture being performed; true while one is (the tasks wait).
    bool stepGesture(HumanModel* human, double dt);
    Task* nextLeaf(Task* after);
    void stepLeaf(Task* t, HumanModel* human, const SceneModel* scene, double dt);

    std::string m_fileName;
    std::string m_scenarioName;
    std::string m_sceneName;
    bool m_hasStart = false;
    double m_start[3] = {0, 0, 0};
    double m_startHeading = 0.0;
    bool m_lockTrunk = false;
    std::vector<std::unique_ptr<Task>> m_tasks;   // file order, parents first
    std::vector<std::unique_ptr<TaskRule>> m_rules;
    std::unique_ptr<SimKernelNode> m_rulesGroup;
    Task* m_current = nullptr;
    int m_runState = eIdle;
    bool m_wait = false;
    bool m_started = false;
    double m_time = 0.0;
    std::string m_feedback;
    DataConfiguration m_initial;
    std::unique_ptr<IKSolver> m_ik;
    // Body-scene contact for collision avoidance, and the object carrying
    // the last reached target.
    std::unique_ptr<TaskContactGuard> m_contact;
    bool m_gestureStarted = false;  // a rule started a gesture in this run
    int m_deferredEnd = -1;         // end state waiting for that gesture, -1 none
};
