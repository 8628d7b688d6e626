/*
 * Loads a simulation from files, runs its scenario without a window and reports how each task
 * ended. Load first checks that every given file is readable, then loads either one configuration
 * file or an optional avatar and user model, a scene and a scenario. Run needs a loaded scenario
 * with tasks: it steps the simulation until the task manager leaves its running state or simulated
 * time reaches the cap, and records one line each time a task newly ends. At the end it collects
 * the outcomes, saves the session report and the gesture deviation files. BatchRunCommand chains
 * parsing, core start-up, Load, ApplySettings and Run, then prints the lines and picks the exit
 * status.
 */
#include "BatchRun.h"

#include "GestureDeviationFiles.h"
#include "SessionReportFiles.h"

#include "CSimKernelLibrary.h"
#include "HumanModel.h"
#include "MotionManager.h"
#include "SimKernelObject.h"
#include "Simulation.h"
#include "SimulationReport.h"
#include "Task.h"
#include "TaskManager.h"
#include "Viewer.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <cstdio>
#include <memory>
#include <set>

namespace {

// Paths pass to the core and into messages in the local 8-bit encoding.
std::string toStd(const QString& s) { return s.toLocal8Bit().toStdString(); }

// A file that cannot even be opened is reported before anything loads.
bool readable(const QString& path, const char* what, std::string& error)
{
    // An empty path is an option that was not given, so it passes here; Parse and Load decide
    // whether it was needed.
    if (path.isEmpty()) return true;
    const QFileInfo info(path);
    // A folder or an unreadable file fails this check.
    if (info.isFile() && info.isReadable()) return true;
    error = std::string("Cannot read the ") + what + " file \"" + toStd(path) + "\".";
    return false;
}

// True while the run is on and a child of the sequence has still to end.
bool waitsForChild(const Task& sequence, const TaskManager& tasks)
{
    // Once the run has stopped, no child counts as still running.
    if (tasks.GetRunState() != TaskManager::eRunning) return false;
    for (const Task* c : sequence.GetSubTasks()) {
        // Nested sequences are searched recursively; any other child, including one not yet
        // started, waits until it has succeeded or failed.
        if (c->GetType() == Task::eSequence ? waitsForChild(*c, tasks)
                                            : c->GetState() != Task::eSucceeded && c->GetState() != Task::eFailed)
            return true;
    }
    return false;
}

}  // namespace

// Returns 1 when everything loaded and the scenario has tasks, otherwise 0 with 'error' set.
int BatchRun::Load(Simulation* sim, const BatchRunOptions& o, std::string& error)
{
    if (!sim) {
        error = "The simulation core could not be initialised.";
        return 0;
    }
    // The checks short-circuit, so 'error' names only the first unreadable file, in the order
    // configuration, avatar, user model, scene, scenario.
    if (!readable(o.config, "configuration", error) || !readable(o.avatar, "avatar", error) ||
        !readable(o.vum, "user model", error) || !readable(o.scene, "scene", error) ||
        !readable(o.scenario, "scenario", error))
        return 0;
    // Appends the core's last error code in brackets when there is one; returning 0 lets each
    // caller end Load with "return fail(...)".
    auto fail = [&](const char* what, const QString& path) {
        error = std::string("Could not load the ") + what + " file \"" + toStd(path) + "\"";
        const std::string code = SimKernelObject::GetLastErrorCode();
        error += code.empty() ? "." : " (" + code + ").";
        return 0;
    };
    if (!o.config.isEmpty()) {
        if (!sim->LoadConfigurationFile3D(toStd(o.config))) return fail("configuration", o.config);
    } else {
        // The avatar and user model are set before CreateHumanModel builds the body.
        if (!o.avatar.isEmpty()) {
            const std::string p = toStd(o.avatar);
            if (!sim->SetHumanFile_AvatarXml(p, Viewer::AvatarModelType(p))) return fail("avatar", o.avatar);
        }
        if (!o.vum.isEmpty() && !sim->SetHumanFile_UserModelCurrent(toStd(o.vum))) return fail("user model", o.vum);
        // Without avatar or user model the run uses the default body.
        sim->CreateHumanModel();
        if (!sim->LoadSceneModel(toStd(o.scene))) return fail("scene", o.scene);
        // The scenario path is stored first and then loaded by a separate call.
        sim->SetScenarioFile(toStd(o.scenario));
        if (!sim->LoadScenarioFile()) return fail("scenario", o.scenario);
    }
    // Loaded files with no tasks are refused, since Run would have nothing to wait for.
    if (!sim->GetTaskManager() || sim->GetTaskManager()->GetNumTasks() == 0) {
        error = "The scenario has no tasks to run.";
        return 0;
    }
    sim->Reset();
    return 1;
}

