// Scenario runs to success and to failure, with the feedback a designer reads.
#include "CSimKernelLibrary.h"
#include "HumanModel.h"
#include "LimitInvariant.h"
#include "SceneModel.h"
#include "SimTestSupport.h"
#include "Simulation.h"
#include "TaskManager.h"
#include "TestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Runs the loaded scenario to its end; in every frame the body stays within
// its joint limits.
int runToEnd(Simulation& sim, int maxSteps = 3000)
{
    // Runs up to maxSteps frames, 3000 by default; the loop also stops once the run state leaves
    // eRunning.
    sim.GetTaskManager()->SetRunState(TaskManager::eRunning);
    int n = 0;
    bool reported = false;
    while (sim.GetTaskManager()->GetRunState() == TaskManager::eRunning && n < maxSteps) {
        // Each frame calls Update, then RunStep.
        sim.Update();
        sim.RunStep(false);
        ++n;
        // Only the first joint-limit breach is reported, so a breach that lasts many frames adds
        // one failure, not thousands.
        if (!sim.GetHumanModel() || reported) continue;
        const ::testing::AssertionResult held = simtest::withinJointLimits(*sim.GetHumanModel());
        if (!held) {
            ADD_FAILURE() << "frame " << n << ": " << held.message();
            reported = true;
        }
    }
    // The count includes the step that ended the run.
    return n;
}

bool loadKitchen(Simulation& sim, const std::string& user)
{
    // The && chain tries each step only after the previous one succeeded. The comma expression
    // calls SetScenarioFile for its effect and yields LoadScenarioFile's result.
    return sim.SetHumanFile_AvatarXml(simtest::man(), Cal3DModule::eMan) &&
           sim.SetHumanFile_UserModelCurrent(user) && sim.CreateHumanModel() && sim.LoadSceneModel(simtest::kitchen()) &&
           (sim.SetScenarioFile(simtest::reachScenario()), sim.LoadScenarioFile());
}

TEST(ReachScenario, NormalUserReachesEveryShelf)
{
    Simulation sim;
    ASSERT_TRUE(loadKitchen(sim, simtest::normalUser()));
    runToEnd(sim);
    TaskManager* tm = sim.GetTaskManager();
    EXPECT_EQ(tm->GetRunState(), TaskManager::eSucceeded) << tm->GetCurrentFeedback();
    for (const char* id : {"ReachShelves", "LookAtShelves", "ReachBottomShelf", "ReachMiddleShelf", "ReachTopShelf"})
        EXPECT_EQ(tm->GetTask(id)->GetState(), Task::eSucceeded) << id;
    // The summary counts four tasks, though five ids are checked above.
    EXPECT_NE(tm->GetCurrentFeedback().find("4 of 4 tasks succeeded"), std::string::npos) << tm->GetCurrentFeedback();
    EXPECT_TRUE(sim.GetHumanModel()->IsFree());
    // The hand ends within tolerance of the top shelf point.
    SimMath::Vec3 target;
    ASSERT_TRUE(sim.GetSceneModel()->FindTarget("Top shelf", target));
    // The hand must end within 0.03 m of the top shelf point.
    EXPECT_LT((sim.GetHumanModel()->GetHandPosition(true) - target).length(), 0.03);
}

TEST(ReachScenario, LimitedShoulderFailsAtTopShelfWithReason)
{
    Simulation sim;
    ASSERT_TRUE(loadKitchen(sim, simtest::limitedUser()));
    runToEnd(sim);
    TaskManager* tm = sim.GetTaskManager();
    EXPECT_EQ(tm->GetRunState(), TaskManager::eFailed);
    // The middle shelf point is 0.32 m ahead and 0.14 m below the shoulder,
    // well inside the arm's reach; the top shelf point is 0.66 m above it.
    EXPECT_EQ(tm->GetTask("ReachBottomShelf")->GetState(), Task::eSucceeded);
    EXPECT_EQ(tm->GetTask("ReachMiddleShelf")->GetState(), Task::eSucceeded);
    EXPECT_EQ(tm->GetTask("ReachTopShelf")->GetState(), Task::eFailed);
    EXPECT_EQ(tm->GetTask("ReachShelves")->GetState(), Task::eFailed);
    // rfind(prefix, 0) == 0 is a starts-with test; only a match at position 0 passes.
    EXPECT_EQ(tm->GetCurrentFeedback().rfind("Right hand cannot reach 'Top shelf': shoulder elevation in the ", 0), 0u)
        << tm->GetCurrentFeedback();
    // The arm stays below its 95 degrees of flexion.
    std::vector<double> a;
    sim.GetHumanModel()->GetCurrentConfiguration().GetJointAngles("RightShoulder_joint", a);
    // The hypot of the first two shoulder angles gives the elevation; for example, 60 and 70
    // degrees give 92.2, within the 95 allowed.
    EXPECT_LE(SimMath::ToDeg(std::hypot(a[0], a[1])), 95.0 + 1e-9);

    // Reset returns everything to the start; a second run ends the same way.
    sim.Reset();
    // After Reset the run state is idle, task states are cleared and the feedback is empty.
    EXPECT_EQ(tm->GetRunState(), TaskManager::eIdle);
    EXPECT_EQ(tm->GetTask("ReachTopShelf")->GetState(), Task::eNotStarted);
    EXPECT_TRUE(tm->GetCurrentFeedback().empty());
    // The second run uses the same loaded body, scene and scenario.
    runToEnd(sim);
    EXPECT_EQ(tm->GetRunState(), TaskManager::eFailed);
}

