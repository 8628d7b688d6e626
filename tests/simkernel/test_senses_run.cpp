// The oven scenario through the core, per demo user: which sense stops whom,
// and the sensory interfaces of a scene file.
#include "HumanModel.h"
#include "SceneModel.h"
#include "SimTestSupport.h"
#include "Simulation.h"
#include "TaskManager.h"
#include "UserCapabilities.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace {

std::string runOven(const std::string& user, Simulation& sim)
{
    if (!sim.LoadConfigurationFile3D(simtest::data("OrvSim-3D Configurations/Oven" + user + ".OS3Dconfig"))) return "load failed";
    TaskManager* tm = sim.GetTaskManager();
    tm->SetRunState(TaskManager::eRunning);
    for (int n = 0; n < 5000 && tm->GetRunState() == TaskManager::eRunning; ++n) {
        sim.Update();
        sim.RunStep(false);
    }
    return tm->GetCurrentFeedback();
}

struct OvenCase {
    const char* user;
    // Each task's state in order: ReadDisplay, ReadModeLabel, ReadTimerLabel, TellLights, HearTimer.
    int states[5];
    const char* feedbackPart;   // a sentence the feedback must hold ("" none)
};

class OvenScenario : public ::testing::TestWithParam<OvenCase> {};

TEST_P(OvenScenario, EachSenseDecidesItsTask)
{
    const OvenCase& c = GetParam();
    Simulation sim;
    const std::string feedback = runOven(c.user, sim);
    SCOPED_TRACE(feedback);
    const char* ids[5] = {"ReadDisplay", "ReadModeLabel", "ReadTimerLabel", "TellLights", "HearTimer"};
    for (int i = 0; i < 5; ++i) {
        const Task* t = sim.GetTaskManager()->GetTask(ids[i]);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->GetState(), c.states[i]) << ids[i];
    }
    if (*c.feedbackPart) {
        EXPECT_NE(feedback.find(c.feedbackPart), std::string::npos);
    }
}

const int S = Task::eSucceeded, F = Task::eFailed;
INSTANTIATE_TEST_SUITE_P(
    Users, OvenScenario,
    ::testing::Values(OvenCase{"NormalUser", {S, S, S, S, S}, "Scenario 'Use the oven' completed: 5 of 5 tasks succeeded"},
                      OvenCase{"GlaucomaUser", {S, S, F, S, S}, "Cannot read 'Timer label' (contrast 4.7 %): needs contrast 6.3 % for this user."},
                      OvenCase{"CataractUser", {S, F, S, S, S}, "Cannot read 'Mode label' (3 mm text at 1.2 m): needs acuity 0.60, user has 0.40."},
                      OvenCase{"PresbycusisUser", {S, S, S, S, F}, "Cannot hear 'Timer beep' (4 kHz, "},
                      OvenCase{"ProtanopeUser", {S, S, S, F, S}, "Cannot tell 'Power LED' from 'Standby LED' apart (simulated colour difference "}),
    [](const ::testing::TestParamInfo<OvenCase>& i) { return std::string(i.param.user); });

// Turning the gaze far to the side and down (the user placed beside the oven
// instead of in front of it), the head hardly tilts sideways: each eye's up
// axis stays near the vertical plane through its line of sight. It was 60
// degrees off when the neck's lateral flexion aimed the gaze; what is left
// (about 20 degrees here) comes from the neck's flexion followed by its rotation.
TEST(OvenScenarioPose, EyesLookAtThePanelWithoutRollingTheHead)
{
    Simulation sim;
    ASSERT_TRUE(sim.LoadConfigurationFile3D(simtest::data("OrvSim-3D Configurations/OvenCataractUser.OS3Dconfig")));
    std::string scenario;
    {
        QFile f(QString::fromStdString(simtest::data("TaskModels/UseOven.xml")));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        scenario = f.readAll().toStdString();
    }
    const size_t at = scenario.find("start=\"-0.8 -0.95 0\"");
    ASSERT_NE(at, std::string::npos);
    scenario.replace(at, std::string("start=\"-0.8 -0.95 0\"").size(), "start=\"0 0 0\"");
    QTemporaryDir dir;
    const std::string path = dir.path().toStdString() + "/BesideTheOven.xml";
    {
        QFile f(QString::fromStdString(path));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(scenario.c_str());
    }
    sim.SetScenarioFile(path);
    ASSERT_TRUE(sim.LoadScenarioFile());
    TaskManager* tm = sim.GetTaskManager();
    tm->SetRunState(TaskManager::eRunning);
    for (int n = 0; n < 5000 && tm->GetRunState() == TaskManager::eRunning; ++n) {
        sim.Update();
        sim.RunStep(false);
    }
    const HumanModel* human = sim.GetHumanModel();
    ASSERT_NE(human, nullptr);
    for (const char* name : {"LeftEye_joint", "RightEye_joint"}) {
        const int j = human->GetSkeleton().FindJoint(name);
        ASSERT_GE(j, 0);
        const SimMath::Mat3 r = human->GetJointRotation(j);
        const SimMath::Vec3 forward = r * SimMath::Vec3(0, 1, 0), up = r * SimMath::Vec3(0, 0, 1);
        // The panel lies left of and below the eyes: the gaze turned and lowered.
        EXPECT_LT(forward.x, -0.5) << name;
        EXPECT_LT(forward.z, -0.2) << name;
        // Roll: the angle of 'up' out of the plane spanned by the gaze and the world vertical.
        const SimMath::Vec3 side = forward.cross(SimMath::Vec3(0, 0, 1)).normalized();
        const double rollDeg = SimMath::ToDeg(std::asin(std::fabs(up.dot(side))));
        EXPECT_LT(rollDeg, 30.0) << name;
    }
}

}  // namespace

