// The headless runner: the command table, argument checks, exit statuses and
// the report it leaves, on the demo kitchen without any display.
#include "ViewerTestSupport.h"

#include "BatchCommand.h"
#include "BatchRun.h"

#include "CSimKernelLibrary.h"
#include "SimKernelObject.h"
#include "Simulation.h"
#include "SimulationReport.h"
#include "Task.h"
#include "TaskManager.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Two demo configurations of the kitchen: the normal user succeeds, and the limited-shoulder user
// fails the scenario.
const char* const kLimited = "Data/OrvSim-3D Configurations/KitchenLimitedShoulder.OS3Dconfig";
const char* const kNormal = "Data/OrvSim-3D Configurations/KitchenNormalUser.OS3Dconfig";

class BatchFixture : public ::testing::Test {
protected:
    void SetUp() override { resetCore(); }
    void TearDown() override
    {
        SimKernelObject::SetSimulationLevel(1);
        SimKernelObject::m_params[SimKernelObject::eParamCollisionAvoidance] = 0.0;
        resetCore();
    }
    // Lists only regular files in tmp/out. The list is empty when the folder was never created, as
    // happens for every rejected command.
    QStringList reports() const { return QDir(tmp.filePath("out")).entryList(QDir::Files); }
    QTemporaryDir tmp;
};

struct ArgCase {
    const char* name;
    QStringList args;
    int status;
};

// Runs each row of the argument table below with the same fixture setup and teardown.
class BatchArguments : public BatchFixture, public ::testing::WithParamInterface<ArgCase> {};