namespace {
// The two deviation files of the last recording of every gesture performed,
// beside the session report.
void writeGestureFiles(HumanModel* human, const QString& folder, std::vector<std::string>& out)
{
    MotionManager* motion = human ? human->GetMotionManager() : nullptr;
    if (!motion) return;
    std::set<std::string> done;
    // Walking the trackers from the last, the first complete one per gesture name is its latest
    // recording; 'done' skips older ones. For complete trackers A, B, A it writes the A at index 2
    // and the B, and skips the A at index 0.
    for (int i = motion->GetNumTrackers() - 1; i >= 0; --i) {
        const VirtualGestureTracker* t = motion->GetTracker(i);
        if (!t->IsComplete() || !done.insert(t->GetGestureName()).second) continue;
        std::vector<QString> written;
        // The folder is made only once there is a gesture to write; if it cannot be made, that
        // gesture is skipped.
        if (!QDir().mkpath(folder)) continue;
        GestureDeviationFiles::WriteAll(*t, folder, &written);
        for (const QString& path : written) out.push_back(path.toStdString());
    }
}
}  // namespace

// Static kernel state, so it holds for every simulation in the process until changed again.
void BatchRun::ApplySettings(const BatchRunOptions& o)
{
    SimKernelObject::SetSimulationLevel(o.level);
    SimKernelObject::m_params[SimKernelObject::eParamCollisionAvoidance] = o.collisionAvoidance ? 1.0 : 0.0;
}

BatchRunResult BatchRun::Run(Simulation* sim, const BatchRunOptions& o, double maxSeconds)
{
    BatchRunResult result;
    TaskManager* tasks = sim ? sim->GetTaskManager() : nullptr;
    // Without a task manager the result keeps runState 0, read as a run that never ended.
    if (!tasks) return result;
    // Applied here too, so a caller that only calls Run still gets the options' level and
    // collision setting.
    ApplySettings(o);

    // The report may be null; every later use checks it.
    std::unique_ptr<SimulationReport> report(SessionReportFiles::Create(sim));
    // One entry per task index; -1 means no end is currently reported for that task.
    std::vector<int> states(static_cast<size_t>(tasks->GetNumTasks()), -1);   // the end last reported, -1 none
    tasks->SetRunState(TaskManager::eRunning);
    // Stops as soon as the run succeeds or fails, or at the cap: 3600 simulated seconds unless the
    // caller passes another.
    while (tasks->GetRunState() == TaskManager::eRunning && sim->GetTime() < maxSeconds) {
        sim->Update();
        sim->RunStep(false);
        // Per-step statistics are gathered only for a report with exactly one user.
        if (report && report->GetNumUsers() == 1 && sim->GetHumanModel())
            report->GetUserStats(0)->AddCurrentStats(sim->GetHumanModel());
        // Children follow their parents in the list: going backwards reports a
        // task's end before the end of the sequence it closed.
        for (int i = tasks->GetNumTasks() - 1; i >= 0; --i) {
            const Task* t = tasks->GetTaskAt(i);
            const int now = t->GetState();
            // A sequence whose failed child a rule skipped runs on: it has
            // ended only once it is no longer waiting for a child.
            const bool ended = (now == Task::eSucceeded || now == Task::eFailed) &&
                               (t->GetType() != Task::eSequence || !waitsForChild(*t, *tasks));
            const int seen = ended ? now : -1;
            // A line is written only on the step a task's state turns into an end, so a task that
            // stays ended is reported once; if it leaves its end and ends again it is reported
            // again.
            if (seen != states[static_cast<size_t>(i)] && ended) {
                char time[32];
                // The time is right-aligned in seven characters, e.g. 12.5 s prints as "  12.50
                // s".
                std::snprintf(time, sizeof time, "%7.2f s", sim->GetTime());
                std::string line = std::string(time) + "  " + t->GetTypeStr() + " '" + t->GetId() + "': " + Task::StateToStr(now);
                std::string why = t->GetFeedback();
                while (!why.empty() && why.back() == '\n') why.pop_back();
                // Several sentences (a sequence's children) would only repeat the lines before.
                if (!why.empty() && why.find('\n') == std::string::npos && t->GetType() != Task::eSequence)
                    line += " - " + why;
                result.taskLines.push_back(line);
            }
            // Stored on every step, so an ended task that goes back to running resets to -1.
            states[static_cast<size_t>(i)] = seen;
        }
    }
    result.runState = tasks->GetRunState();
    result.time = sim->GetTime();
    result.feedback = SessionReportFiles::EndFeedback(tasks, result.runState);
    result.outcomes = TaskOutcome::FromTasks(*tasks);
    // Outcomes go into the report before it is saved, so the saved file holds them.
    if (report) SessionReportFiles::RecordTaskOutcomes(*report, tasks);
    if (report) result.reportPath = SessionReportFiles::Save(*report, toStd(o.reportDir));
    // Gesture files are written even when no report was saved.
    writeGestureFiles(sim->GetHumanModel(), o.reportDir, result.gestureFiles);
    return result;
}

