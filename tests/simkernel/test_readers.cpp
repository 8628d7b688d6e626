// Every file the core reads is untrusted: bad input gives false and an error
// code, never a crash, and a failed load leaves the previous state in place.
#include "AvatarDescription.h"
#include "ExpPosture.h"
#include "HumanModel.h"
#include "SceneModel.h"
#include "SimTestSupport.h"
#include "Simulation.h"
#include "SimulationReport.h"
#include "TaskManager.h"
#include "TestSupport.h"
#include "UserCapabilities.h"
#include "WheelchairModel.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

namespace {

std::string slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// One reader from memory: true when the text was accepted.
struct Reader {
    const char* name;
    std::function<bool(const std::string&)> read;
    std::string valid;   // a document it must accept
};

std::vector<Reader> readers()
{
    return {
        {"avatar", [](const std::string& d) { AvatarDescription a; return a.LoadFromString(d, Cal3DModule::eMan); },
         slurp(simtest::man())},
        {"usermodel", [](const std::string& d) { UserCapabilities u; return u.LoadFromString(d); }, slurp(simtest::limitedUser())},
        {"scene", [](const std::string& d) { SceneModel s; return s.LoadXMLFromString(d); }, slurp(simtest::kitchen())},
        {"scenario", [](const std::string& d) { TaskManager t; return t.LoadScenarioFromString(d); },
         slurp(simtest::reachScenario())},
        {"report", [](const std::string& d) { SimulationReport r("x"); return r.LoadFromXmlString(d); },
         "<SimulationReport name='r'><User name='u' duration='1'><Joint name='j' stats='1 2 3 4 5 6 7'>0 1 2 3 4 5 6\n"
         "1 1 2 3 4 5 6</Joint></User></SimulationReport>"},
        {"wheelchair", [](const std::string& d) { WheelchairModel w; return w.LoadFromString(d); },
         "<Wheelchair name='w' width='0.6' length='1.0' seatHeight='0.5' wheelRadius='0.3'/>"},
        {"posture", [](const std::string& d) { ExpPosture p; return p.LoadFromString(d); },
         "RightShoulder_joint 90 10 0\nRightElbow_joint 45 0\n"},
    };
}

TEST(Readers, AcceptTheirValidDocument)
{
    for (const Reader& r : readers()) EXPECT_TRUE(r.read(r.valid)) << r.name;
}

TEST(Readers, RejectTruncatedDocumentsAtEveryTenthWithoutCrashing)
{
    for (const Reader& r : readers()) {
        for (int tenth = 0; tenth < 10; ++tenth) {
            const std::string cut = r.valid.substr(0, r.valid.size() * static_cast<size_t>(tenth) / 10);
            if (std::string(r.name) == "posture" && tenth >= 4) continue;  // a shorter posture is still a posture
            EXPECT_FALSE(r.read(cut)) << r.name << " cut at " << tenth * 10 << "%";
        }
    }
}

struct BadCase {
    const char* name;
    std::string text;
};

class BadXml : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadXml, EveryXmlReaderRejectsIt)
{
    for (const Reader& r : readers()) {
        if (std::string(r.name) == "posture") continue;
        SimKernelObject::SimLogError("none");
        EXPECT_FALSE(r.read(GetParam().text)) << r.name;
        EXPECT_NE(SimKernelObject::GetLastErrorCode(), "none") << r.name;
    }
}

std::string deep(int n)
{
    std::string s;
    for (int i = 0; i < n; ++i) s += "<a>";
    for (int i = 0; i < n; ++i) s += "</a>";
    return s;
}

INSTANTIATE_TEST_SUITE_P(
    Input, BadXml,
    ::testing::Values(BadCase{"empty", ""}, BadCase{"whitespace", "  \n\t "}, BadCase{"garbage", "\x01\x02garbage\xff\xfe"},
                      BadCase{"wrongRoot", "<Something/>"}, BadCase{"twoRoots", "<A/><B/>"},
                      BadCase{"mismatched", "<SceneModel><Object></SceneModel>"},
                      BadCase{"nested200000", deep(200000)},
                      BadCase{"entityBomb", "<!DOCTYPE r [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;\">]><r>&b;</r>"},
                      BadCase{"externalEntity", "<!DOCTYPE r [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><r>&x;</r>"},
                      BadCase{"nulAfterSpace", std::string("<r> \0 </r>", 10)},
                      BadCase{"latin1Declared", "<?xml version='1.0' encoding='ISO-8859-1'?><r>\xe9</r>"}),
    [](const ::testing::TestParamInfo<BadCase>& i) { return std::string(i.param.name); });