TEST_P(BatchArguments, ExitStatus)
{
    // Each row must give its expected exit status and leave no report behind.
    EXPECT_EQ(RunBatchCommand(GetParam().args), GetParam().status);
    EXPECT_TRUE(reports().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Table, BatchArguments,
    ::testing::Values(
        ArgCase{"Nothing", {}, 2}, ArgCase{"Help", {"--help"}, 0}, ArgCase{"RunHelp", {"run", "--help"}, 0},
        ArgCase{"UnknownCommand", {"fly"}, 2}, ArgCase{"RunWithoutFiles", {"run"}, 2},
        ArgCase{"SceneWithoutScenario", {"run", "--scene", "Data/SceneModels/Kitchen.xml"}, 2},
        ArgCase{"ConfigAndScene", {"run", "--config", kNormal, "--scene", "Data/SceneModels/Kitchen.xml"}, 2},
        ArgCase{"LevelOutOfRange", {"run", "--config", kNormal, "--level", "3"}, 2},
        ArgCase{"LevelNotANumber", {"run", "--config", kNormal, "--level", "two"}, 2},
        ArgCase{"OptionWithoutValue", {"run", "--config"}, 2},
        ArgCase{"UnknownOption", {"run", "--config", kNormal, "--fast"}, 2},
        ArgCase{"MissingConfig", {"run", "--config", "Data/nowhere.OS3Dconfig"}, 2},
        ArgCase{"MissingScenario",
                {"run", "--scene", "Data/SceneModels/Kitchen.xml", "--scenario", "Data/TaskModels/none.xml"}, 2}),
    [](const ::testing::TestParamInfo<ArgCase>& info) { return std::string(info.param.name); });

TEST_F(BatchFixture, GarbageSceneIsABadFile)
{
    const QString bad = tmp.filePath("scene.xml");
    testsupport::writeFile(bad.toStdString(), "<Scene><Object name=");
    BatchRunOptions o;
    std::string error;
    // Parse accepts the truncated scene, since the file exists. The failure only appears at Load,
    // whose error must contain the scene's path.
    ASSERT_TRUE(o.Parse({"--scene", bad, "--scenario", "Data/TaskModels/ReachShelves.xml"}, error)) << error;
    // The kernel is initialised before the simulation is fetched and loaded, the same order as the
    // other direct Load calls in this file.
    CSimKernelLibrary::Instance()->Initialize(false);
    EXPECT_FALSE(BatchRun::Load(CSimKernelLibrary::Instance()->GetSimulation(), o, error));
    EXPECT_NE(error.find(bad.toStdString()), std::string::npos) << error;
    // Through the full command, the same load failure maps to exit 2, the bad-file status, not to
    // 3 (a failed run).
    EXPECT_EQ(RunBatchCommand({"run", "--scene", bad, "--scenario", "Data/TaskModels/ReachShelves.xml"}), 2);
}

TEST_F(BatchFixture, ScenarioWhoseTargetsTheSceneLacksIsABadFile)
{
    const QString scene = tmp.filePath("Empty.xml");
    // The scene has the right name but no objects, so the scenario's task targets cannot be found.
    // The command treats this as a bad file, not as a failed run.
    testsupport::writeFile(scene.toStdString(), "<SceneModel name=\"Kitchen\"/>\n");
    EXPECT_EQ(RunBatchCommand({"run", "--scene", scene, "--scenario", "Data/TaskModels/ReachShelves.xml"}), 2);
}

TEST_F(BatchFixture, SucceededRunExitsZeroAndWritesTheReport)
{
    EXPECT_EQ(RunBatchCommand({"run", "--config", kNormal, "--report-dir", tmp.filePath("out")}), 0);
    const QStringList files = reports();
    ASSERT_EQ(files.size(), 1);
    // Only the end of the file name is checked. The scene path appears with '/' turned into '_'
    // and its extension dropped, followed by " + " and the user model's name.
    EXPECT_TRUE(files[0].endsWith(" - Data_SceneModels_Kitchen + NormalUser.xml")) << files[0].toStdString();
}

TEST_F(BatchFixture, WalkToTheDoorAndBackRunsHeadlessAndSucceeds)
{
    EXPECT_EQ(RunBatchCommand({"run", "--config", "Data/OrvSim-3D Configurations/KitchenWalkToDoor.OS3Dconfig",
                               "--report-dir", tmp.filePath("out")}),
              0);
    EXPECT_EQ(reports().size(), 1);
}

TEST_F(BatchFixture, FailedRunExitsThree)
{
    // A failed run exits 3 but still writes its report, unlike the rejected commands, which write
    // none.
    EXPECT_EQ(RunBatchCommand({"run", "--config", kLimited, "--report-dir", tmp.filePath("out")}), 3);
    EXPECT_EQ(reports().size(), 1);
}

TEST_F(BatchFixture, LevelAndCollisionAvoidanceChangeTheOutcomeLikeInTheWindow)
{
    const char* pots = "Data/OrvSim-3D Configurations/KitchenPotWeakArmsUser.OS3Dconfig";
    const QString out = tmp.filePath("out");
    // The pot user succeeds at the default level but fails at levels 2 and 0. The level option is
    // therefore applied, as in the window.
    EXPECT_EQ(RunBatchCommand({"run", "--config", pots, "--report-dir", out}), 0);
    EXPECT_EQ(RunBatchCommand({"run", "--config", pots, "--level", "2", "--report-dir", out}), 3);
    EXPECT_EQ(RunBatchCommand({"run", "--config", pots, "--level", "0", "--report-dir", out}), 3);
    EXPECT_EQ(RunBatchCommand({"run", "--config", "Data/OrvSim-3D Configurations/KitchenObstacleNormalUser.OS3Dconfig",
                               "--collision-avoidance", "--report-dir", out}),
              0);
    // After the run the static collision-avoidance parameter is left at 1.0. TearDown resets it
    // for the next test.
    EXPECT_EQ(SimKernelObject::m_params[SimKernelObject::eParamCollisionAvoidance], 1.0);
}

TEST_F(BatchFixture, SceneAndScenarioWithUserModelGiveTheSameOutcomeAsItsConfiguration)
{
    // The scene, scenario, avatar and user model given separately must give exit 3, the same
    // outcome as the limited-shoulder configuration that combines them.
    EXPECT_EQ(RunBatchCommand({"run", "--scene", "Data/SceneModels/Kitchen.xml", "--scenario",
                               "Data/TaskModels/ReachShelves.xml", "--avatar", "Data/Avatars/DefaultMan.xml", "--vum",
                               "Data/UserModels/LimitedShoulderUser.usi", "--report-dir", tmp.filePath("out")}),
              3);
}

// Loads and runs the normal-user configuration directly rather than through RunBatchCommand, so
// the result structure itself can be checked.
TEST_F(BatchFixture, OneLinePerTaskEndChildrenBeforeTheirSequence)
{
    BatchRunOptions o;
    std::string error;
    ASSERT_TRUE(o.Parse({"--config", kNormal, "--report-dir", tmp.filePath("out")}, error));
    CSimKernelLibrary::Instance()->Initialize(false);
    Simulation* sim = CSimKernelLibrary::Instance()->GetSimulation();
    ASSERT_TRUE(BatchRun::Load(sim, o, error)) << error;
    const BatchRunResult r = BatchRun::Run(sim, o);
    EXPECT_EQ(r.runState, TaskManager::eSucceeded);
    const char* const order[5] = {"LookAt 'LookAtShelves': Succeeded", "Reach 'ReachBottomShelf': Succeeded",
                                  "Reach 'ReachMiddleShelf': Succeeded", "Reach 'ReachTopShelf': Succeeded",
                                  "Sequence 'ReachShelves': Succeeded"};
    // One line per task end: four child tasks, then the enclosing sequence last, after its
    // children have ended.
    ASSERT_EQ(r.taskLines.size(), 5u);
    for (int i = 0; i < 5; ++i)
        EXPECT_NE(r.taskLines[static_cast<size_t>(i)].find(order[i]), std::string::npos) << r.taskLines[i];
    EXPECT_FALSE(r.feedback.empty());
    EXPECT_FALSE(r.reportPath.empty());
}

TEST_F(BatchFixture, UnwritableReportFolderIsNotASuccess)
{
    const QString file = tmp.filePath("plainfile");
    testsupport::writeFile(file.toStdString(), "x");
    // The report folder would have to be created under a plain file, which cannot succeed. The
    // command exits 1, distinct from 2 (bad input) and 3 (failed run).
    EXPECT_EQ(RunBatchCommand({"run", "--config", kNormal, "--report-dir", file + "/sub"}), 1);
}

// The oven kitchen run headless: each demo user stopped by the sense the
// user model weakens, in plain words, and the tasks counted per sense like a
// reach. The acuity a user "has" is the better eye's value of the user model
// file (the cataract user: 0.30 left, 0.40 right), read straight at the label.
struct OvenCase {
    // The user name fills in the Oven configuration file name and also names the instantiated
    // test.
    const char* user;
    // The overall run state compared with Run's result. A failed task does not always fail the
    // run.
    int runState;
    const char* failedLine;   // the line of the failed task ("" none)
    // The exact sentence BatchRunCountLine must produce for this user's task outcomes.
    const char* counts;
};

class SensoryDemo : public BatchFixture, public ::testing::WithParamInterface<OvenCase> {};

TEST_P(SensoryDemo, OutcomeFeedbackAndCounts)
{
    const OvenCase& c = GetParam();
    BatchRunOptions o;
    std::string error;
    const QString config = QString("Data/OrvSim-3D Configurations/Oven%1.OS3Dconfig").arg(c.user);
    ASSERT_TRUE(o.Parse({"--config", config, "--report-dir", tmp.filePath("out")}, error)) << error;
    CSimKernelLibrary::Instance()->Initialize(false);
    Simulation* sim = CSimKernelLibrary::Instance()->GetSimulation();
    ASSERT_TRUE(BatchRun::Load(sim, o, error)) << error;
    const BatchRunResult r = BatchRun::Run(sim, o);
    std::string all;
    for (const std::string& l : r.taskLines) all += l + "\n";
    SCOPED_TRACE(all + r.feedback);
    EXPECT_EQ(r.runState, c.runState);
    // Five tasks and the sequence around them, each end told once.
    EXPECT_EQ(r.taskLines.size(), 6u);
    EXPECT_NE(r.taskLines.back().find("Sequence 'UseOven': "), std::string::npos);
    int failedLines = 0;
    // Counts the lines that report a failure, recognised by the "': Failed - " marker.
    for (const std::string& l : r.taskLines) failedLines += l.find("': Failed - ") != std::string::npos ? 1 : 0;
    if (*c.failedLine) {
        EXPECT_NE(all.find(c.failedLine), std::string::npos);
        // The end text explains the failure with the same sentence.
        const std::string sentence = std::string(c.failedLine).substr(std::string(c.failedLine).find(" - ") + 3);
        EXPECT_NE(r.feedback.find(sentence), std::string::npos);
        EXPECT_EQ(failedLines, 1);
    } else {
        EXPECT_EQ(failedLines, 0);
        EXPECT_NE(r.feedback.find("5 of 5 tasks succeeded"), std::string::npos);
    }
    EXPECT_EQ(BatchRunCountLine(r.outcomes), c.counts);

    // The session report counts the same outcomes.
    ASSERT_FALSE(r.reportPath.empty());
    // Reloads the report written to disk. It holds five task outcomes, without the sequence, and
    // each carries feedback. Its failed count must match the expected failed line: one or none.
    SimulationReport report("loaded");
    ASSERT_TRUE(report.LoadFromXmlFile(r.reportPath));
    ASSERT_GE(report.GetNumUsers(), 1);
    const std::vector<TaskOutcome>& saved = report.GetUserStats(0)->GetTaskOutcomes();
    ASSERT_EQ(saved.size(), 5u);
    EXPECT_EQ(TaskOutcome::Count(saved, Task::eFailed), *c.failedLine ? 1 : 0);
    for (const TaskOutcome& t : saved) EXPECT_FALSE(t.feedback.empty()) << t.id;
}

// TaskManager states stored as int so they fit the OvenCase field and compare with runState.
const int kOk = TaskManager::eSucceeded, kFail = TaskManager::eFailed;
INSTANTIATE_TEST_SUITE_P(
    Users, SensoryDemo,
    ::testing::Values(
        OvenCase{"NormalUser", kOk, "", "Tasks: 5 succeeded, 0 failed (vision 4 of 4, hearing 1 of 1 succeeded)."},
        OvenCase{"CataractUser", kOk,
                 "Read 'ReadModeLabel': Failed - Cannot read 'Mode label' (3 mm text at 1.2 m): needs acuity 0.60, user has 0.40.",
                 "Tasks: 4 succeeded, 1 failed (vision 3 of 4, hearing 1 of 1 succeeded)."},
        OvenCase{"GlaucomaUser", kOk,
                 "Read 'ReadTimerLabel': Failed - Cannot read 'Timer label' (contrast 4.7 %): needs contrast 6.3 % for this user.",
                 "Tasks: 4 succeeded, 1 failed (vision 3 of 4, hearing 1 of 1 succeeded)."},
        // The beep is the last task and no rule skips it: the run fails.
        OvenCase{"PresbycusisUser", kFail,
                 "Hear 'HearTimer': Failed - Cannot hear 'Timer beep' (4 kHz, 53 dB SPL at the ear): threshold 61 dB SPL.",
                 "Tasks: 4 succeeded, 1 failed (vision 4 of 4, hearing 0 of 1 succeeded)."},
        OvenCase{"ProtanopeUser", kOk,
                 "Distinguish 'TellLights': Failed - Cannot tell 'Power LED' from 'Standby LED' apart (simulated colour difference 8.9, needs 10).",
                 "Tasks: 4 succeeded, 1 failed (vision 3 of 4, hearing 1 of 1 succeeded)."}),
    [](const ::testing::TestParamInfo<OvenCase>& i) { return std::string(i.param.user); });

TEST(BatchCounts, EverySenseThatHasTasksIsCounted)
{
    // With no outcomes the line has no "not run" part and no per-sense parentheses.
    const std::vector<TaskOutcome> none;
    EXPECT_EQ(BatchRunCountLine(none), "Tasks: 0 succeeded, 0 failed.");
    std::vector<TaskOutcome> o(4);
    o[0].sense = "motor";
    o[0].state = Task::eSucceeded;
    o[1].sense = "motor";
    o[1].state = Task::eFailed;
    o[2].sense = "hearing";
    o[2].state = Task::eFailed;
    o[3].sense = "vision";
    o[3].state = Task::eNotStarted;
    // Senses with no tasks are omitted. The order shown is motor, vision, hearing, not the input
    // order. A not-run task still counts in its sense's total, which gives vision 0 of 1 and a
    // separate "1 not run".
    EXPECT_EQ(BatchRunCountLine(o), "Tasks: 1 succeeded, 2 failed, 1 not run (motor 1 of 2, vision 0 of 1, hearing 0 of 1 succeeded).");
}

}  // namespace

