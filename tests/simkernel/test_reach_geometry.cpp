// Reach that matches geometry. Every expected height below comes from the
// segment fractions of stature alone: pelvis 0.530 H, torso joints 0.10 H apart
// from the pelvis up, shoulder 0.129 H to the side and 0.088 H above the upper
// torso joint (shoulder height 0.818 H), shoulder to palm centre 0.386 H.
#include "AvatarDescription.h"
#include "HumanModel.h"
#include "LimitInvariant.h"
#include "SceneModel.h"
#include "SimTestSupport.h"
#include "TaskManager.h"
#include "UserCapabilities.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

namespace {

using SimMath::ToRad;
using SimMath::Vec3;

struct ReachRun {
    double maxHandZ = -1e9;
    Vec3 hand;
    int state = 0;
    std::string feedback;
};

std::string num(double v)
{
    std::ostringstream s;
    s.precision(10);
    s << v;
    return s.str();
}

// Runs one right-hand Reach task to the end, checking the joint-limit
// invariant in every frame.
ReachRun reach(Cal3DModule::ModelType type, const UserCapabilities& user, const Vec3& target, bool lockTrunk)
{
    AvatarDescription avatar;
    avatar.SetDefaults(type);
    HumanModel human(&avatar, &user);
    SceneModel scene;
    EXPECT_TRUE(scene.LoadXMLFromString("<SceneModel name='Reach'><PointOfInterest name='T' position='" + num(target.x) +
                                        " " + num(target.y) + " " + num(target.z) + "'/></SceneModel>"));
    TaskManager tm;
    EXPECT_TRUE(tm.LoadScenarioFromString(std::string("<Scenario name='S' lockTrunk='") + (lockTrunk ? "true" : "false") +
                                          "'><Task id='A' type='Reach' target='T' timeLimit='60'/></Scenario>"));
    tm.SetRunState(TaskManager::eRunning);
    ReachRun r;
    bool reported = false;
    for (int n = 0; n < 4000 && tm.GetRunState() == TaskManager::eRunning; ++n) {
        tm.Step(&human, &scene, 1.0 / 60.0);
        r.maxHandZ = std::max(r.maxHandZ, human.GetHandPosition(true).z);
        const ::testing::AssertionResult held = simtest::withinJointLimits(human);
        if (!held && !reported) {
            ADD_FAILURE() << "frame " << n << ": " << held.message();
            reported = true;
        }
    }
    r.hand = human.GetHandPosition(true);
    r.state = tm.GetRunState();
    r.feedback = tm.GetCurrentFeedback();
    return r;
}

double statureOf(Cal3DModule::ModelType type) { return AvatarDescription::DefaultStature(type); }

// A straight arm: the elbow and wrist cannot bend.
void lockElbowAndWrist(UserCapabilities& user)
{
    for (const char* k : {"right.elbow.flexion", "right.elbow.hyperExtension", "right.wrist.flexion",
                          "right.wrist.extension", "right.wrist.radialDeviation", "right.wrist.ulnarDeviation"})
        user.SetRange(k, 0.0);
}

// A target three metres from the right shoulder in the flexion plane, the
// given angle up from hanging.
Vec3 farInFlexionPlane(double H, double angleDeg)
{
    const double a = ToRad(angleDeg);
    return Vec3(0.129 * H, 3.0 * std::sin(a), 0.818 * H - 3.0 * std::cos(a));
}

struct ArmCase {
    const char* name;
    Cal3DModule::ModelType type;
    double thetaDeg;
};

class LockedTrunkReach : public ::testing::TestWithParam<ArmCase> {};

// With the trunk still and a straight arm the hand can rise no higher than
// shoulder height - shoulder-to-palm length * cos(theta), and reaching ahead
// and up it gets there.
TEST_P(LockedTrunkReach, HighestHandIsShoulderMinusArmTimesCosTheta)
{
    const ArmCase& c = GetParam();
    const double H = statureOf(c.type);
    UserCapabilities user;
    user.SetRange("right.shoulder.flexion", c.thetaDeg);
    user.SetRange("right.shoulder.abduction", c.thetaDeg);
    lockElbowAndWrist(user);
    const ReachRun r = reach(c.type, user, farInFlexionPlane(H, std::min(c.thetaDeg + 40.0, 178.0)), true);
    EXPECT_EQ(r.state, TaskManager::eFailed);
    EXPECT_NEAR(r.maxHandZ, 0.818 * H - 0.386 * H * std::cos(ToRad(c.thetaDeg)), 0.01) << r.feedback;
    if (c.thetaDeg < 178.0) {
        const std::string why = "shoulder elevation in the flexion plane limited to " +
                                std::to_string(static_cast<int>(c.thetaDeg)) + " degrees";
        EXPECT_NE(r.feedback.find(why), std::string::npos) << r.feedback;
    }
}

std::vector<ArmCase> armCases()
{
    std::vector<ArmCase> out;
    const std::pair<Cal3DModule::ModelType, const char*> avatars[] = {
        {Cal3DModule::eMan, "Man"}, {Cal3DModule::eWoman, "Woman"}, {Cal3DModule::eBoy, "Boy"}};
    static std::vector<std::string> names;
    names.reserve(32);
    for (const auto& a : avatars)
        for (int theta : {30, 60, 90, 120, 150, 180}) {
            names.push_back(std::string(a.second) + "Elevation" + std::to_string(theta));
            out.push_back(ArmCase{names.back().c_str(), a.first, static_cast<double>(theta)});
        }
    return out;
}

INSTANTIATE_TEST_SUITE_P(Geometry, LockedTrunkReach, ::testing::ValuesIn(armCases()),
                         [](const ::testing::TestParamInfo<ArmCase>& i) { return std::string(i.param.name); });

// With the trunk free the hand gains only what the trunk's range allows. Two
// cases with one trunk movement each, so the best posture can be worked out
// by hand: the trunk at its limit t (a third of it at each torso joint) and the
// arm at 90 degrees elevation on top of it.
struct TrunkCase {
    const char* name;
    const char* trunkKey;     // the one trunk movement left free
    double trunkDeg;
    bool sideways;            // arm and target in the frontal plane, else the sagittal
};

class FreeTrunkReach : public ::testing::TestWithParam<TrunkCase> {};

TEST_P(FreeTrunkReach, GainIsWhatTheTrunkAllows)
{
    const TrunkCase& c = GetParam();
    const double H = statureOf(Cal3DModule::eMan);
    UserCapabilities user;
    for (const char* k : {"flexion", "extension", "leftLateralFlexion", "rightLateralFlexion", "leftLateralRotation",
                          "rightLateralRotation"})
        user.SetRange(std::string("none.spinalColumn.") + k, 0.0);
    user.SetRange(c.trunkKey, c.trunkDeg);
    user.SetRange("right.shoulder.flexion", 90);
    user.SetRange("right.shoulder.abduction", 90);
    lockElbowAndWrist(user);
    const double a = ToRad(170.0);
    const Vec3 shoulder(0.129 * H, 0.0, 0.818 * H);
    const Vec3 target = shoulder + (c.sideways ? Vec3(3.0 * std::sin(a), 0, -3.0 * std::cos(a))
                                               : Vec3(0, 3.0 * std::sin(a), -3.0 * std::cos(a)));
    const ReachRun locked = reach(Cal3DModule::eMan, user, target, true);
    const ReachRun free = reach(Cal3DModule::eMan, user, target, false);

    // Trunk tilted by t, each torso joint by t/3: the joint chain rises
    // 0.1 H (cos t/3 + cos 2t/3); the shoulder offset (0.129 H aside,
    // 0.088 H up) and the arm (0.386 H, at 90 degrees to the trunk) turn by t.
    const double t = ToRad(c.trunkDeg);
    double best = 0.530 * H + 0.1 * H * (std::cos(t / 3) + std::cos(2 * t / 3)) + 0.088 * H * std::cos(t) +
                  0.386 * H * std::sin(t);
    if (c.sideways) best += 0.129 * H * std::sin(t);   // leaning away lifts the shoulder
    EXPECT_NEAR(locked.maxHandZ, 0.818 * H, 0.01);
    EXPECT_LE(free.maxHandZ, best + 0.005);
    EXPECT_NEAR(free.maxHandZ, best, 0.01);
}

INSTANTIATE_TEST_SUITE_P(Geometry, FreeTrunkReach,
                         ::testing::Values(TrunkCase{"Extension25", "none.spinalColumn.extension", 25, false},
                                           TrunkCase{"LateralFlexion35", "none.spinalColumn.leftLateralFlexion", 35, true}),
                         [](const ::testing::TestParamInfo<TrunkCase>& i) { return std::string(i.param.name); });

// The normal demo user reaching overhead, 0.32 m in front of the body at 2.20 m.
TEST(DemoReach, NormalManOverheadReachIsAbout213)
{
    UserCapabilities user;
    ASSERT_TRUE(user.LoadFromFile(simtest::normalUser()));
    const ReachRun r = reach(Cal3DModule::eMan, user, Vec3(0.23, 0.32, 2.20), false);
    EXPECT_EQ(r.state, TaskManager::eFailed);
    EXPECT_NEAR(r.maxHandZ, 2.13, 0.02);
}

// The limited-shoulder user at the top shelf point (0.23, 0.32, 2.09), trunk
// still: the humerus stops at 95 degrees in the flexion plane, so the elbow is
// at (0.22575, 0.3255 sin 95, 1.4315 - 0.3255 cos 95) and the forearm and hand
// (0.35 m) point at the shelf: 0.6302 - 0.35 = 0.280 m short.
TEST(DemoReach, LimitedShoulderTopShelfWithTrunkStillIsShortByGeometry)
{
    UserCapabilities user;
    ASSERT_TRUE(user.LoadFromFile(simtest::limitedUser()));
    const Vec3 target(0.23, 0.32, 2.09);
    const ReachRun r = reach(Cal3DModule::eMan, user, target, true);
    const double a = ToRad(95.0);
    const Vec3 elbow(0.22575, 0.3255 * std::sin(a), 1.4315 - 0.3255 * std::cos(a));
    const double shortBy = (target - elbow).length() - 0.35;
    EXPECT_NEAR(shortBy, 0.280, 0.001);
    EXPECT_NEAR((r.hand - target).length(), shortBy, 0.005);
    EXPECT_EQ(r.feedback, "Right hand cannot reach 'T': shoulder elevation in the flexion plane limited to 95 degrees (28 cm short).\n");

    // The trunk free helps, by less than its whole range could: leaning back
    // 25 degrees turns the 95-degree humerus to 120 degrees from hanging.
    const ReachRun freeTrunk = reach(Cal3DModule::eMan, user, target, false);
    EXPECT_LT((freeTrunk.hand - target).length(), shortBy - 0.05);
    EXPECT_GT((freeTrunk.hand - target).length(), 0.05);
    EXPECT_EQ(freeTrunk.feedback.rfind("Right hand cannot reach 'T': shoulder elevation in the ", 0), 0u) << freeTrunk.feedback;
}

}  // namespace
