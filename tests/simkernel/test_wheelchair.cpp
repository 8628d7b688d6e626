// The wheelchair's rigid-body model against the closed forms of a chair pushed
// with constant forces (first-order speed and turn-rate responses), its file
// reader and its placement from a configuration.
#include "SimKernelObject.h"
#include "SimTestSupport.h"
#include "Simulation.h"
#include "WheelchairModel.h"

#include <ode/ode.h>

#include <QTemporaryDir>

#include <fstream>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The demo chair: m = 95 kg, b = 0.325 - 0.04 = 0.285 m, cv = 60, cw = 25,
// I = m (w^2 + l^2) / 12 + m (l/2 - 0.2)^2 for w = 0.65, l = 1.05.
const double kMass = 95.0, kHalfTrack = 0.285, kCv = 60.0, kCw = 25.0;
const double kInertia = 95.0 * (0.65 * 0.65 + 1.05 * 1.05) / 12.0 + 95.0 * 0.325 * 0.325;

std::string demoChair() { return simtest::data("WheelchairModels/ManualISO7176.xml"); }

// Speed from rest under a constant net push F: v = F/cv (1 - exp(-cv t / m));
// distance s = F/cv (t - m/cv (1 - exp(-cv t / m))).
double speedAt(double push, double t) { return push / kCv * (1.0 - std::exp(-kCv * t / kMass)); }
double distanceAt(double push, double t)
{
    return push / kCv * (t - kMass / kCv * (1.0 - std::exp(-kCv * t / kMass)));
}
double turnRateAt(double torque, double t) { return torque / kCw * (1.0 - std::exp(-kCw * t / kInertia)); }

WheelchairModel* loadedChair(WheelchairModel& chair)
{
    EXPECT_TRUE(chair.LoadFromFile(demoChair()));
    return &chair;
}

}  // namespace

TEST(WheelchairModel, DynamicsParametersFollowTheFile)
{
    WheelchairModel chair;
    loadedChair(chair);
    const WheelchairDynamicsParams& p = chair.GetDynamics().Params();
    EXPECT_DOUBLE_EQ(p.mass, kMass);
    EXPECT_NEAR(p.halfTrack, kHalfTrack, 1e-12);
    EXPECT_NEAR(p.inertia, kInertia, 1e-9);
    EXPECT_DOUBLE_EQ(chair.GetControlBoundMin(0), -60.0);
    EXPECT_DOUBLE_EQ(chair.GetControlBoundMax(1), 60.0);
}

TEST(WheelchairModel, EqualForcesDriveStraightAlongTheHeading)
{
    // Facing +x (heading -90 degrees), 40 N on each rim for 3 s.
    WheelchairModel chair;
    loadedChair(chair);
    chair.SetTransform(osg::Vec3d(1.0, 2.0, 0.0), osg::Quat(-M_PI / 2, osg::Vec3d(0, 0, 1)));
    chair.SetArmForces(40.0, 40.0);
    for (int i = 0; i < 300; ++i) chair.Step(0.01);
    const double s = distanceAt(80.0, 3.0);   // 2.12 m
    EXPECT_NEAR(chair.GetPosAbs().x() - 1.0, s, 0.01 * s);
    EXPECT_NEAR(chair.GetPosAbs().y(), 2.0, 1e-6);
    EXPECT_NEAR(chair.GetHeading(), -M_PI / 2, 1e-9);
    EXPECT_NEAR(chair.GetSpeed(), speedAt(80.0, 3.0), 0.01 * speedAt(80.0, 3.0));
    EXPECT_NEAR(chair.GetTurnRate(), 0.0, 1e-9);
}

TEST(WheelchairModel, UnequalForcesTurnTowardsTheWeakerArm)
{
    struct Case { const char* name; double left, right; };
    const Case cases[] = {{"right arm stronger turns left", 20.0, 50.0}, {"left arm stronger turns right", 50.0, 20.0},
                          {"opposite pushes spin in place", -30.0, 30.0}};
    for (const Case& c : cases) {
        WheelchairModel chair;
        loadedChair(chair);
        chair.SetArmForces(c.left, c.right);
        for (int i = 0; i < 200; ++i) chair.Step(0.01);
        const double v = speedAt(c.left + c.right, 2.0), w = turnRateAt((c.right - c.left) * kHalfTrack, 2.0);
        EXPECT_NEAR(chair.GetSpeed(), v, 0.01 * std::fabs(v) + 1e-4) << c.name;
        EXPECT_NEAR(chair.GetTurnRate(), w, 0.01 * std::fabs(w)) << c.name;
        EXPECT_EQ(chair.GetHeading() > 0.0, c.right > c.left) << c.name;
        // The casters put the centre of mass a few millimetres ahead of the
        // axle, so a chair spinning in place drifts by a millimetre or so.
        if (c.left + c.right == 0.0) {
            EXPECT_NEAR(chair.GetPosAbs().length(), 0.0, 1e-3) << c.name;
        }
    }
}

TEST(WheelchairModel, SpinningTheRearWheelsRollsTheChair)
{
    // The viewer's key spins the left wheel at +10 rad/s and the right at -10
    // about their axles (the chair's x axis): ground speeds -3 and +3 m/s, so
    // the chair turns left in place at 3 / b rad/s.
    WheelchairModel chair;
    loadedChair(chair);
    dBodyID left = chair.GetPartBody("LeftRearWheel"), right = chair.GetPartBody("RightRearWheel");
    ASSERT_TRUE(left && right);
    dBodySetAngularVel(left, 10.0, 0, 0);
    dBodySetAngularVel(right, -10.0, 0, 0);
    chair.Step(0.001);
    EXPECT_NEAR(chair.GetTurnRate(), 3.0 / kHalfTrack, 0.01 * 3.0 / kHalfTrack);
    EXPECT_NEAR(chair.GetSpeed(), 0.0, 1e-4);
    // Damping then stops it.
    for (int i = 0; i < 1000; ++i) chair.Step(0.01);
    EXPECT_NEAR(chair.GetTurnRate(), 0.0, 1e-3);
}