namespace {

TEST_F(BatchFixture, GestureRunWritesTwoDeviationFilesPerGesture)
{
    EXPECT_EQ(RunBatchCommand({"run", "--config", "Data/OrvSim-3D Configurations/KitchenGesturesLimitedShoulder.OS3Dconfig",
                               "--report-dir", tmp.filePath("out")}),
              0);
    // Only the *.csv files, sorted by name. Each gesture gives one file per distance measure,
    // named user_gesture_measure.
    QStringList csv = QDir(tmp.filePath("out")).entryList({"*.csv"}, QDir::Files, QDir::Name);
    const QStringList want = {"LimitedShoulderUser_Circle_NearestPointDistance.csv",
                              "LimitedShoulderUser_Circle_SameTimeDistance.csv",
                              "LimitedShoulderUser_Swipe_NearestPointDistance.csv",
                              "LimitedShoulderUser_Swipe_SameTimeDistance.csv"};
    EXPECT_EQ(csv, want);
    // The swipe takes 1.2 s: a line at its start and one per 1/60 s step.
    QFile f(QDir(tmp.filePath("out")).filePath(want[3]));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // 1.2 s at one line per 1/60 s gives 72 steps. With the line at the start, that makes 73
    // newline-terminated lines.
    EXPECT_EQ(QString::fromUtf8(f.readAll()).count('\n'), 73);
}

}  // namespace
