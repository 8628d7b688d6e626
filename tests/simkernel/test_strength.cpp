// Strength at the dynamic level, the Lift task and the compare level: torque
// arithmetic against hand-computed lever arms, capabilities read from user
// models, and the demo kitchen's pots changing outcome with the level.
#include "CSimKernelLibrary.h"
#include "HumanModel.h"
#include "SimKernelObject.h"
#include "SimTestSupport.h"
#include "Simulation.h"
#include "StrengthModel.h"
#include "Task.h"
#include "TaskManager.h"
#include "UserCapabilities.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using SimMath::Vec3;

// Restores the process-wide level and stall window whatever a test set.
class LevelGuard : public ::testing::Test {
protected:
    // Runs after every test that uses this fixture: the level goes back to 1 and the stall window
    // goes back to the value captured in 'stall', so a later test sees neither change.
    void TearDown() override
    {
        SimKernelObject::SetSimulationLevel(1);
        SimKernelObject::m_params[SimKernelObject::eParamStallSteps] = stall;
    }
    // gtest builds a new fixture object for each test before the test body runs, so this
    // initialiser holds the stall window that was in force before the test changed it.
    double stall = SimKernelObject::m_params[SimKernelObject::eParamStallSteps];
};

// Puts the task manager in the running state and steps the simulation until the state leaves
// eRunning, for at most 5000 steps. The state comes back as an int so it can be compared with
// LevelCase::state. A run still going after 5000 steps returns eRunning, which matches no expected
// outcome, so a run that never ends fails instead of hanging.
int runToEnd(Simulation& sim)
{
    sim.GetTaskManager()->SetRunState(TaskManager::eRunning);
    int n = 0;
    while (sim.GetTaskManager()->GetRunState() == TaskManager::eRunning && n++ < 5000) sim.RunStep(false);
    return sim.GetTaskManager()->GetRunState();
}

bool loadConfig(Simulation& sim, const char* name)
{
    // Configurations are looked up under the shared test data folder through simtest::data.
    return sim.LoadConfigurationFile3D(simtest::data(std::string("OrvSim-3D Configurations/") + name));
}

// Only joints that the user document gives a value for are checked. Here that means shoulder 12
// and elbow 10 on both sides, and nothing for wrist, hip or knee. Without a document, normative
// values fill every joint.
TEST(Strength, CapabilitiesComeFromTheDocumentOnly)
{
    UserCapabilities weak;
    ASSERT_TRUE(weak.LoadFromFile(simtest::data("UserModels/WeakArmsUser.usi")));
    const StrengthModel m = StrengthModel::FromUser(&weak);
    for (bool right : {false, true}) {
        EXPECT_DOUBLE_EQ(m.GetCapability(StrengthModel::eShoulder, right), 12.0);
        EXPECT_DOUBLE_EQ(m.GetCapability(StrengthModel::eElbow, right), 10.0);
        EXPECT_FALSE(m.HasCapability(StrengthModel::eWrist, right));
        EXPECT_FALSE(m.HasCapability(StrengthModel::eHip, right));
        EXPECT_FALSE(m.HasCapability(StrengthModel::eKnee, right));
    }
    // "-1" in the document is "not given": nothing to check.
    UserCapabilities normal;
    ASSERT_TRUE(normal.LoadFromFile(simtest::normalUser()));
    const StrengthModel none = StrengthModel::FromUser(&normal);
    // Only the right side is probed here; a joint left unchecked reports false from HasCapability.
    for (int j = 0; j < StrengthModel::eJointCount; ++j) EXPECT_FALSE(none.HasCapability(j, true)) << j;
    // No document: a normal adult, every joint checked.
    const StrengthModel normative = StrengthModel::FromUser(nullptr);
    // The null user yields a positive capability on every joint; only the left side is read here.
    for (int j = 0; j < StrengthModel::eJointCount; ++j) EXPECT_GT(normative.GetCapability(j, false), 0.0) << j;
}