// For three vision tasks with two succeeded and one failed hearing task: "Tasks: 2 succeeded, 2
// failed (vision 2 of 3, hearing 0 of 1 succeeded)."
std::string BatchRunCountLine(const std::vector<TaskOutcome>& outcomes)
{
    std::string line = "Tasks: " + std::to_string(TaskOutcome::Count(outcomes, Task::eSucceeded)) + " succeeded, " +
                       std::to_string(TaskOutcome::Count(outcomes, Task::eFailed)) + " failed";
    const int notRun = TaskOutcome::Count(outcomes, Task::eNotStarted);
    if (notRun) line += ", " + std::to_string(notRun) + " not run";
    std::string senses;
    // Senses appear in this fixed order; tasks of any other sense count only in the totals.
    for (const char* sense : {"motor", "vision", "hearing"}) {
        int all = 0;
        for (const TaskOutcome& o : outcomes) all += o.sense == sense ? 1 : 0;
        if (!all) continue;
        senses += std::string(senses.empty() ? "" : ", ") + sense + " " +
                  std::to_string(TaskOutcome::Count(outcomes, Task::eSucceeded, sense)) + " of " + std::to_string(all);
    }
    if (!senses.empty()) line += " (" + senses + " succeeded)";
    return line + ".";
}

// Exit status: 2 for bad arguments or files, 1 when the core did not start or the run hit the time
// cap, 3 when the scenario failed, 0 when it succeeded.
int BatchRunCommand(const QStringList& args)
{
    BatchRunOptions options;
    std::string error;
    if (!options.Parse(args, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    CSimKernelLibrary::Instance()->Initialize(false);
    Simulation* sim = CSimKernelLibrary::Instance()->GetSimulation();
    if (!BatchRun::Load(sim, options, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        // A null simulation means the core did not start (1); anything else is a file or scenario
        // problem (2).
        return sim ? 2 : 1;
    }
    // Applied before the parameter line is printed, so that line shows this run's level and
    // collision avoidance.
    BatchRun::ApplySettings(options);
    std::printf("%s\n", SimKernelObject::GetParamsString().c_str());
    const BatchRunResult r = BatchRun::Run(sim, options);
    for (const std::string& line : r.taskLines) std::printf("%s\n", line.c_str());
    std::printf("%s\n", BatchRunCountLine(r.outcomes).c_str());
    std::string feedback = r.feedback;
    while (!feedback.empty() && feedback.back() == '\n') feedback.pop_back();
    int status = 1;
    if (r.runState == TaskManager::eSucceeded) {
        std::printf("Scenario succeeded in %.2f s: %s\n", r.time, feedback.c_str());
        status = 0;
    } else if (r.runState == TaskManager::eFailed) {
        std::printf("Scenario failed after %.2f s: %s\n", r.time, feedback.c_str());
        status = 3;
    } else {
        std::printf("The run did not end within %.0f s of simulated time.\n", r.time);
    }
    if (r.reportPath.empty()) {
        std::printf("No session report was written (folder \"%s\").\n", toStd(options.reportDir).c_str());
        // A missing report turns success or a timeout into status 1 but leaves a failed scenario
        // at 3.
        if (status != 3) status = 1;
    } else {
        std::printf("Session report: %s\n", r.reportPath.c_str());
    }
    for (const std::string& path : r.gestureFiles) std::printf("Gesture deviation: %s\n", path.c_str());
    // Flushed before returning, so the output reaches the console before the exit status.
    std::fflush(stdout);
    return status;
}
