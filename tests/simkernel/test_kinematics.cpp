// Forward kinematics of the default man against positions worked out by hand
// from the segment fractions (stature 1.75 m: pelvis 0.9275 m, shoulder line
// 1.4315 m, shoulder half-width 0.22575 m, shoulder to palm 0.6755 m).
#include "HumanModel.h"
#include "SceneModel.h"
#include "SimTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct PoseCase {
    const char* name;
    const char* joint;
    std::vector<double> degrees;
    SimMath::Vec3 rightHand;
};

class HandPosition : public ::testing::TestWithParam<PoseCase> {};

TEST_P(HandPosition, MatchesHandComputedValue)
{
    AvatarDescription avatar;
    avatar.SetDefaults(Cal3DModule::eMan);
    HumanModel human(&avatar, nullptr);
    std::vector<double> rad;
    for (double d : GetParam().degrees) rad.push_back(SimMath::ToRad(d));
    if (!rad.empty()) {
        ASSERT_TRUE(human.GetCurrentConfiguration().SetJointAngles(GetParam().joint, rad));
    }
    human.ApplyConfiguration();
    const SimMath::Vec3 h = human.GetHandPosition(true);
    EXPECT_NEAR(h.x, GetParam().rightHand.x, 1e-9);
    EXPECT_NEAR(h.y, GetParam().rightHand.y, 1e-9);
    EXPECT_NEAR(h.z, GetParam().rightHand.z, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Kinematics, HandPosition,
    ::testing::Values(PoseCase{"neutral", "RightShoulder_joint", {}, {0.22575, 0.0, 0.756}},
                      PoseCase{"flexion90", "RightShoulder_joint", {90, 0, 0}, {0.22575, 0.6755, 1.4315}},
                      PoseCase{"abduction90", "RightShoulder_joint", {0, 90, 0}, {0.22575 + 0.6755, 0.0, 1.4315}},
                      PoseCase{"flexion180", "RightShoulder_joint", {180, 0, 0}, {0.22575, 0.0, 1.4315 + 0.6755}},
                      // elbow at 90: upper arm down (0.3255 m), forearm and half hand forward (0.35 m)
                      PoseCase{"elbow90", "RightElbow_joint", {90, 0}, {0.22575, 0.35, 1.4315 - 0.3255}}),
    [](const ::testing::TestParamInfo<PoseCase>& i) { return std::string(i.param.name); });

TEST(HumanModel, ClampsToUserLimitsAndKeepsPlacement)
{
    UserCapabilities user;
    ASSERT_TRUE(user.LoadFromFile(simtest::limitedUser()));
    HumanModel human(nullptr, &user);
    ASSERT_TRUE(human.GetCurrentConfiguration().SetJointAngles("RightShoulder_joint", {SimMath::ToRad(150), 0, 0}));
    EXPECT_TRUE(human.ApplyConfiguration());
    std::vector<double> a;
    human.GetCurrentConfiguration().GetJointAngles("RightShoulder_joint", a);
    EXPECT_NEAR(SimMath::ToDeg(a[0]), 95.0, 1e-9);

    human.SetTranslation(osg::Vec3d(1, 2, 0));
    EXPECT_NEAR(human.GetJointPosition("Pelvis").x, 1.0, 1e-12);
    EXPECT_NEAR(human.GetJointPosition("Pelvis").y, 2.0, 1e-12);
    EXPECT_TRUE(human.HasEyeTransforms());
    // The eye camera looks along +y of its matrix: with the head neutral, world +y.
    const osg::Matrixd m = human.GetEyeMatrix(1);
    const osg::Vec3d fwd = osg::Vec3d(0, 1, 0) * osg::Matrixd(m.getRotate());
    EXPECT_NEAR(fwd.y(), 1.0, 1e-9);
    EXPECT_NEAR(m.getTrans().z(), 0.9275 + 0.3 * 1.75 + 0.106 * 1.75, 1e-9);
}

TEST(HumanModel, FloorValidTransformClampsIntoTheFloorAndKeepsHeading)
{
    SceneModel scene;
    ASSERT_TRUE(scene.LoadXML(simtest::kitchen()));
    HumanModel human(nullptr, nullptr);
    osg::Vec3d p(10, -10, 3);
    osg::Quat r(0.3, osg::Vec3d(1, 0, 0));
    r = r * osg::Quat(0.5, osg::Vec3d(0, 0, 1));
    ASSERT_TRUE(human.ConvertTransformToFloorValid(&scene, p, r, false));
    EXPECT_DOUBLE_EQ(p.x(), 2.5);
    EXPECT_DOUBLE_EQ(p.y(), -1.5);
    EXPECT_DOUBLE_EQ(p.z(), 0.0);
    const osg::Vec3d up = r * osg::Vec3d(0, 0, 1);
    EXPECT_NEAR(up.z(), 1.0, 1e-9);
    EXPECT_FALSE(human.ConvertTransformToFloorValid(nullptr, p, r, false));
}

TEST(SimMath, EulerQuaternionRoundTrip)
{
    const double e[3] = {0.4, -0.3, 0.2};
    double q[4], back[3];
    SimMath::ConvertEulerToQuaternion(e, q);
    SimMath::ConvertQuaternionToEuler(q, back);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(back[i], e[i], 1e-12);
    // heading 90 degrees turns +y into -x
    const double h[3] = {SimMath::kPi / 2, 0, 0};
    SimMath::ConvertEulerToQuaternion(h, q);
    const SimMath::Vec3 v = SimMath::QuaternionToMatrix(q) * SimMath::Vec3(0, 1, 0);
    EXPECT_NEAR(v.x, -1.0, 1e-12);
}

}  // namespace
