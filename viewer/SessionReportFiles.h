#pragma once

// The session report of a run and the texts at its end, shared by the window
// and the headless runner so both name, save and explain a run the same way.
#include <string>

class Simulation;
class SimulationReport;
class TaskManager;

class SessionReportFiles {
public:
    // The joints whose statistics a session report records, in report order.
    static const char* const kJoints[15];
    static constexpr int kNumJoints = 15;

    // "<time> - <scene file without extension> + <human file name without
    // folder and extension>" with one user of the fifteen joints; null unless
    // the simulation has a human, a scene and a scenario.
    static SimulationReport* Create(const Simulation* simulation);
    // Puts how each action task of the run ended into the report's user.
    static void RecordTaskOutcomes(SimulationReport& report, const TaskManager* tasks);
    // Finalizes and writes "<folder>/<report name>.xml" (separators in the
    // name replaced); the folder is made when missing. Empty when not written.
    static std::string Save(SimulationReport& report, const std::string& folder = "SimulationReports");
    // The end-of-run text: the core's feedback, or for a failure without one
    // "Task \"<current task>\" has failed.\n".
    static std::string EndFeedback(const TaskManager* tasks, int runState);
};