TEST(ReachScenario, ConfigurationFileLoadsEverything)
{
    Simulation sim;
    // One configuration file is enough to create the human, the scene and the task manager.
    ASSERT_TRUE(sim.LoadConfigurationFile3D(simtest::data("OrvSim-3D Configurations/KitchenNormalUser.OS3Dconfig")));
    ASSERT_NE(sim.GetHumanModel(), nullptr);
    ASSERT_NE(sim.GetSceneModel(), nullptr);
    ASSERT_NE(sim.GetTaskManager(), nullptr);
    EXPECT_EQ(sim.GetWheelchairModel(), nullptr);
    EXPECT_NE(sim.GetHumanModel()->GetFileName().find("NormalUser.usi"), std::string::npos);
    EXPECT_FALSE(sim.ContainsGaitTypeScenario());
}

// name becomes the test-name suffix, tasks goes inside Scenario, endState is compared with the
// final run state, and feedbackStart must begin the final feedback.
struct ScenarioCase {
    const char* name;
    const char* tasks;     // inside <Scenario>
    int endState;
    const char* feedbackStart;
};

class SmallScenario : public ::testing::TestWithParam<ScenarioCase> {};

TEST_P(SmallScenario, EndsAsExpected)
{
    QTemporaryDir dir;
    const std::string scene = dir.path().toStdString() + "/scene.xml";
    const std::string sc = dir.path().toStdString() + "/sc.xml";
    // The floor spans -1 to 1 in x and y. Near at (0.25, 0.4, 1.2) lies over it; Far at y = 3 and
    // Left at x = -2 lie beyond it.
    testsupport::writeFile(scene, "<SceneModel name='Room'><Floor minX='-1' minY='-1' maxX='1' maxY='1'/>"
                                  "<PointOfInterest name='Near' position='0.25 0.4 1.2'/>"
                                  "<PointOfInterest name='Far' position='0.25 3 1.2'/>"
                                  "<PointOfInterest name='Left' position='-2 0.5 1.6'/></SceneModel>");
    testsupport::writeFile(sc, std::string("<Scenario name='S'>") + GetParam().tasks + "</Scenario>");
    Simulation sim;
    // A default human is created without avatar or user files.
    ASSERT_TRUE(sim.CreateHumanModel());
    ASSERT_TRUE(sim.LoadSceneModel(scene));
    sim.SetScenarioFile(sc);
    ASSERT_TRUE(sim.LoadScenarioFile());
    runToEnd(sim);
    EXPECT_EQ(sim.GetTaskManager()->GetRunState(), GetParam().endState);
    // An empty feedbackStart matches any feedback, so that case checks only the end state.
    EXPECT_EQ(sim.GetTaskManager()->GetCurrentFeedback().rfind(GetParam().feedbackStart, 0), 0u)
        << sim.GetTaskManager()->GetCurrentFeedback();
}

