#pragma once

// "--batch run": loads a configuration or scene and scenario, runs the
// scenario to its end at the chosen level, and writes the session report.
#include <QString>

#include "BatchRunOptions.h"
#include "TaskOutcome.h"

#include <string>
#include <vector>

class QStringList;
class Simulation;

struct BatchRunResult {
    int runState = 0;            // 2 succeeded, 3 failed (0/1: the run never ended)
    std::string feedback;
    std::vector<std::string> taskLines;  // one per task end, in order, with the task's feedback
    std::vector<TaskOutcome> outcomes;   // every action task at the end of the run
    std::string reportPath;      // empty when no report was written
    std::vector<std::string> gestureFiles;  // deviation files of the gestures performed
    double time = 0.0;           // simulated seconds
};

class BatchRun {
public:
    // Loads the files into the simulation; 0 with a message naming the file
    // that did not load.
    static int Load(Simulation* simulation, const BatchRunOptions& options, std::string& error);
    // The level and collision avoidance of the options, process-wide.
    static void ApplySettings(const BatchRunOptions& options);
    // Runs the loaded scenario from its start until it ends (or the time cap).
    static BatchRunResult Run(Simulation* simulation, const BatchRunOptions& options, double maxSeconds = 3600.0);
};

// "Tasks: 4 succeeded, 1 failed (motor 0 of 0, vision 3 of 4, hearing 1 of 1
// succeeded)."; senses without tasks left out.
std::string BatchRunCountLine(const std::vector<TaskOutcome>& outcomes);

// The row's entry point: prints the lines and returns the exit status.
int BatchRunCommand(const QStringList& args);