namespace {

const char* kSceneHead = "<SceneModel name='S'><Object name='Panel' position='0 1 1'>";
const char* kSceneTail = "</Object></SceneModel>";

struct InterfaceCase {
    const char* name;
    const char* attributes;
    bool loads;
};

class SensoryInterfaceFile : public ::testing::TestWithParam<InterfaceCase> {};

TEST_P(SensoryInterfaceFile, ReadsValidAndRefusesBadAttributes)
{
    const InterfaceCase& c = GetParam();
    SceneModel s;
    const std::string xml = std::string(kSceneHead) + "<Interface name='I' modality='vision' " + c.attributes + "/>" + kSceneTail;
    EXPECT_EQ(s.LoadXMLFromString(xml), c.loads);
    if (!c.loads) return;
    // What is written is read back the same.
    SceneModel back;
    ASSERT_TRUE(back.LoadXMLFromString(s.ToXmlString()));
    EXPECT_EQ(back.ToXmlString(), s.ToXmlString());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SensoryInterfaceFile,
    ::testing::Values(InterfaceCase{"PlainInterface", "", true},
                      InterfaceCase{"Label", "kind='label' text='12:30' letterHeight='4' color='0 1 0' background='0 0 0' position='0 0.9 1.1'", true},
                      InterfaceCase{"LabelWithContrast", "kind='label' letterHeight='4' contrast='0.3' color='0 0 0' background='1 1 1'", true},
                      InterfaceCase{"Indicator", "kind='indicator' color='1 0 0' size='5'", true},
                      InterfaceCase{"Sound", "kind='sound' frequency='4000' level='60' duration='0.5'", true},
                      InterfaceCase{"UnknownKind", "kind='smell'", false},
                      InterfaceCase{"LabelWithoutHeight", "kind='label' color='0 0 0' background='1 1 1'", false},
                      InterfaceCase{"ColourOutOfRange", "kind='indicator' color='1 0 2' size='5'", false},
                      InterfaceCase{"ColourOfTwoNumbers", "kind='indicator' color='1 0' size='5'", false},
                      InterfaceCase{"LevelNotANumber", "kind='sound' frequency='4000' level='loud'", false},
                      InterfaceCase{"LevelNaN", "kind='sound' frequency='4000' level='nan'", false},
                      InterfaceCase{"InaudibleFrequency", "kind='sound' frequency='50000' level='60'", false},
                      InterfaceCase{"NegativeSize", "kind='indicator' color='1 0 0' size='-5'", false},
                      InterfaceCase{"BadPosition", "kind='indicator' color='1 0 0' size='5' position='1 2'", false}),
    [](const ::testing::TestParamInfo<InterfaceCase>& i) { return std::string(i.param.name); });

TEST(SensoryScenario, TargetsMustBeSensoryInterfacesOfTheRightKind)
{
    SceneModel scene;
    ASSERT_TRUE(scene.LoadXMLFromString(
        std::string(kSceneHead) +
        "<Interface name='Beep' modality='hearing' kind='sound' frequency='1000' level='60'/>"
        "<Interface name='LED' modality='vision' kind='indicator' color='1 0 0' size='5'/>" + kSceneTail));
    struct {
        const char* task;
        bool loads, fits;
    } cases[] = {
        {"<Task id='H' type='Hear' target='Beep'/>", true, true},
        {"<Task id='R' type='Read' target='Beep'/>", true, false},          // a sound is no label
        {"<Task id='D' type='Distinguish' target='LED' other='Beep'/>", true, false},
        {"<Task id='D' type='Distinguish' target='LED'/>", false, false},    // nothing to tell it from
        {"<Task id='R' type='Read'/>", false, false},
        {"<Task id='H' type='Hear' target='Nothing'/>", true, false},
    };
    for (const auto& c : cases) {
        TaskManager tm;
        const bool loads = tm.LoadScenarioFromString(std::string("<Scenario name='x'>") + c.task + "</Scenario>");
        EXPECT_EQ(loads, c.loads) << c.task;
        if (loads) {
            EXPECT_EQ(tm.CheckAgainstScene(&scene), c.fits) << c.task;
        }
    }
}

TEST(SensoryScenario, SavedScenarioKeepsTheSensoryParameters)
{
    TaskManager tm;
    ASSERT_TRUE(tm.LoadScenarioFromString(
        "<Scenario name='x'><Task id='D' type='Distinguish' target='A' other='B' threshold='12'/></Scenario>"));
    TaskManager back;
    ASSERT_TRUE(back.LoadScenarioFromString(tm.ToXmlString()));
    ASSERT_NE(back.GetTask("D"), nullptr);
    EXPECT_EQ(back.GetTask("D")->GetType(), Task::eDistinguish);
    EXPECT_EQ(back.GetTask("D")->GetParam("other"), "B");
    EXPECT_EQ(back.GetTask("D")->GetParam("threshold"), "12");
}

}  // namespace
