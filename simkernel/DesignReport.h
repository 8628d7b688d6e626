#pragma once

// The outcome of one design (a scene) for one or more scenarios: per virtual
// user model whether the scenario succeeded, how long it took and, when it
// failed, which task failed and why. Written at the end of a simulation
// cascade and compared by the design reporter. Files are XML of the core's own
// (see README.md).
#include "ExclusionSummary.h"
#include "simkernel_global.h"

#include <string>
#include <vector>

class SIMKERNEL_EXPORT DesignReport {
public:
    struct UserRun {
        std::string name;         // the user model's file name without folder and extension
        std::string file;         // the path the cascade loaded
        bool succeeded = false;
        double duration = 0.0;    // simulated seconds from the start to the end of the run
        std::string failedTask;   // identifier of the task that failed, empty when none
        std::string feedback;     // the sentence the run ended with
        // The first limiting capability of a failed run (an ExclusionSummary
        // cause); -1 for a run that succeeded or a report that named none.
        int cause = -1;
    };
    struct ScenarioRuns {
        std::string name;         // the scenario's own name
        std::string file;
        std::string description;  // what the scenario asks of the user
        std::vector<UserRun> users;
        // The population's outcome, when the runs came from a cascade; older
        // reports have none.
        bool hasExclusion = false;
        ExclusionSummary exclusion;
    };

    explicit DesignReport(const std::string& designName = std::string());

    const std::string& GetName() const { return m_name; }
    void SetName(const std::string& name) { m_name = name; }

    // Adds the scenario, or replaces the one of the same name.
    void SetScenario(const ScenarioRuns& runs);
    int GetNumScenarios() const { return static_cast<int>(m_scenarios.size()); }
    const ScenarioRuns& GetScenario(int i) const { return m_scenarios[static_cast<size_t>(i)]; }
    const ScenarioRuns* FindScenario(const std::string& scenario) const;
    const UserRun* FindUser(const std::string& scenario, const std::string& vum) const;

    // The cause of a failed run: the one recorded, else (reports written
    // before causes were) the one its feedback names; -1 for a success.
    static int CauseOf(const UserRun& run);

    // Empty when the report lacks the scenario.
    std::string GetScenarioDescription(const std::string& scenario) const;
    // False also when the report lacks the scenario or the user.
    bool HasSucceeded(const std::string& scenario, const std::string& vum) const;
    // -1 when the report lacks the scenario or the user.
    double GetDuration(const std::string& scenario, const std::string& vum) const;

    std::string ToXmlString() const;
    // Creates the folder; false (error 0180) when the file cannot be written.
    bool SaveToXmlFile(const std::string& path) const;
    // Replace the contents only when the whole document is valid; otherwise
    // false with error 0191 and the report unchanged.
    bool LoadFromXmlString(const std::string& data);
    bool LoadFromXmlFile(const std::string& path);

private:
    std::string m_name;
    std::vector<ScenarioRuns> m_scenarios;
};