TEST(WheelchairModel, ForcesAreClampedToTheArmsBounds)
{
    WheelchairModel chair;
    loadedChair(chair);
    chair.SetArmForces(500.0, -500.0);
    chair.Step(0.001);
    // Clamped to +-60 N: torque -120 b on an initially still chair.
    EXPECT_NEAR(chair.GetTurnRate(), -120.0 * kHalfTrack / kInertia * 0.001, 1e-5);
    chair.SetUserPushForce(25.0, 0.0);
    EXPECT_DOUBLE_EQ(chair.GetControlBoundMin(0), -25.0);
    EXPECT_DOUBLE_EQ(chair.GetControlBoundMax(0), 25.0);
    EXPECT_DOUBLE_EQ(chair.GetControlBoundMax(1), 60.0) << "no push force given for the right arm";
    chair.SetUserPushForce(0.0, 0.0);
    EXPECT_DOUBLE_EQ(chair.GetControlBoundMax(0), 60.0);
}

TEST(WheelchairModel, UserModelPushForceBoundsEachArm)
{
    QTemporaryDir dir;
    const std::string usi = dir.path().toStdString() + "/weak.usi";
    std::ofstream(usi) << "<uiModel><capabilityModel><motor>"
                          "<upperLimb leftRight='left'><pushForce measureUnits='N' maxValue='20'/></upperLimb>"
                          "<upperLimb leftRight='right'><pushForce measureUnits='N' maxValue='-1'/></upperLimb>"
                          "</motor></capabilityModel></uiModel>";
    Simulation sim;
    ASSERT_TRUE(sim.LoadWheelchairModel(demoChair()));
    ASSERT_TRUE(sim.SetHumanFile_UserModelCurrent(usi));
    ASSERT_TRUE(sim.CreateHumanModel());
    WheelchairModel* chair = sim.GetWheelchairModel();
    EXPECT_DOUBLE_EQ(chair->GetControlBoundMin(0), -20.0);
    EXPECT_DOUBLE_EQ(chair->GetControlBoundMax(0), 20.0);
    // An unknown force (-1 in the document) leaves the chair's own bound.
    EXPECT_DOUBLE_EQ(chair->GetControlBoundMax(1), 60.0);
    chair->SetArmForces(50.0, 50.0);
    chair->Step(0.001);
    // 20 N left and 50 N right from rest: turn rate 30 b / I after 1 ms.
    EXPECT_NEAR(chair->GetTurnRate(), 30.0 * kHalfTrack / kInertia * 0.001, 1e-6);
}

TEST(WheelchairModel, RefusedFilesChangeNothing)
{
    struct Case { const char* name; const char* xml; };
    const Case cases[] = {
        {"width not a number", "<Wheelchair width='wide'/>"},
        {"negative length", "<Wheelchair length='-1'/>"},
        {"positive least force", "<Wheelchair forceMin='10'/>"},
        {"zero mass", "<Wheelchair mass='0'/>"},
        {"overhang beyond length", "<Wheelchair length='0.8' rearOverhang='0.9'/>"},
        {"caster beyond the front", "<Wheelchair length='1.0' rearOverhang='0.2' casterOffset='0.9'/>"},
        {"other root", "<Chair width='0.6'/>"},
        {"not xml", "\x01\x02garbage"},
    };
    for (const Case& c : cases) {
        WheelchairModel chair;
        loadedChair(chair);
        EXPECT_FALSE(chair.LoadFromString(c.xml)) << c.name;
        EXPECT_DOUBLE_EQ(chair.GetGeometry().width, 0.65) << c.name;
        EXPECT_EQ(chair.GetName(), "ManualISO7176") << c.name;
        EXPECT_EQ(chair.GetNumParts(), 6) << c.name;
    }
}

TEST(WheelchairModel, ConfigurationPlacesTheChairOnTheSceneFloor)
{
    Simulation sim;
    ASSERT_TRUE(sim.LoadConfigurationFile3D(simtest::data("OrvSim-3D Configurations/KitchenWheelchairDoor90.OS3Dconfig")));
    WheelchairModel* chair = sim.GetWheelchairModel();
    ASSERT_TRUE(chair);
    EXPECT_NEAR(chair->GetPosAbs().x(), -2.3, 1e-12);
    EXPECT_NEAR(chair->GetPosAbs().y(), -0.5, 1e-12);
    EXPECT_NEAR(chair->GetHeading(), -M_PI / 2, 1e-12);
    const double lo[3] = {-3, -1, 0}, hi[3] = {3, 3, 0};
    for (int d = 0; d < 3; ++d) {
        EXPECT_DOUBLE_EQ(chair->GetVolumeBoundMin(d), lo[d]) << d;
        EXPECT_DOUBLE_EQ(chair->GetVolumeBoundMax(d), hi[d]) << d;
    }
    for (const char* part : {"Frame", "LeftRearWheel", "RightRearWheel", "LeftCaster", "RightCaster"})
        EXPECT_TRUE(chair->GetPartBody(part)) << part;
    EXPECT_FALSE(chair->GetPartBody("Engine"));
}
