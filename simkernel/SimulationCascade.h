#pragma once

// Runs one scenario in one scene once per virtual user model, one after the
// other, on the shared simulation, reporting each user's state and the overall
// progress through a callback. At the end it writes a design report: the
// scene's outcome for the scenario, per user.
#include "DesignReport.h"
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
    // Where the design report goes; empty (the default) means
    // DefaultDesignReportPath of the scene's name. A report of the same design
    // already there keeps its other scenarios.
    void SetDesignReportFile(const std::string& path) { m_reportFile = path; }
    // The folder of that default path ("Data/DesignReports").
    void SetDesignReportFolder(const std::string& folder) { m_reportFolder = folder; }
    // folder + "/" + the design name ('/', '\\', ':' and other characters
    // unsafe in file names as '_') + ".xml".
    static std::string DefaultDesignReportPath(const std::string& designName,
                                               const std::string& folder = "Data/DesignReports");

    // Returns when every user has run (or the scenario could not be loaded:
    // false). The simulation keeps the last user loaded. The level and
    // collision avoidance set here hold while Run works; the process-wide
    // settings from before come back when it returns.
    bool Run();
    const std::vector<int>& GetStates() const { return m_states; }
    const std::vector<std::string>& GetFeedback() const { return m_feedback; }
    // Simulated seconds each user ran (0 for a user model that did not load).
    const std::vector<double>& GetDurations() const { return m_durations; }
    // The failed task's identifier per user, empty when none failed.
    const std::vector<std::string>& GetFailedTasks() const { return m_failedTasks; }
    const std::vector<std::string>& GetUserModels() const { return m_users; }
    // The first limiting capability per failed user (an ExclusionSummary
    // cause), -1 for a user that succeeded or has not run.
    const std::vector<int>& GetCauses() const { return m_causes; }
    // The share of the users the design excludes, with the causes; the design
    // report holds it too. Empty before a run.
    const ExclusionSummary& GetExclusionSummary() const { return m_summary; }
    // The report of the last run (empty before one) and where it was written
    // (empty when it could not be: error 0180).
    const DesignReport& GetDesignReport() const { return m_report; }
    const std::string& GetWrittenReportFile() const { return m_writtenReport; }

private:
    void notify(int event, double progress);
    void writeDesignReport();
    Simulation* m_sim;
    void* m_window = nullptr;
    GuiCallback m_fn = nullptr;
    std::string m_scene, m_scenario;
    std::vector<std::string> m_users;
    std::vector<int> m_states;
    std::vector<std::string> m_feedback;
    std::vector<double> m_durations;
    std::vector<std::string> m_failedTasks;
    std::vector<int> m_causes;
    ExclusionSummary m_summary;
    std::string m_reportFile, m_writtenReport;
    std::string m_reportFolder = "Data/DesignReports";
    DesignReport m_report;
    int m_level = 1;
    bool m_collision = false;
    double m_maxSeconds = 120.0;
};
