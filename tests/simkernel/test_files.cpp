// Loading each file kind and the scene / scenario round trips.
#include "ExpPosture.h"
#include "HumanModel.h"
#include "SceneModel.h"
#include "SimTestSupport.h"
#include "TaskManager.h"
#include "TestSupport.h"
#include "UserCapabilities.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(UserModelDocument, ReadsRangesVisionAndLeavesUnsetValuesOut)
{
    UserCapabilities u;
    ASSERT_TRUE(u.LoadFromFile(simtest::limitedUser()));
    double v = 0.0;
    ASSERT_TRUE(u.GetRange("right.shoulder.flexion", v));
    EXPECT_DOUBLE_EQ(v, 95.0);
    ASSERT_TRUE(u.GetRange("left.shoulder.abduction", v));
    EXPECT_DOUBLE_EQ(v, 70.0);
    ASSERT_TRUE(u.GetRange("none.spinalColumn.extension", v));
    EXPECT_DOUBLE_EQ(v, 25.0);
    // Vision values carry a decimal comma ("0,80").
    ASSERT_TRUE(u.GetValue("left.eye.visualAcuity", v));
    EXPECT_DOUBLE_EQ(v, 0.8);
    ASSERT_TRUE(u.GetValue("gait.cadence", v));
    EXPECT_DOUBLE_EQ(v, 114.0);
    // -1.00 means unset: finger ranges and strengths are not taken.
    EXPECT_FALSE(u.GetValue("right.upperLimb.shoulderTorque", v));
    EXPECT_FALSE(u.GetValue("left.eye.glareSensitivity", v));
    EXPECT_EQ(u.GetStatureM(), 0.0);
}

TEST(UserModelDocument, RadiansAreConvertedAndOutOfRangeValuesIgnored)
{
    const std::string doc =
        "<uiModel><capabilityModel><motor><upperLimb leftRight='right'><elbow>"
        "<flexion measureUnits='rad' minValue='0.0' maxValue='1.57'/></elbow><shoulder>"
        "<flexion measureUnits='degrees' minValue='0.0' maxValue='900.00'/></shoulder></upperLimb>"
        "<upperLimb leftRight='middle'><elbow><flexion measureUnits='degrees' maxValue='10'/></elbow></upperLimb>"
        "</motor><anthropometric><stature measureUnits='cm' value='181.0'/></anthropometric></capabilityModel></uiModel>";
    UserCapabilities u;
    ASSERT_TRUE(u.LoadFromString(doc));
    double v = 0.0;
    ASSERT_TRUE(u.GetRange("right.elbow.flexion", v));
    EXPECT_NEAR(v, 1.57 * 180.0 / 3.14159265358979, 1e-9);
    EXPECT_FALSE(u.GetRange("right.shoulder.flexion", v));
    EXPECT_FALSE(u.GetRange("middle.elbow.flexion", v));
    EXPECT_DOUBLE_EQ(u.GetStatureM(), 1.81);
    // The body takes the user's stature and limits; others stay normative.
    HumanModel h(nullptr, &u);
    EXPECT_DOUBLE_EQ(h.GetSkeleton().GetStature(), 1.81);
    const int elbow = h.GetSkeleton().FindJoint("RightElbow_joint");
    EXPECT_NEAR(h.GetSkeleton().GetJoint(elbow).dofs[0].maxRad, 1.57, 1e-9);
    const int sh = h.GetSkeleton().FindJoint("RightShoulder_joint");
    EXPECT_NEAR(SimMath::ToDeg(h.GetSkeleton().GetJoint(sh).dofs[0].maxRad), 180.0, 1e-9);
}

TEST(UserModelDocument, CommaLocaleDoesNotChangeNumbers)
{
    testsupport::CommaLocale comma;
    if (!comma.active()) GTEST_SKIP() << "no decimal-comma locale installed";
    UserCapabilities u;
    ASSERT_TRUE(u.LoadFromFile(simtest::normalUser()));
    double v = 0.0;
    ASSERT_TRUE(u.GetValue("gait.stepLength", v));
    EXPECT_DOUBLE_EQ(v, 0.7);
    SceneModel s;
    ASSERT_TRUE(s.LoadXML(simtest::kitchen()));
    EXPECT_NE(s.ToXmlString().find("0.23 0.32 2.09"), std::string::npos);
}

TEST(SceneFile, LoadsFloorObjectsPointsAndInterfaces)
{
    SceneModel s;
    ASSERT_TRUE(s.LoadXML(simtest::kitchen()));
    EXPECT_EQ(s.GetSceneName(), "Kitchen");
    const osg::BoundingBox b = s.ComputeFloorAABB();
    EXPECT_FLOAT_EQ(b.xMin(), -2.0f);
    EXPECT_FLOAT_EQ(b.yMax(), 2.0f);
    EXPECT_EQ(s.GetNumObjects(), 7);
    EXPECT_EQ(s.GetNumPointsOfInterest(), 4);
    const std::vector<SceneObject*> withItf = s.GetObjectsWithInterfaces();
    ASSERT_EQ(withItf.size(), 2u);
    EXPECT_EQ(withItf[0]->GetName(), "Door handle");
    EXPECT_EQ(withItf[1]->interfaces[0].name, "speech recognition");
    SimMath::Vec3 p;
    ASSERT_TRUE(s.FindTarget("Top shelf", p));
    EXPECT_DOUBLE_EQ(p.z, 2.09);
    ASSERT_TRUE(s.FindTarget("Door", p));   // an object's centre
    EXPECT_DOUBLE_EQ(p.x, 1.6);
    EXPECT_FALSE(s.FindTarget("Fridge", p));
}

