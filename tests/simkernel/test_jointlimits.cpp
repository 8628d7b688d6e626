// Swing cone and twist limits of ball-like joints, against values worked out
// by hand or by brute force (a fine sampling of the ellipse) for the limited-
// shoulder demo user: shoulder flexion 95, extension 30, abduction 70,
// adduction 50, internal rotation 70, external rotation 30 degrees.
#include "DataUserStats.h"
#include "HumanModel.h"
#include "JointLimits.h"
#include "LimitInvariant.h"
#include "SimTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using SimMath::ToDeg;
using SimMath::ToRad;

const HumanModel& limitedHuman()
{
    static UserCapabilities user;
    static bool loaded = user.LoadFromFile(simtest::limitedUser());
    static HumanModel human(nullptr, loaded ? &user : nullptr);
    return human;
}

const HumanSkeleton::Joint& jointOf(const HumanModel& h, const char* name)
{
    return h.GetSkeleton().GetJoint(h.GetSkeleton().FindJoint(name));
}

struct PlaneCase {
    const char* name;
    const char* joint;
    double planeDeg;
    double limitDeg;
};

class SwingLimitInPlane : public ::testing::TestWithParam<PlaneCase> {};

// The limit in a plane lies on the ellipse through the quadrant's two clinical
// limits: 1 / sqrt(sin^2 p / a0^2 + cos^2 p / a1^2).
TEST_P(SwingLimitInPlane, LiesOnTheQuadrantEllipse)
{
    const PlaneCase& c = GetParam();
    EXPECT_NEAR(ToDeg(JointLimits::SwingLimit(jointOf(limitedHuman(), c.joint), ToRad(c.planeDeg))), c.limitDeg, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(
    Cone, SwingLimitInPlane,
    ::testing::Values(PlaneCase{"ShoulderFlexionPlane", "RightShoulder_joint", 90, 95},
                      PlaneCase{"ShoulderAbductionPlane", "RightShoulder_joint", 0, 70},
                      PlaneCase{"ShoulderExtensionPlane", "RightShoulder_joint", -90, 30},
                      PlaneCase{"ShoulderAdductionPlane", "RightShoulder_joint", 180, 50},
                      PlaneCase{"ShoulderDiagonalForward", "RightShoulder_joint", 45, 79.6964618556933},
                      PlaneCase{"ShoulderDiagonalBehindAcross", "RightShoulder_joint", -135, 36.38034375544994},
                      PlaneCase{"LeftShoulderMirrors", "LeftShoulder_joint", 45, 79.6964618556933},
                      // trunk: extension 25 and lateral flexion 35, a third at each torso joint
                      PlaneCase{"TorsoBackAndLeft", "LowerTorso_joint", -135, 28.769822778437522 / 3.0},
                      PlaneCase{"NormalHipFlexion", "RightUpperLeg_joint", 90, 120}),
    [](const ::testing::TestParamInfo<PlaneCase>& i) { return std::string(i.param.name); });

struct ProjectCase {
    const char* name;
    std::vector<double> in;    // flexion, abduction, rotation (degrees)
    std::vector<double> out;
};

class ShoulderProjection : public ::testing::TestWithParam<ProjectCase> {};

TEST_P(ShoulderProjection, ReachesTheNearestFeasiblePoint)
{
    const ProjectCase& c = GetParam();
    std::vector<double> v;
    for (double d : c.in) v.push_back(std::isfinite(d) ? ToRad(d) : d);
    const HumanSkeleton::Joint& j = jointOf(limitedHuman(), "RightShoulder_joint");
    const bool changed = JointLimits::Project(j, v.data());
    for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(ToDeg(v[i]), c.out[i], 2e-3) << i;
    EXPECT_EQ(changed, c.in != c.out);
    EXPECT_NEAR(JointLimits::Excess(j, v.data()), 0.0, 1e-12);
    // Projecting again changes nothing.
    EXPECT_FALSE(JointLimits::Project(j, v.data()));
}

INSTANTIATE_TEST_SUITE_P(
    Cone, ShoulderProjection,
    ::testing::Values(ProjectCase{"InsideStays", {40, 30, 10}, {40, 30, 10}},
                      ProjectCase{"FlexionToItsLimit", {150, 0, 0}, {95, 0, 0}},
                      ProjectCase{"AbductionToItsLimit", {0, 120, 0}, {0, 70, 0}},
                      ProjectCase{"ExtensionToItsLimit", {-50, 0, 0}, {-30, 0, 0}},
                      // each component in range, the combination past the cone:
                      // nearest ellipse point found by sampling it finely
                      ProjectCase{"CombinedInRangeComponents", {100, 100, 0}, {65.46878549868468, 50.72363533519752, 0}},
                      ProjectCase{"InternalRotation", {10, 10, 100}, {10, 10, 70}},
                      ProjectCase{"ExternalRotation", {10, 10, -50}, {10, 10, -30}},
                      ProjectCase{"NotANumber", {NAN, 20, INFINITY}, {0, 20, 0}}),
    [](const ::testing::TestParamInfo<ProjectCase>& i) { return std::string(i.param.name); });

TEST(JointLimits, ZeroLimitLeavesOnlyTheOtherSide)
{
    UserCapabilities user;
    user.SetRange("right.shoulder.extension", 0.0);
    HumanModel human(nullptr, &user);
    const HumanSkeleton::Joint& j = jointOf(human, "RightShoulder_joint");
    double v[3] = {ToRad(-20), ToRad(10), 0};
    EXPECT_TRUE(JointLimits::Project(j, v));
    EXPECT_NEAR(v[0], 0.0, 1e-12);
    EXPECT_NEAR(ToDeg(v[1]), 10.0, 1e-9);
    EXPECT_NEAR(ToDeg(JointLimits::SwingLimit(j, ToRad(-90))), 0.0, 1e-12);
}

struct UsageCase {
    const char* name;
    std::vector<double> values;   // right shoulder, degrees
    double sharePercent;
    double distanceDeg;
};

class ShoulderUsage : public ::testing::TestWithParam<UsageCase> {};

TEST_P(ShoulderUsage, UsesTheAnatomicalMeasure)
{
    const UsageCase& c = GetParam();
    std::vector<double> v;
    for (double d : c.values) v.push_back(ToRad(d));
    const JointLimits::Usage u = JointLimits::Measure(jointOf(limitedHuman(), "RightShoulder_joint"), v.data());
    EXPECT_NEAR(u.share * 100.0, c.sharePercent, 1e-6);
    EXPECT_NEAR(ToDeg(u.distanceRad), c.distanceDeg, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(
    Report, ShoulderUsage,
    ::testing::Values(UsageCase{"Neutral", {0, 0, 0}, 0, 30},   // nearest: external rotation 30
                      UsageCase{"HalfFlexion", {47.5, 0, 0}, 50, 30},
                      // elevation 50 in the 45-degree plane, whose limit is 79.696...
                      UsageCase{"DiagonalElevation", {50 * 0.70710678118654752, 50 * 0.70710678118654752, 0},
                                100.0 * 50 / 79.6964618556933, 29.6964618556933},
                      UsageCase{"TwistDominates", {20, 0, -27}, 90, 3},
                      UsageCase{"AtTheCone", {0, 70, 0}, 100, 0}),
    [](const ::testing::TestParamInfo<UsageCase>& i) { return std::string(i.param.name); });

struct WordingCase {
    const char* name;
    const char* joint;
    bool swing;
    double planeDeg;
    int dofInJoint;
    bool atMax;
    const char* text;
};

class LimitWording : public ::testing::TestWithParam<WordingCase> {};

TEST_P(LimitWording, NamesTheMovementAsAClinicianWould)
{
    const WordingCase& c = GetParam();
    const HumanSkeleton& skel = limitedHuman().GetSkeleton();
    JointLimits::Block b;
    b.joint = skel.FindJoint(c.joint);
    b.swing = c.swing;
    b.plane = ToRad(c.planeDeg);
    b.dof = skel.GetJoint(b.joint).firstDof + c.dofInJoint;
    b.atMax = c.atMax;
    EXPECT_EQ(JointLimits::Describe(skel, b), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Feedback, LimitWording,
    ::testing::Values(
        WordingCase{"FlexionPlane", "RightShoulder_joint", true, 90, 0, true,
                    "shoulder elevation in the flexion plane limited to 95 degrees"},
        WordingCase{"AbductionPlane", "RightShoulder_joint", true, 5, 0, true,
                    "shoulder elevation in the abduction plane limited to 70 degrees"},
        WordingCase{"ScapularPlane", "RightShoulder_joint", true, 30, 0, true,
                    "shoulder elevation in the scapular plane limited to 74 degrees"},
        WordingCase{"ForwardPlane", "RightShoulder_joint", true, 66, 0, true,
                    "shoulder elevation in the plane 66 degrees forward of the frontal plane limited to 89 degrees"},
        WordingCase{"HipExtension", "RightUpperLeg_joint", true, -90, 0, true,
                    "hip elevation in the extension plane limited to 30 degrees"},
        WordingCase{"TrunkExtension", "MiddleTorso_joint", true, -90, 0, true, "trunk extension limited to 25 degrees"},
        WordingCase{"TrunkBackAndLeft", "UpperTorso_joint", true, -135, 0, true,
                    "trunk extension with lateral flexion to the left limited to 29 degrees"},
        WordingCase{"WristFlexion", "RightWrist_joint", true, 90, 0, true, "wrist flexion limited to 80 degrees"},
        // 10 degrees off the flexion axis the ellipse through 80 and 20 is at 66
        WordingCase{"WristNearFlexion", "RightWrist_joint", true, 80, 0, true, "wrist flexion limited to 66 degrees"},
        WordingCase{"ShoulderInternalRotation", "RightShoulder_joint", false, 0, 2, true,
                    "shoulder internal rotation limited to 70 degrees"},
        WordingCase{"ElbowFlexion", "RightElbow_joint", false, 0, 0, true, "elbow flexion limited to 150 degrees"},
        WordingCase{"NeckRotation", "Neck_joint", false, 0, 2, false, "neck rotation to the right limited to 80 degrees"}),
    [](const ::testing::TestParamInfo<WordingCase>& i) { return std::string(i.param.name); });

// The swing vector tilts the humerus by its length in its own plane:
// direction (sin e cos p, sin e sin p, -cos e) for elevation e in plane p.
TEST(SwingTwist, HumerusFollowsTheSwingAndIgnoresTheTwist)
{
    HumanModel human(nullptr, nullptr);
    const double f = 60, a = 80, e = std::hypot(f, a), p = std::atan2(f, a);
    for (double twist : {0.0, 40.0}) {
        ASSERT_TRUE(human.GetCurrentConfiguration().SetJointAngles("RightShoulder_joint", {ToRad(f), ToRad(a), ToRad(twist)}));
        human.ApplyConfiguration();
        const SimMath::Vec3 d =
            (human.GetJointPosition("RightElbow_joint") - human.GetJointPosition("RightShoulder_joint")).normalized();
        EXPECT_NEAR(d.x, std::sin(ToRad(e)) * std::cos(p), 1e-9) << twist;
        EXPECT_NEAR(d.y, std::sin(ToRad(e)) * std::sin(p), 1e-9) << twist;
        EXPECT_NEAR(d.z, -std::cos(ToRad(e)), 1e-9) << twist;
    }
}

TEST(SwingTwist, InvariantCatchesAnArmPastItsConeAndProjectionCuresIt)
{
    UserCapabilities user;
    ASSERT_TRUE(user.LoadFromFile(simtest::limitedUser()));
    HumanModel limited(nullptr, &user);
    // 95 degrees of flexion and 70 of abduction are each in the limited range;
    // together they are an elevation of 118 degrees in a plane whose limit is
    // 83. A body with normative limits takes that posture; judged by the
    // limited user's limits it is out.
    HumanModel normal(nullptr, nullptr);
    ASSERT_TRUE(normal.GetCurrentConfiguration().SetJointAngles("RightShoulder_joint", {ToRad(95), ToRad(70), 0}));
    EXPECT_FALSE(normal.ApplyConfiguration());
    EXPECT_TRUE(simtest::withinJointLimits(normal));
    EXPECT_FALSE(simtest::withinJointLimits(normal, limited.GetSkeleton()));

    // The limited body given the same values is projected onto its cone, in
    // the plane of the nearest point.
    ASSERT_TRUE(limited.GetCurrentConfiguration().SetJointAngles("RightShoulder_joint", {ToRad(95), ToRad(70), 0}));
    EXPECT_TRUE(limited.ApplyConfiguration());
    EXPECT_TRUE(simtest::withinJointLimits(limited));
    std::vector<double> v;
    limited.GetCurrentConfiguration().GetJointAngles("RightShoulder_joint", v);
    const double plane = std::atan2(v[0], v[1]);
    const double limit = 1.0 / std::sqrt(std::pow(std::sin(plane) / 95.0, 2) + std::pow(std::cos(plane) / 70.0, 2));
    EXPECT_NEAR(ToDeg(std::hypot(v[0], v[1])), limit, 1e-6);

    // Moving the body does not pose it outside its limits either.
    ASSERT_TRUE(limited.GetCurrentConfiguration().SetJointAngles("RightShoulder_joint", {ToRad(95), ToRad(70), 0}));
    limited.SetTranslation(osg::Vec3d(0.5, 0, 0));
    EXPECT_TRUE(simtest::withinJointLimits(limited));
}

// The report measures a ball-like joint by its elevation against the cone in
// its plane: flexion 60 and abduction 50 use 63 % and 71 % of their own
// limits, but together they are an elevation of 78.10 degrees in the plane
// 50.19 degrees forward of the frontal plane, whose limit is 81.91.
TEST(SwingTwist, ReportUsesTheElevationAgainstTheCone)
{
    UserCapabilities user;
    ASSERT_TRUE(user.LoadFromFile(simtest::limitedUser()));
    HumanModel human(nullptr, &user);
    ASSERT_TRUE(human.GetCurrentConfiguration().SetJointAngles("RightShoulder_joint", {ToRad(60), ToRad(50), 0}));
    EXPECT_FALSE(human.ApplyConfiguration());   // inside the cone: nothing moves
    DataUserStats stats("u", {"RightShoulder_joint"});
    ASSERT_TRUE(stats.AddCurrentStats(&human));
    const DataJointStats& st = stats.GetJointStats(0)->GetJointStatStructure(0);
    EXPECT_NEAR(st.Get(DataJointStats::eRangeUsed), 95.34652843138316, 1e-6);
    EXPECT_NEAR(st.Get(DataJointStats::eDistanceToLimit), 3.8118613659632388, 1e-6);
    EXPECT_NEAR(st.Get(DataJointStats::eAngle), 78.10249675906654, 1e-6);
}

}  // namespace