// Gait to Near covers sqrt(0.25² + 0.4²) ≈ 0.472 m. PostureBeyondLimit asks 200 degrees where 180
// is allowed. In RuleRestartThenFail the feedback holds the time-limit sentence twice, once per
// run of A. In RuleMessageAndSkip, RuleGotoSkipsAhead and RuleSucceedOnFailure, the run succeeds
// while the feedback still begins with the failure of A. The lambda names each instance after its
// case.
INSTANTIATE_TEST_SUITE_P(
    Tasks, SmallScenario,
    ::testing::Values(
        ScenarioCase{"ReachNear", "<Task id='A' type='Reach' target='Near'/>", 2, "Scenario 'S' completed: 1 of 1"},
        ScenarioCase{"ReachTooFar", "<Task id='A' type='Reach' target='Far'/>", 3, "Right hand cannot reach 'Far':"},
        ScenarioCase{"TimeLimit", "<Task id='A' type='Reach' target='Near' timeLimit='0.05'/>", 3,
                     "Right hand did not reach 'Near' within the time limit of 0.05 seconds."},
        ScenarioCase{"LookLeft", "<Task id='A' type='LookAt' target='Left'/>", 2, "Scenario 'S' completed"},
        ScenarioCase{"PostureHeld", "<Task id='P' type='HoldPosture' hold='0.5'><Joint name='RightElbow_joint' angles='60 0'/></Task>",
                     2, "Scenario 'S' completed"},
        ScenarioCase{"PostureBeyondLimit", "<Task id='P' type='HoldPosture'><Joint name='RightShoulder_joint' angles='200 0 0'/></Task>",
                     3, "Posture 'P' needs right shoulder elevation in the flexion plane of 200 degrees: limited to 180 degrees."},
        // hip flexion 100 and abduction 40 are each in range (120, 45); together an
        // elevation of 107.7 degrees in the plane 68.2 degrees forward of the frontal
        // plane, where the ellipse through 120 and 45 allows 88.4
        ScenarioCase{"PostureBeyondTheCone", "<Task id='P' type='HoldPosture'><Joint name='RightUpperLeg_joint' angles='100 40 0'/></Task>",
                     3, "Posture 'P' needs right hip elevation in the plane 68 degrees forward of the frontal plane of 108 degrees: limited to 88 degrees."},
        ScenarioCase{"RuleMessageAndSkip",
                     "<Task id='A' type='Reach' target='Far'/><Task id='B' type='Reach' target='Near'/>"
                     "<Rule task='A' on='failed'><Result kind='4' value='Use the step stool.'/><Result kind='5'/></Rule>",
                     2, "Right hand cannot reach 'Far':"},
        ScenarioCase{"RuleGotoSkipsAhead",
                     "<Task id='A' type='Reach' target='Far'/><Task id='B' type='Reach' target='Far'/>"
                     "<Task id='C' type='Reach' target='Near'/><Rule task='A' on='failed'><Result kind='3' value='C'/></Rule>",
                     2, "Right hand cannot reach 'Far':"},
        ScenarioCase{"RuleRestartThenFail",
                     "<Task id='A' type='Reach' target='Far' timeLimit='0.2'/><Rule task='A' on='failed'><Result kind='6'/></Rule>",
                     3, "Right hand did not reach 'Far' within the time limit of 0.2 seconds.\nRight hand did not reach"},
        ScenarioCase{"RuleSucceedOnFailure",
                     "<Task id='A' type='Reach' target='Far'/><Task id='B' type='Reach' target='Far'/>"
                     "<Rule task='A' on='failed'><Result kind='1'/></Rule>",
                     2, "Right hand cannot reach 'Far':"},
        ScenarioCase{"PostureTimeLimit",
                     "<Task id='P' type='HoldPosture' timeLimit='0.1'><Joint name='RightElbow_joint' angles='120 0'/></Task>", 3,
                     "Posture 'P' was not held within the time limit of 0.1 seconds."},
        ScenarioCase{"PostureWrongAngleCount",
                     "<Task id='P' type='HoldPosture'><Joint name='RightElbow_joint' angles='120'/></Task>", 3,
                     "Posture 'P' names the joint \"RightElbow_joint\" with a number of angles the body does not have."},
        // Gait: Near lies 0.47 m away on the floor (one step); Far is off the floor.
        ScenarioCase{"GaitToNear", "<Task id='G' type='Gait' target='Near'/>", 2, "Scenario 'S' completed: 1 of 1"},
        ScenarioCase{"GaitOffTheFloor", "<Task id='G' type='Gait' target='Far'/>", 3,
                     "The user cannot walk to 'Far': the target is off the floor.\n"},
        ScenarioCase{"RuleFailOnSuccess",
                     "<Task id='A' type='Reach' target='Near'/><Rule task='A' on='succeeded'><Result kind='2'/></Rule>", 3, ""}),
    [](const ::testing::TestParamInfo<ScenarioCase>& i) { return std::string(i.param.name); });