struct AttrCase {
    const char* name;
    const char* reader;
    std::string text;
};

class BadAttribute : public ::testing::TestWithParam<AttrCase> {};

TEST_P(BadAttribute, IsRejected)
{
    for (const Reader& r : readers())
        if (GetParam().reader == std::string(r.name)) {
            EXPECT_FALSE(r.read(GetParam().text));
        }
}

INSTANTIATE_TEST_SUITE_P(
    Input, BadAttribute,
    ::testing::Values(
        AttrCase{"avatarStatureAbc", "avatar", "<Avatar stature='abc'/>"},
        AttrCase{"avatarStatureNan", "avatar", "<Avatar stature='nan'/>"},
        AttrCase{"avatarStatureHuge", "avatar", "<Avatar stature='1e999'/>"},
        AttrCase{"avatarStatureSuffix", "avatar", "<Avatar stature='1.5xyz'/>"},
        AttrCase{"avatarMassEmpty", "avatar", "<Avatar mass=''/>"},
        AttrCase{"usiWithoutCapabilities", "usermodel", "<uiModel/>"},
        AttrCase{"sceneFloorInverted", "scene", "<SceneModel><Floor minX='1' minY='0' maxX='0' maxY='1'/></SceneModel>"},
        AttrCase{"sceneObjectNoPosition", "scene", "<SceneModel><Object name='a'/></SceneModel>"},
        AttrCase{"sceneObjectNanSize", "scene", "<SceneModel><Object name='a' position='0 0 0' size='nan 1 1'/></SceneModel>"},
        AttrCase{"sceneDuplicateNames", "scene",
                 "<SceneModel><Object name='a' position='0 0 0'/><Object name='a' position='1 0 0'/></SceneModel>"},
        AttrCase{"scenePointUnknownObject", "scene", "<SceneModel><PointOfInterest name='p' position='0 0 0' object='zz'/></SceneModel>"},
        AttrCase{"scenarioNoTasks", "scenario", "<Scenario/>"},
        AttrCase{"scenarioUnknownType", "scenario", "<Scenario><Task id='a' type='Fly'/></Scenario>"},
        AttrCase{"scenarioDuplicateIds", "scenario",
                 "<Scenario><Task id='a' type='Reach' target='x'/><Task id='a' type='Reach' target='x'/></Scenario>"},
        AttrCase{"scenarioReachWithoutTarget", "scenario", "<Scenario><Task id='a' type='Reach'/></Scenario>"},
        AttrCase{"scenarioBadTolerance", "scenario", "<Scenario><Task id='a' type='Reach' target='x' tolerance='-1'/></Scenario>"},
        AttrCase{"scenarioEmptySequence", "scenario", "<Scenario><Task id='a' type='Sequence'/></Scenario>"},
        AttrCase{"scenarioLockTrunkNotAFlag", "scenario", "<Scenario lockTrunk='yes'><Task id='a' type='Reach' target='x'/></Scenario>"},
        AttrCase{"taskLockTrunkNotAFlag", "scenario", "<Scenario><Task id='a' type='Reach' target='x' lockTrunk='2'/></Scenario>"},
        AttrCase{"scenarioRuleUnknownTask", "scenario",
                 "<Scenario><Task id='a' type='Reach' target='x'/><Rule task='b'/></Scenario>"},
        AttrCase{"scenarioRuleKind9", "scenario",
                 "<Scenario><Task id='a' type='Reach' target='x'/><Rule task='a'><Result kind='9'/></Rule></Scenario>"},
        AttrCase{"reportSixStats", "report", "<SimulationReport><User name='u'><Joint name='j' stats='1 2 3 4 5 6'/></User></SimulationReport>"},
        AttrCase{"reportPartialSample", "report",
                 "<SimulationReport><User name='u'><Joint name='j' stats='1 2 3 4 5 6 7'>1 2 3</Joint></User></SimulationReport>"},
        AttrCase{"reportInfSample", "report",
                 "<SimulationReport><User name='u'><Joint name='j' stats='1 2 3 4 5 6 7'>0 inf 2 3 4 5 6</Joint></User></SimulationReport>"},
        AttrCase{"wheelchairZeroWidth", "wheelchair", "<Wheelchair width='0'/>"},
        AttrCase{"postureEmpty", "posture", ""},
        AttrCase{"postureNoAngles", "posture", "RightElbow_joint\n"},
        AttrCase{"postureDecimalComma", "posture", "RightElbow_joint 1,5 0\n"},
        AttrCase{"postureHex", "posture", "RightElbow_joint 0x1p3 0\n"},
        AttrCase{"postureFourAngles", "posture", "RightShoulder_joint 1 2 3 4\n"},
        AttrCase{"postureNul", "posture", std::string("RightElbow_joint 1\0 2\n", 22)}),
    [](const ::testing::TestParamInfo<AttrCase>& i) { return std::string(i.param.name); });

