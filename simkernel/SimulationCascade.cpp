/*
 * Runs one scenario for each virtual user model in turn on the shared simulation, then writes a
 * design report. Run clears the per-user vectors, applies the cascade's level and collision
 * setting for its duration only, and loads the scene and scenario once. For each user it builds
 * the human, steps at 60 steps per simulated second until the run ends or the time limit, and
 * records state, feedback, duration, failed task and cause. The per-user vectors are parallel,
 * indexed in insertion order, and feed writeDesignReport, which merges into an existing report of
 * the same design.
 */
#include "SimulationCascade.h"

#include "SceneModel.h"
#include "SimKernelObject.h"
#include "Simulation.h"
#include "Task.h"
#include "TaskManager.h"
#include "XmlTree.h"

#include <cmath>

namespace {

// The file name without folder and extension.
std::string baseName(const std::string& path)
{
    // Example: "Users/old.user.xml" becomes "old.user"; dot > 0 keeps a name like ".hidden" whole.
    const size_t slash = path.find_last_of("/\\");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.find_last_of('.');
    if (dot != std::string::npos && dot > 0) name.erase(dot);
    return name;
}

// The first action task that failed; else the current task when the run failed.
std::string failedTask(const TaskManager& tm)
{
    // Empty unless the run failed, so a user stopped by the time limit (still running) has no
    // failed task.
    if (tm.GetRunState() != TaskManager::eFailed) return std::string();
    for (int i = 0; i < tm.GetNumTasks(); ++i) {
        const Task* t = tm.GetTaskAt(i);
        if (t->GetType() != Task::eSequence && t->GetState() == Task::eFailed) return t->GetId();
    }
    return tm.GetCurrentTask() ? tm.GetCurrentTask()->GetId() : std::string();
}

// The cascade's level and collision avoidance hold for its run only; the
// viewer's own settings come back afterwards.
struct ProcessSettings {
    // Captures the process-wide values when Run starts; the destructor puts them back on every
    // return path, including the early false returns.
    ProcessSettings()
        : level(SimKernelObject::GetSimulationLevel()),
          avoidance(SimKernelObject::m_params[SimKernelObject::eParamCollisionAvoidance])
    {
    }
    ~ProcessSettings()
    {
        SimKernelObject::SetSimulationLevel(level);
        SimKernelObject::m_params[SimKernelObject::eParamCollisionAvoidance] = avoidance;
    }
    int level;
    double avoidance;
};

}  // namespace

SimulationCascade::SimulationCascade(Simulation* sim) : m_sim(sim) {}

void SimulationCascade::AddVirtualUserModel(const std::string& path)
{
    // One entry is pushed to every parallel vector, so they stay the same length; a duplicate path
    // simply runs twice.
    m_users.push_back(path);
    m_states.push_back(eWaiting);
    m_feedback.emplace_back();
    m_durations.push_back(0.0);
    m_failedTasks.emplace_back();
    m_causes.push_back(-1);
}

std::string SimulationCascade::DefaultDesignReportPath(const std::string& designName, const std::string& folder)
{
    std::string safe;
    for (char c : designName) {
        // The unsigned cast keeps UTF-8 bytes (0x80 and above) while control bytes below 0x20
        // become '_'; "A/B: v2" gives "A_B_ v2".
        const unsigned char u = static_cast<unsigned char>(c);
        safe += (u < 0x20 || c == '/' || c == '\\' || c == ':' || c == '*' || c == '?' || c == '"' || c == '<' ||
                 c == '>' || c == '|')
                    ? '_'
                    : c;
    }
    // These would name no file or a folder.
    if (safe.empty() || safe == "." || safe == "..") safe = "Design";
    return folder + "/" + safe + ".xml";
}

void SimulationCascade::notify(int event, double progress)
{
    if (m_fn) m_fn(m_window, event, progress, m_states);
}

