// The headless runner: the command table, argument checks, exit statuses and
// the report it leaves, on the demo kitchen without any display.
#include "ViewerTestSupport.h"

#include "BatchCommand.h"
#include "BatchRun.h"

#include "CSimKernelLibrary.h"
#include "SimKernelObject.h"
#include "Simulation.h"
#include "TaskManager.h"

#include "TestSupport.h"

#include <QDir>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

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
    QStringList reports() const { return QDir(tmp.filePath("out")).entryList(QDir::Files); }
    QTemporaryDir tmp;
};

struct ArgCase {
    const char* name;
    QStringList args;
    int status;
};

class BatchArguments : public BatchFixture, public ::testing::WithParamInterface<ArgCase> {};

TEST_P(BatchArguments, ExitStatus)
{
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
    ASSERT_TRUE(o.Parse({"--scene", bad, "--scenario", "Data/TaskModels/ReachShelves.xml"}, error)) << error;
    CSimKernelLibrary::Instance()->Initialize(false);
    EXPECT_FALSE(BatchRun::Load(CSimKernelLibrary::Instance()->GetSimulation(), o, error));
    EXPECT_NE(error.find(bad.toStdString()), std::string::npos) << error;
    EXPECT_EQ(RunBatchCommand({"run", "--scene", bad, "--scenario", "Data/TaskModels/ReachShelves.xml"}), 2);
}

TEST_F(BatchFixture, ScenarioWhoseTargetsTheSceneLacksIsABadFile)
{
    const QString scene = tmp.filePath("Empty.xml");
    testsupport::writeFile(scene.toStdString(), "<SceneModel name=\"Kitchen\"/>\n");
    EXPECT_EQ(RunBatchCommand({"run", "--scene", scene, "--scenario", "Data/TaskModels/ReachShelves.xml"}), 2);
}

TEST_F(BatchFixture, SucceededRunExitsZeroAndWritesTheReport)
{
    EXPECT_EQ(RunBatchCommand({"run", "--config", kNormal, "--report-dir", tmp.filePath("out")}), 0);
    const QStringList files = reports();
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(files[0].endsWith(" - Data_SceneModels_Kitchen + NormalUser.xml")) << files[0].toStdString();
}

TEST_F(BatchFixture, FailedRunExitsThree)
{
    EXPECT_EQ(RunBatchCommand({"run", "--config", kLimited, "--report-dir", tmp.filePath("out")}), 3);
    EXPECT_EQ(reports().size(), 1);
}

TEST_F(BatchFixture, LevelAndCollisionAvoidanceChangeTheOutcomeLikeInTheWindow)
{
    const char* pots = "Data/OrvSim-3D Configurations/KitchenPotWeakArmsUser.OS3Dconfig";
    const QString out = tmp.filePath("out");
    EXPECT_EQ(RunBatchCommand({"run", "--config", pots, "--report-dir", out}), 0);
    EXPECT_EQ(RunBatchCommand({"run", "--config", pots, "--level", "2", "--report-dir", out}), 3);
    EXPECT_EQ(RunBatchCommand({"run", "--config", pots, "--level", "0", "--report-dir", out}), 3);
    EXPECT_EQ(RunBatchCommand({"run", "--config", "Data/OrvSim-3D Configurations/KitchenObstacleNormalUser.OS3Dconfig",
                               "--collision-avoidance", "--report-dir", out}),
              0);
    EXPECT_EQ(SimKernelObject::m_params[SimKernelObject::eParamCollisionAvoidance], 1.0);
}

TEST_F(BatchFixture, SceneAndScenarioWithUserModelGiveTheSameOutcomeAsItsConfiguration)
{
    EXPECT_EQ(RunBatchCommand({"run", "--scene", "Data/SceneModels/Kitchen.xml", "--scenario",
                               "Data/TaskModels/ReachShelves.xml", "--avatar", "Data/Avatars/DefaultMan.xml", "--vum",
                               "Data/UserModels/LimitedShoulderUser.usi", "--report-dir", tmp.filePath("out")}),
              3);
}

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
    EXPECT_EQ(RunBatchCommand({"run", "--config", kNormal, "--report-dir", file + "/sub"}), 1);
}

}  // namespace