// Subtracting the zero-load torque from the 2 kg torque cancels the segments' own weight and
// leaves the load term alone. For example, a 0.3 m horizontal lever gives 2 * 9.81 * 0.3 = 5.886 N
// m.
TEST(Strength, LoadTermIsMassTimesGravityTimesHorizontalLever)
{
    HumanModel human(nullptr, nullptr);
    // Raise the right arm forward so the hand is well in front of the shoulder.
    DataConfiguration cfg = human.GetNeutralConfiguration();
    std::vector<double> a;
    ASSERT_TRUE(cfg.GetJointAngles("RightShoulder_joint", a));
    // The first shoulder angle raises the arm forward; angles are stored in radians, hence ToRad.
    a[0] = SimMath::ToRad(80.0);
    cfg.SetJointAngles("RightShoulder_joint", a);
    human.ApplyConfiguration(cfg);
    const HumanSkeleton& skel = human.GetSkeleton();
    const int shoulder = skel.FindJoint("RightShoulder_joint");
    const int hand = skel.FindJoint("RightHand_joint");
    const Vec3 p = human.GetJointPosition(shoulder), h = human.GetHandPosition(true);
    // Only x and y enter the lever because gravity acts along z: a vertical offset adds no torque.
    const double lever = std::hypot(h.x - p.x, h.y - p.y);
    // Requires a clear lever so that the load term is large against the 1e-9 tolerance below.
    ASSERT_GT(lever, 0.2);
    const double kg = 2.0;
    const Vec3 with = StrengthModel::DistalGravityTorque(human, shoulder, hand, kg, h);
    const Vec3 without = StrengthModel::DistalGravityTorque(human, shoulder, hand, 0.0, h);
    EXPECT_NEAR((with - without).length(), kg * 9.81 * lever, 1e-9);
    // Gravity has no vertical torque.
    EXPECT_NEAR(with.z, 0.0, 1e-9);
    // A load in the other hand does not weigh on this shoulder.
    const int leftHand = skel.FindJoint("LeftHand_joint");
    // The left hand is not a joint distal to the right shoulder, so its load leaves the torque
    // exactly as it is with no load.
    const Vec3 other = StrengthModel::DistalGravityTorque(human, shoulder, leftHand, kg, human.GetHandPosition(false));
    EXPECT_NEAR((other - without).length(), 0.0, 1e-12);
}

TEST(Strength, HangingArmNeedsAlmostNothing)
{
    // Arm straight down: every segment and the load hang under the shoulder.
    HumanModel human(nullptr, nullptr);
    // In the neutral pose the arm hangs, and the right shoulder is asked to hold a 5 kg load.
    const double needed = StrengthModel::NeededTorque(human, StrengthModel::eShoulder, true, true, 5.0);
    const Vec3 p = human.GetJointPosition("RightShoulder_joint"), h = human.GetHandPosition(true);
    // The bound is the load's own horizontal-lever torque plus a 1 N m margin. A hanging arm has
    // almost no lever, so the needed torque stays small.
    EXPECT_LT(needed, 5.0 * 9.81 * std::hypot(h.x - p.x, h.y - p.y) + 1.0);
}

// One demo run: 'name' becomes the test-name suffix, 'level' is set before running, 'state' is
// compared with runToEnd's int result, and 'feedback' must occur as a substring.
struct LevelCase {
    const char* name;
    const char* config;
    int level;
    int state;
    const char* feedback;   // expected to appear in the feedback
};

// Taking LevelGuard as the base restores level and stall window after each parameter case.
class LevelOutcome : public LevelGuard, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(LevelOutcome, OnTheDemoKitchen)
{
    Simulation sim;
    ASSERT_TRUE(loadConfig(sim, GetParam().config));
    // The level is set after the configuration loads and before the run starts.
    SimKernelObject::SetSimulationLevel(GetParam().level);
    // The feedback is streamed so a wrong outcome shows the run's own explanation.
    EXPECT_EQ(runToEnd(sim), GetParam().state) << sim.GetTaskManager()->GetCurrentFeedback();
    EXPECT_NE(sim.GetTaskManager()->GetCurrentFeedback().find(GetParam().feedback), std::string::npos)
        << sim.GetTaskManager()->GetCurrentFeedback();
}

// The same weak-arms kitchen succeeds at level 1 and fails at level 2, so strength only counts at
// 2. State 2 pairs with success feedback and 3 with failure. Several cases share a configuration
// and check different pieces of one feedback text. The '12 N m available' matches the shoulder
// capability read from WeakArmsUser in the first test. Level 0 reports a normal-user run beside
// this user's run.
INSTANTIATE_TEST_SUITE_P(
    Demo, LevelOutcome,
    ::testing::Values(
        LevelCase{"WeakArmsKinematic", "KitchenPotWeakArmsUser.OS3Dconfig", 1, 2, "2 of 2 tasks succeeded"},
        LevelCase{"WeakArmsDynamic", "KitchenPotWeakArmsUser.OS3Dconfig", 2, 3,
                  "Right arm cannot lift 'Heavy pot' (2.5 kg): shoulder flexion torque "},
        LevelCase{"WeakArmsDynamicAvailable", "KitchenPotWeakArmsUser.OS3Dconfig", 2, 3, ", 12 N m available.\n"},
        LevelCase{"NormalDynamic", "KitchenPotNormalUser.OS3Dconfig", 2, 2, "2 of 2 tasks succeeded"},
        LevelCase{"WeakArmsCompare", "KitchenPotWeakArmsUser.OS3Dconfig", 0, 3,
                  "Normal user: succeeded in 3.6 s. This user: failed at 'LiftHeavyPot' (shoulder flexion torque "},
        LevelCase{"WeakArmsCompareDifference", "KitchenPotWeakArmsUser.OS3Dconfig", 0, 3,
                  "First difference: 'LiftHeavyPot' Succeeded for the normal user, Failed for this user."},
        LevelCase{"LimitedShoulderCompare", "KitchenLimitedShoulder.OS3Dconfig", 0, 3,
                  "This user: failed at 'ReachTopShelf' (shoulder elevation"},
        LevelCase{"NormalCompare", "KitchenPotNormalUser.OS3Dconfig", 0, 2,
                  "Normal user: succeeded in 3.6 s. This user: succeeded in 3.6 s.\n"}),
    [](const ::testing::TestParamInfo<LevelCase>& info) { return std::string(info.param.name); });