TEST(Readers, FilesThatAreMissingOrFoldersFailCleanly)
{
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    const std::string missing = folder + "/missing.xml";
    for (const std::string& p : {folder, missing}) {
        Simulation sim;
        EXPECT_FALSE(sim.LoadConfigurationFile3D(p));
        EXPECT_FALSE(sim.SetHumanFile_AvatarXml(p, Cal3DModule::eMan));
        EXPECT_FALSE(sim.SetHumanFile_UserModelCurrent(p));
        EXPECT_FALSE(sim.LoadSceneModel(p));
        EXPECT_FALSE(sim.LoadWheelchairModel(p));
        sim.SetScenarioFile(p);
        EXPECT_FALSE(sim.LoadScenarioFile());
        SimulationReport r("r");
        EXPECT_FALSE(r.LoadFromXmlFile(p));
        EXPECT_FALSE(ExpPosture(p).IsValid());
    }
}

TEST(Readers, FailedSceneLoadKeepsThePreviousScene)
{
    QTemporaryDir dir;
    const std::string bad = dir.path().toStdString() + "/bad.xml";
    testsupport::writeFile(bad, "<SceneModel><Object/></SceneModel>");
    Simulation sim;
    ASSERT_TRUE(sim.LoadSceneModel(simtest::kitchen()));
    SceneModel* before = sim.GetSceneModel();
    EXPECT_FALSE(sim.LoadSceneModel(bad));
    EXPECT_EQ(sim.GetSceneModel(), before);
    EXPECT_EQ(before->GetSceneName(), "Kitchen");
}

TEST(Readers, ScenarioThatDoesNotFitTheSceneIsRefused)
{
    QTemporaryDir dir;
    const std::string sc = dir.path().toStdString() + "/sc.xml";
    testsupport::writeFile(sc, "<Scenario name='S'><Task id='a' type='Reach' target='Fridge'/></Scenario>");
    Simulation sim;
    ASSERT_TRUE(sim.LoadSceneModel(simtest::kitchen()));
    sim.SetScenarioFile(sc);
    EXPECT_FALSE(sim.LoadScenarioFile());
    EXPECT_EQ(sim.GetTaskManager(), nullptr);
    // A refused scenario leaves the one loaded before in place.
    sim.SetScenarioFile(simtest::reachScenario());
    ASSERT_TRUE(sim.LoadScenarioFile());
    TaskManager* before = sim.GetTaskManager();
    sim.SetScenarioFile(sc);
    EXPECT_FALSE(sim.LoadScenarioFile());
    EXPECT_EQ(sim.GetTaskManager(), before);
    // The demo scenario also names its scene: a scene of another name refuses it.
    const std::string other = dir.path().toStdString() + "/other.xml";
    testsupport::writeFile(other, "<SceneModel name='Garage'><PointOfInterest name='Top shelf' position='0 0 1'/>"
                                  "<PointOfInterest name='Middle shelf' position='0 0 1'/>"
                                  "<PointOfInterest name='Bottom shelf' position='0 0 1'/></SceneModel>");
    ASSERT_TRUE(sim.LoadSceneModel(other));
    sim.SetScenarioFile(simtest::reachScenario());
    EXPECT_FALSE(sim.LoadScenarioFile());
    // Without any scene a scenario with targets does not fit either.
    Simulation empty;
    empty.SetScenarioFile(simtest::reachScenario());
    EXPECT_FALSE(empty.LoadScenarioFile());
}

