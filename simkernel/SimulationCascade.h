#pragma once

// Runs one scenario in one scene once per virtual user model, one after the
// other, on the shared simulation, reporting each user's state and the overall
// progress through a callback.
#include "simkernel_global.h"

#include <string>
#include <vector>

class Simulation;

class SIMKERNEL_EXPORT SimulationCascade {
public:
    enum State { eWaiting = 0, eRunning = 1, eSucceeded = 2, eFailed = 3 };
    enum Event {
        eEventUserStarted = 1,
        eEventUserFinished = 2,
        eEventScenarioProblem = 6,   // the scenario does not load or fit the scene
        eEventProgress = 7,          // progress 0..1
        eEventFinished = 8
    };
    // (window, event, progress 0..1, one State per user in insertion order)
    typedef void (*GuiCallback)(void* window, int event, double progress, const std::vector<int>& states);

    explicit SimulationCascade(Simulation* sim);

    void SetGuiCallback(void* window, GuiCallback fn) { m_window = window; m_fn = fn; }
    void SetSceneModel(const std::string& path) { m_scene = path; }
    void SetScenarioModel(const std::string& path) { m_scenario = path; }
    void AddVirtualUserModel(const std::string& path);
    void SetSimulationLevel(int level) { m_level = level; }
    void SetCollisionAvoidance(bool on) { m_collision = on; }
    // Longest simulated time per user before it counts as failed.
    void SetMaxSecondsPerUser(double s) { m_maxSeconds = s; }

    // Returns when every user has run (or the scenario could not be loaded:
    // false). The simulation keeps the last user loaded.
    bool Run();
    const std::vector<int>& GetStates() const { return m_states; }
    const std::vector<std::string>& GetFeedback() const { return m_feedback; }

private:
    void notify(int event, double progress);
    Simulation* m_sim;
    void* m_window = nullptr;
    GuiCallback m_fn = nullptr;
    std::string m_scene, m_scenario;
    std::vector<std::string> m_users;
    std::vector<int> m_states;
    std::vector<std::string> m_feedback;
    int m_level = 1;
    bool m_collision = false;
    double m_maxSeconds = 120.0;
};