TEST(LookAt, GazeEndsOnTheTargetAndBothEyesAgree)
{
    Simulation sim;
    ASSERT_TRUE(loadKitchen(sim, simtest::normalUser()));
    sim.GetTaskManager()->SetRunState(TaskManager::eRunning);
    int n = 0;
    while (sim.GetTaskManager()->GetTask("LookAtShelves")->GetState() != Task::eSucceeded && n++ < 600) sim.RunStep(false);
    ASSERT_EQ(sim.GetTaskManager()->GetTask("LookAtShelves")->GetState(), Task::eSucceeded);
    SimMath::Vec3 target;
    ASSERT_TRUE(sim.GetSceneModel()->FindTarget("Middle shelf", target));
    const HumanModel* h = sim.GetHumanModel();
    // The unit direction from eye 1 to the middle shelf point.
    const SimMath::Vec3 want = (target - h->GetEyePosition(1)).normalized();
    // cos(3°) ≈ 0.99863, so the gaze of eye 1 is within 3 degrees of the target.
    EXPECT_GT(want.dot(h->GetGazeDirection(1)), std::cos(SimMath::ToRad(3.0)));
    // Both gaze directions are parallel to within 1e-9.
    EXPECT_NEAR(h->GetGazeDirection(0).dot(h->GetGazeDirection(1)), 1.0, 1e-9);
}

TEST(Placement, ScenarioStartAndHeadingPlaceTheUserAtReset)
{
    QTemporaryDir dir;
    const std::string sc = dir.path().toStdString() + "/sc.xml";
    // start sets the base at (1, 0.5, 0); heading turns the body by 90 degrees.
    testsupport::writeFile(sc, "<Scenario name='S' start='1 0.5 0' heading='90'><Task id='A' type='HoldPosture'>"
                               "<Joint name='RightElbow_joint' angles='10 0'/></Task></Scenario>");
    Simulation sim;
    ASSERT_TRUE(sim.CreateHumanModel());
    sim.SetScenarioFile(sc);
    // Loading the scenario places the user; no scene is loaded.
    ASSERT_TRUE(sim.LoadScenarioFile());
    // Heading 90 degrees turns the body's x to world y: the right hand, 0.22575 m
    // to the right of the base at the neutral posture, lies 0.22575 m along +y.
    const SimMath::Vec3 hand = sim.GetHumanModel()->GetHandPosition(true);
    EXPECT_NEAR(hand.x, 1.0, 1e-9);
    EXPECT_NEAR(hand.y, 0.5 + 0.22575, 1e-9);
    // The hand height at the neutral posture, which the heading does not change.
    EXPECT_NEAR(hand.z, 0.756, 1e-9);
}

TEST(Library, InstanceInitialisesOnceAndRunStepWithoutScenarioIsHarmless)
{
    // Instance returns the single library object.
    CSimKernelLibrary* lib = CSimKernelLibrary::Instance();
    // Initialize returns 1 both times and keeps the same Simulation.
    EXPECT_EQ(lib->Initialize(false), 1);
    Simulation* sim = lib->GetSimulation();
    ASSERT_NE(sim, nullptr);
    EXPECT_EQ(lib->Initialize(false), 1);
    EXPECT_EQ(lib->GetSimulation(), sim);
    // Update, RunStep and Reset run with no human, scene or scenario loaded.
    sim->Update();
    sim->RunStep(false);
    sim->Reset();
    EXPECT_NE(sim->GetOsgRepresentation(), nullptr);
    // After Shutdown, GetSimulation returns null.
    lib->Shutdown();
    EXPECT_EQ(lib->GetSimulation(), nullptr);
}

TEST(Library, SettingsAndParamString)
{
    // Level 7 reads back as 2; the level is static, so it is set back to 1 for other tests.
    SimKernelObject::SetSimulationLevel(7);
    EXPECT_EQ(SimKernelObject::GetSimulationLevel(), 2);
    SimKernelObject::SetSimulationLevel(1);
    // The params array is static; collision avoidance is set back to 0 once the string is checked.
    SimKernelObject::m_params[SimKernelObject::eParamCollisionAvoidance] = 1.0;
    EXPECT_NE(SimKernelObject::GetParamsString().find("collision avoidance on"), std::string::npos);
    SimKernelObject::m_params[SimKernelObject::eParamCollisionAvoidance] = 0.0;
    int calls = 0;
    // The callback receives the context pointer and counts its calls.
    SimKernelObject::SetRenderCallback([](void* c) { ++*static_cast<int*>(c); }, &calls);
    SimKernelObject::RequestRender();
    // After the callback is cleared with nullptr, RequestRender calls nothing, so the count stays
    // 1.
    SimKernelObject::SetRenderCallback(nullptr, nullptr);
    SimKernelObject::RequestRender();
    EXPECT_EQ(calls, 1);
}

}  // namespace