TEST(Readers, ConfigurationReportsAFailedEntryButLoadsTheOthers)
{
    QTemporaryDir dir;
    const std::string cfg = dir.path().toStdString() + "/c.OS3Dconfig";
    testsupport::writeFile(cfg, "<OrvSim3DConfiguration><Scene file='" + simtest::kitchen() +
                                    "'/><UserModel file='nowhere.usi'/></OrvSim3DConfiguration>");
    Simulation sim;
    EXPECT_FALSE(sim.LoadConfigurationFile3D(cfg));
    EXPECT_NE(sim.GetSceneModel(), nullptr);
    // Files named relative to the configuration's folder are found there.
    testsupport::writeFile(dir.path().toStdString() + "/a.xml", "<Avatar name='Tall' stature='1.95'/>");
    testsupport::writeFile(cfg, "<OrvSim3DConfiguration><Avatar file='a.xml'/></OrvSim3DConfiguration>");
    Simulation sim2;
    EXPECT_TRUE(sim2.LoadConfigurationFile3D(cfg));
    ASSERT_NE(sim2.GetHumanModel(), nullptr);
    EXPECT_DOUBLE_EQ(sim2.GetHumanModel()->GetSkeleton().GetStature(), 1.95);
}

// From memory: names resolve beside the path given (the configuration itself
// need not exist), and bad text fails before anything loads.
TEST(Readers, ConfigurationFromTextResolvesBesideItsPath)
{
    QTemporaryDir dir;
    testsupport::writeFile(dir.path().toStdString() + "/a.xml", "<Avatar name='Short' stature='1.52'/>");
    const std::string cfg = dir.path().toStdString() + "/never-written.OS3Dconfig";
    Simulation sim;
    EXPECT_TRUE(sim.LoadConfigurationFromString("<OrvSim3DConfiguration><Avatar file='a.xml'/></OrvSim3DConfiguration>",
                                                cfg));
    ASSERT_NE(sim.GetHumanModel(), nullptr);
    EXPECT_DOUBLE_EQ(sim.GetHumanModel()->GetSkeleton().GetStature(), 1.52);

    const char* bad[] = {"", "<OrvSim3DConfiguration>", "<Configuration><Avatar file='a.xml'/></Configuration>",
                         "\x89PNG garbage"};
    for (const char* text : bad) {
        Simulation other;
        EXPECT_FALSE(other.LoadConfigurationFromString(text, cfg)) << text;
        EXPECT_EQ(other.GetHumanModel(), nullptr) << text;
    }
    // The path version still names what it could not read.
    Simulation missing;
    EXPECT_FALSE(missing.LoadConfigurationFile3D(cfg));
}

TEST(Readers, WheelchairLoadsWithItsPartsAndMoves)
{
    QTemporaryDir dir;
    const std::string w = dir.path().toStdString() + "/w.xml";
    testsupport::writeFile(w, "<Wheelchair name='Manual' width='0.6'/>");
    Simulation sim;
    ASSERT_TRUE(sim.LoadWheelchairModel(w));
    WheelchairModel* chair = sim.GetWheelchairModel();
    ASSERT_NE(chair, nullptr);
    EXPECT_NE(chair->GetPart("LeftRearWheel"), nullptr);
    EXPECT_NE(chair->GetPart("RightRearWheel"), nullptr);
    EXPECT_TRUE(chair->Move("MoveForward"));
    EXPECT_NEAR(chair->GetPosAbs().y(), 0.05, 1e-12);
    EXPECT_FALSE(chair->Move("Jump"));
    EXPECT_EQ(sim.GetChild(sim.GetNumChildren() - 1)->GetClassType(), 27);
    sim.RemoveWheelchairModel();
    EXPECT_EQ(sim.GetWheelchairModel(), nullptr);
}

}  // namespace