bool SimulationCascade::Run()
{
    // Cleared before any early return, so the getters never show a previous run's results.
    for (size_t i = 0; i < m_users.size(); ++i) {
        m_states[i] = eWaiting;
        m_feedback[i].clear();
        m_durations[i] = 0.0;
        m_failedTasks[i].clear();
        m_causes[i] = -1;
    }
    m_summary = ExclusionSummary();
    m_report = DesignReport();
    m_writtenReport.clear();
    // Declared before the settings change below, so the restore covers all of them.
    const ProcessSettings restore;
    if (!m_sim) {
        SimKernelObject::SimLogError("0190", "cascade without a simulation");
        notify(eEventScenarioProblem, 0.0);
        return false;
    }
    SimKernelObject::SetSimulationLevel(m_level);
    SimKernelObject::m_params[SimKernelObject::eParamCollisionAvoidance] = m_collision ? 1.0 : 0.0;
    // The scene and scenario are checked once, with the default body, before any user runs.
    if (!m_sim->LoadSceneModel(m_scene) || (m_sim->SetScenarioFile(m_scenario), !m_sim->LoadScenarioFile())) {
        // Reached when the scene fails (the scenario is then neither set nor loaded) or the
        // scenario does not load or fit.
        notify(eEventScenarioProblem, 0.0);
        return false;
    }
    const double dt = 1.0 / 60.0;
    // The default 120 s gives 7200 steps; ceil rounds a fractional limit up to a whole step.
    const long maxSteps = static_cast<long>(std::ceil(m_maxSeconds / dt));
    const double n = static_cast<double>(m_users.size());
    for (size_t i = 0; i < m_users.size(); ++i) {
        m_states[i] = eRunning;
        notify(eEventUserStarted, static_cast<double>(i) / n);
        // A user that cannot be built counts as failed with cause eOther, and the cascade moves on
        // to the next one.
        if (!m_sim->SetHumanFile_UserModelCurrent(m_users[i]) || !m_sim->CreateHumanModel() || !m_sim->GetTaskManager()) {
            m_states[i] = eFailed;
            m_feedback[i] = "The user model could not be loaded.";
            m_causes[i] = ExclusionSummary::eOther;
            notify(eEventUserFinished, (static_cast<double>(i) + 1.0) / n);
            continue;
        }
        TaskManager* tm = m_sim->GetTaskManager();
        m_sim->Reset();
        tm->SetRunState(TaskManager::eRunning);
        for (long s = 0; s < maxSteps && tm->GetRunState() == TaskManager::eRunning; ++s) {
            m_sim->Update();
            m_sim->RunStep(false);
            // Every 30 steps (half a simulated second); user 1 of 4 at step 3600 of 7200 reports
            // (1 + 0.5) / 4 = 0.375.
            if (s % 30 == 0) {
                notify(eEventProgress, (static_cast<double>(i) + static_cast<double>(s) / static_cast<double>(maxSteps)) / n);
                SimKernelObject::RequestRender();
            }
        }
        m_states[i] = tm->GetRunState() == TaskManager::eSucceeded ? eSucceeded : eFailed;
        // Still running here means the step limit ended it, which the line above already counts as
        // failed.
        m_feedback[i] = tm->GetRunState() == TaskManager::eRunning ? "The run did not end in time." : tm->GetCurrentFeedback();
        m_durations[i] = m_sim->GetTime();
        m_failedTasks[i] = failedTask(*tm);
        if (m_states[i] == eFailed) m_causes[i] = ExclusionSummary::ClassifyFeedback(m_feedback[i]);
        notify(eEventUserFinished, (static_cast<double>(i) + 1.0) / n);
    }
    writeDesignReport();
    notify(eEventFinished, 1.0);
    return true;
}

void SimulationCascade::writeDesignReport()
{
    // These belong to the last user loaded, though scene and scenario names are the same for all.
    const SceneModel* scene = m_sim->GetSceneModel();
    const TaskManager* tm = m_sim->GetTaskManager();
    // Variants of a design keep the scene's name (its scenarios name the
    // scene they fit), so the file tells them apart.
    const std::string file = baseName(m_scene);
    // Scene name "Kitchen" in file "kitchen_v2" gives "Kitchen (kitchen_v2)".
    std::string design = scene ? scene->GetSceneName() : std::string();
    if (design.empty()) design = file;
    else if (design != file) design += " (" + file + ")";

    DesignReport::ScenarioRuns runs;
    runs.file = m_scenario;
    runs.name = tm ? tm->GetScenarioName() : std::string();
    if (runs.name.empty()) runs.name = baseName(m_scenario);
    const Task* root = tm ? tm->GetRootTask() : nullptr;
    runs.description = root ? root->GetDescription() : std::string();
    for (size_t i = 0; i < m_users.size(); ++i) {
        DesignReport::UserRun u;
        u.name = baseName(m_users[i]);
        u.file = m_users[i];
        u.succeeded = m_states[i] == eSucceeded;
        u.duration = m_durations[i];
        u.failedTask = m_failedTasks[i];
        u.feedback = m_feedback[i];
        u.cause = m_causes[i];
        runs.users.push_back(u);
    }
    m_summary = ExclusionSummary(design, runs.name);
    for (size_t i = 0; i < m_users.size(); ++i) {
        if (m_states[i] == eSucceeded) m_summary.AddSucceeded();
        else m_summary.AddFailed(m_causes[i]);
    }
    runs.hasExclusion = true;
    runs.exclusion = m_summary;

    const std::string path = m_reportFile.empty() ? DefaultDesignReportPath(design, m_reportFolder) : m_reportFile;
    // Other scenarios of the same design already reported stay in the file.
    DesignReport previous;
    std::string data, error;
    // The old report is kept only if it reads, parses and names the same design; otherwise the
    // empty report from Run is filled.
    if (XmlTree::ReadFile(path, data, error) && previous.LoadFromXmlString(data) && previous.GetName() == design)
        m_report = previous;
    m_report.SetName(design);
    m_report.SetScenario(runs);
    // On a failed save the written path stays empty.
    if (m_report.SaveToXmlFile(path)) m_writtenReport = path;
}