// At level 2 this configuration fails with the default window (the WeakArmsDynamic case). Raising
// eParamStallSteps to 200 lets the short overload pass, and LevelGuard puts the old window back
// afterwards.
TEST_F(LevelGuard, OverloadShorterThanTheStallWindowIsBorne)
{
    Simulation sim;
    ASSERT_TRUE(loadConfig(sim, "KitchenPotWeakArmsUser.OS3Dconfig"));
    SimKernelObject::SetSimulationLevel(2);
    // The heavy pot is held for one second: a window longer than that lets it pass.
    SimKernelObject::m_params[SimKernelObject::eParamStallSteps] = 200;
    EXPECT_EQ(runToEnd(sim), TaskManager::eSucceeded) << sim.GetTaskManager()->GetCurrentFeedback();
}

TEST(Compare, BothSucceededHasNoDifference)
{
    // Fills both outcomes by hand so CompareFeedback is tested without running a simulation.
    Simulation::ReferenceOutcome a, b;
    a.valid = b.valid = true;
    a.runState = b.runState = TaskManager::eSucceeded;
    a.time = 3.24;
    b.time = 4.0;
    a.taskStates = b.taskStates = {{"A", Task::eSucceeded}};
    // Times print with one decimal: 3.24 becomes 3.2 and 4.0 stays 4.0. With equal task states no
    // 'First difference' sentence is appended.
    EXPECT_EQ(Simulation::CompareFeedback(a, b), "Normal user: succeeded in 3.2 s. This user: succeeded in 4.0 s.\n");
}

struct BadTask {
    const char* name;
    const char* task;
};

class LoadAttributes : public ::testing::TestWithParam<BadTask> {};

// Any bad attribute refuses the whole scenario, and no task is kept from a partial load.
TEST_P(LoadAttributes, AreRefused)
{
    TaskManager tm;
    EXPECT_FALSE(tm.LoadScenarioFromString(std::string("<Scenario name='S'>") + GetParam().task + "</Scenario>"));
    EXPECT_EQ(tm.GetNumTasks(), 0);
}

// Loads must be finite numbers that are non-negative and not huge; height must be non-zero and
// belongs to Lift only; load is refused on LookAt. Lift needs a target, and 'both' is not an
// accepted hand.
INSTANTIATE_TEST_SUITE_P(
    Scenario, LoadAttributes,
    ::testing::Values(BadTask{"NegativeLoad", "<Task id='A' type='Lift' target='P' load='-1'/>"},
                      BadTask{"TextLoad", "<Task id='A' type='Reach' target='P' load='heavy'/>"},
                      BadTask{"NanLoad", "<Task id='A' type='Reach' target='P' load='nan'/>"},
                      BadTask{"HugeLoad", "<Task id='A' type='Lift' target='P' load='1e9'/>"},
                      BadTask{"LoadOnLookAt", "<Task id='A' type='LookAt' target='P' load='1'/>"},
                      BadTask{"HeightOnReach", "<Task id='A' type='Reach' target='P' height='0.2'/>"},
                      BadTask{"ZeroHeight", "<Task id='A' type='Lift' target='P' height='0'/>"},
                      BadTask{"LiftWithoutTarget", "<Task id='A' type='Lift' load='1'/>"},
                      BadTask{"LiftWithBadHand", "<Task id='A' type='Lift' target='P' hand='both'/>"}),
    [](const ::testing::TestParamInfo<BadTask>& info) { return std::string(info.param.name); });

// Writes the scenario out with ToXmlString and parses it into a fresh manager, so load and height
// must survive serialisation. The 0 fallback of GetParamDouble would make a lost parameter fail
// the check.
TEST(LiftTask, RoundTripKeepsLoadAndHeight)
{
    TaskManager tm;
    ASSERT_TRUE(tm.LoadScenarioFromString(
        "<Scenario name='S'><Task id='A' type='Lift' target='P' load='2.5' height='0.3'/></Scenario>"));
    TaskManager back;
    ASSERT_TRUE(back.LoadScenarioFromString(tm.ToXmlString()));
    const Task* t = back.GetTask("A");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->GetType(), Task::eLift);
    EXPECT_DOUBLE_EQ(t->GetParamDouble("load", 0), 2.5);
    EXPECT_DOUBLE_EQ(t->GetParamDouble("height", 0), 0.3);
}

}  // namespace