TEST(SceneFile, SaveThenLoadGivesTheSameScene)
{
    QTemporaryDir dir;
    SceneModel a;
    ASSERT_TRUE(a.LoadXML(simtest::kitchen()));
    const std::string path = dir.path().toStdString() + "/k.xml";
    ASSERT_TRUE(a.SaveXML(path));
    SceneModel b;
    ASSERT_TRUE(b.LoadXML(path));
    EXPECT_EQ(a.ToXmlString(), b.ToXmlString());
    ASSERT_EQ(b.GetNumObjects(), a.GetNumObjects());
    for (int i = 0; i < a.GetNumObjects(); ++i) {
        EXPECT_EQ(a.GetObject(i)->GetName(), b.GetObject(i)->GetName());
        EXPECT_EQ(a.GetObject(i)->shape, b.GetObject(i)->shape);
        EXPECT_DOUBLE_EQ(a.GetObject(i)->size.x, b.GetObject(i)->size.x);
        EXPECT_EQ(a.GetObject(i)->interfaces.size(), b.GetObject(i)->interfaces.size());
    }
    // A folder that cannot be written: false, nothing half written.
    EXPECT_FALSE(a.SaveXML(dir.path().toStdString() + "/no/such/folder/k.xml"));
}

TEST(ScenarioFile, SaveThenLoadKeepsTreeParametersAndRules)
{
    const std::string src =
        "<Scenario name='S' scene='Kitchen' start='0.5 0 0' heading='90' lockTrunk='1'>"
        "<Task id='root' type='Sequence' description='All'>"
        "<Task id='a' type='Reach' target='Top shelf' hand='left' tolerance='0.05' description='Reach &amp; hold' lockTrunk='false'/>"
        "<Task id='p' type='HoldPosture' hold='2'><Joint name='RightElbow_joint' angles='30 0'/></Task>"
        "</Task><Rule task='a' on='failed'><Result kind='4' value='Try the stool'/><Result kind='3' value='p'/></Rule>"
        "</Scenario>";
    TaskManager a;
    ASSERT_TRUE(a.LoadScenarioFromString(src));
    QTemporaryDir dir;
    const std::string path = dir.path().toStdString() + "/s.xml";
    ASSERT_TRUE(a.SaveScenarioToXml(path));
    TaskManager b;
    ASSERT_TRUE(b.LoadScenarioFile(path));
    EXPECT_EQ(a.ToXmlString(), b.ToXmlString());
    ASSERT_NE(b.GetTask("a"), nullptr);
    EXPECT_EQ(b.GetTask("a")->GetParentId(), "root");
    EXPECT_EQ(b.GetTask("a")->GetDescription(), "Reach & hold");
    EXPECT_EQ(b.GetTask("a")->GetParam("hand"), "left");
    EXPECT_TRUE(b.GetLockTrunk());
    EXPECT_EQ(b.GetTask("a")->GetParam("lockTrunk"), "false");
    EXPECT_EQ(b.GetTask("p")->GetParam("joint:RightElbow_joint"), "30 0");
    ASSERT_EQ(b.GetNumTaskRules(), 1);
    EXPECT_EQ(b.GetTaskRule(0)->GetNumResults(), 2);
    EXPECT_EQ(b.GetTaskRule(0)->GetResult(1)->GetKind(), TaskResult::eGotoTask);
    double pos[3], heading = 0.0;
    ASSERT_TRUE(b.GetStartPlacement(pos, heading));
    EXPECT_DOUBLE_EQ(pos[0], 0.5);
    EXPECT_DOUBLE_EQ(heading, 90.0);
    EXPECT_STREQ(Task::StateToStr(0), "Not Started");
    EXPECT_STREQ(Task::StateToStr(3), "Failed");
}

TEST(PostureFile, ReadsJointsAndSetsTheConfiguration)
{
    ExpPosture p;
    ASSERT_TRUE(p.LoadFromString("\xEF\xBB\xBF# arms forward\r\nRightShoulder_joint 90 0 0\r\n\r\n"
                                 "RightElbow_joint 45 -10 # bent\rUnknown_joint 5\nLeftElbow_joint 1 2 3\n"));
    ASSERT_EQ(p.GetEntries().size(), 4u);
    HumanModel h(nullptr, nullptr);
    DataConfiguration& c = h.GetCurrentConfiguration();
    EXPECT_EQ(p.SetAnglesToDataConfiguration(c), 2);   // unknown joint and wrong count skipped
    h.ApplyConfiguration();
    std::vector<double> a;
    c.GetJointAngles("RightElbow_joint", a);
    EXPECT_NEAR(SimMath::ToDeg(a[0]), 45.0, 1e-9);
    EXPECT_NEAR(SimMath::ToDeg(a[1]), -10.0, 1e-9);
    // Upper arm forward (0.3255 m), forearm and half hand raised 45 degrees (0.35 m).
    EXPECT_NEAR(h.GetHandPosition(true).y, 0.3255 + 0.35 * std::cos(SimMath::kPi / 4), 1e-9);
    EXPECT_NEAR(h.GetHandPosition(true).z, 1.4315 + 0.35 * std::sin(SimMath::kPi / 4), 1e-9);
}

}  // namespace
