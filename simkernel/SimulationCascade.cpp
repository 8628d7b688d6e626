#include "SimulationCascade.h"

#include "SimKernelObject.h"
#include "Simulation.h"
#include "TaskManager.h"

#include <cmath>

SimulationCascade::SimulationCascade(Simulation* sim) : m_sim(sim) {}

void SimulationCascade::AddVirtualUserModel(const std::string& path)
{
    m_users.push_back(path);
    m_states.push_back(eWaiting);
    m_feedback.emplace_back();
}

void SimulationCascade::notify(int event, double progress)
{
    if (m_fn) m_fn(m_window, event, progress, m_states);
}

bool SimulationCascade::Run()
{
    for (size_t i = 0; i < m_users.size(); ++i) {
        m_states[i] = eWaiting;
        m_feedback[i].clear();
    }
    if (!m_sim) {
        SimKernelObject::SimLogError("0190", "cascade without a simulation");
        notify(eEventScenarioProblem, 0.0);
        return false;
    }
    SimKernelObject::SetSimulationLevel(m_level);
    SimKernelObject::m_params[SimKernelObject::eParamCollisionAvoidance] = m_collision ? 1.0 : 0.0;
    // The scene and scenario are checked once, with the default body, before any user runs.
    if (!m_sim->LoadSceneModel(m_scene) || (m_sim->SetScenarioFile(m_scenario), !m_sim->LoadScenarioFile())) {
        notify(eEventScenarioProblem, 0.0);
        return false;
    }
    const double dt = 1.0 / 60.0;
    const long maxSteps = static_cast<long>(std::ceil(m_maxSeconds / dt));
    const double n = static_cast<double>(m_users.size());
    for (size_t i = 0; i < m_users.size(); ++i) {
        m_states[i] = eRunning;
        notify(eEventUserStarted, static_cast<double>(i) / n);
        if (!m_sim->SetHumanFile_UserModelCurrent(m_users[i]) || !m_sim->CreateHumanModel() || !m_sim->GetTaskManager()) {
            m_states[i] = eFailed;
            m_feedback[i] = "The user model could not be loaded.";
            notify(eEventUserFinished, (static_cast<double>(i) + 1.0) / n);
            continue;
        }
        TaskManager* tm = m_sim->GetTaskManager();
        m_sim->Reset();
        tm->SetRunState(TaskManager::eRunning);
        for (long s = 0; s < maxSteps && tm->GetRunState() == TaskManager::eRunning; ++s) {
            m_sim->Update();
            m_sim->RunStep(false);
            if (s % 30 == 0) {
                notify(eEventProgress, (static_cast<double>(i) + static_cast<double>(s) / static_cast<double>(maxSteps)) / n);
                SimKernelObject::RequestRender();
            }
        }
        m_states[i] = tm->GetRunState() == TaskManager::eSucceeded ? eSucceeded : eFailed;
        m_feedback[i] = tm->GetRunState() == TaskManager::eRunning ? "The run did not end in time." : tm->GetCurrentFeedback();
        notify(eEventUserFinished, (static_cast<double>(i) + 1.0) / n);
    }
    notify(eEventFinished, 1.0);
    return true;
}
