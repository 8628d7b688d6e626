/*
 * Builds, fills, saves and explains a run's session report. Create names the report from the scene
 * and human file names and gives it one user tracking the fifteen joints. RecordTaskOutcomes then
 * writes task outcomes into that first user, and Save finalizes the report and writes it as XML
 * under a folder. EndFeedback only reads the task manager.
 */
#include "SessionReportFiles.h"

#include "DataUserStats.h"
#include "HumanModel.h"
#include "SceneModel.h"
#include "SimKernelObject.h"
#include "Simulation.h"
#include "SimulationReport.h"
#include "Task.h"
#include "TaskManager.h"
#include "TaskOutcome.h"

#include <QDir>
#include <QString>

#include <iterator>
#include <vector>

const char* const SessionReportFiles::kJoints[15] = {
    "LowerTorso_joint", "MiddleTorso_joint",  "UpperTorso_joint", "RightShoulder_joint", "RightElbow_joint",
    "RightWrist_joint", "LeftShoulder_joint", "LeftElbow_joint",  "LeftWrist_joint",     "RightUpperLeg_joint",
    "RightKnee_joint",  "RightAnkle_joint",   "LeftUpperLeg_joint", "LeftKnee_joint",    "LeftAnkle_joint"};

// Only the last extension goes: "room.v2.xml" becomes "room.v2", and a name without a dot comes
// back whole.
static std::string cutBeforeLastDot(const std::string& s)
{
    const size_t dot = s.find_last_of('.');
    return dot == std::string::npos ? s : s.substr(0, dot);
}

SimulationReport* SessionReportFiles::Create(const Simulation* simulation)
{
    if (!simulation) return nullptr;
    const HumanModel* human = simulation->GetHumanModel();
    const SceneModel* scene = simulation->GetSceneModel();
    if (!human || !scene || !simulation->GetTaskManager()) return nullptr;
    std::string humanName = human->GetFileName();
    // Only '/' counts as a folder separator: "Data/UserModels/tall.usi" becomes "tall.usi", then
    // "tall" below.
    const size_t slash = humanName.find_last_of('/');
    if (slash != std::string::npos) humanName = humanName.substr(slash + 1);
    const std::string userName = cutBeforeLastDot(scene->GetFileName()) + " + " + cutBeforeLastDot(humanName);
    const std::string reportName = SimKernelObject::GetCurrentTimeStr() + " - " + userName;
    SimulationReport* report = new SimulationReport(reportName);
    report->AddUserStats(new DataUserStats(userName, std::vector<std::string>(std::begin(kJoints), std::end(kJoints))));
    return report;
}

void SessionReportFiles::RecordTaskOutcomes(SimulationReport& report, const TaskManager* tasks)
{
    // Without a task manager or a user, the report is left unchanged.
    if (!tasks || report.GetNumUsers() < 1) return;
    report.GetUserStats(0)->SetTaskOutcomes(TaskOutcome::FromTasks(*tasks));
}

std::string SessionReportFiles::Save(SimulationReport& report, const std::string& folder)
{
    // Finalize runs even when the folder cannot be made or the write fails.
    report.Finalize();
    if (!QDir().mkpath(QString::fromLocal8Bit(folder.c_str()))) return std::string();
    // The name holds the scene's path: keep its separators out of the file name.
    std::string fileName = report.GetName();
    for (char& c : fileName)
        if (c == '/' || c == '\\' || c == ':') c = '_';
    std::string path = folder;
    // "out" and "out/" give the same path.
    if (!path.empty() && path.back() != '/') path += '/';
    path += fileName + ".xml";
    return report.SaveToXmlFile(path) ? path : std::string();
}

std::string SessionReportFiles::EndFeedback(const TaskManager* tasks, int runState)
{
    std::string feedback = tasks ? tasks->GetCurrentFeedback() : std::string();
    // A failure that has feedback keeps it. With no task manager or no current task, the id is
    // empty and the text is "Task \"\" has failed.\n".
    if (runState == TaskManager::eFailed && feedback.empty()) {
        const Task* current = tasks ? tasks->GetCurrentTask() : nullptr;
        feedback = "Task \"" + (current ? current->GetId() : std::string()) + "\" has failed.\n";
    }
    return feedback;
}
