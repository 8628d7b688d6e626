// Gesture cameras and gestures: the path arithmetic, the two deviation kinds
// of a recording against values worked out by hand, the camera's frames, the
// scene format on good and hostile input, and gestures performed by the body
// (by a test and by a scenario rule).
#include "HumanModel.h"
#include "LimitInvariant.h"
#include "MotionManager.h"
#include "SceneModel.h"
#include "SimKernelObject.h"
#include "SimTestSupport.h"
#include "SimTimePath.h"
#include "Simulation.h"
#include "TaskManager.h"
#include "VirtualCamera.h"
#include "VirtualGesture.h"
#include "VirtualGestureTracker.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <osg/Group>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using GestureRecognition::VirtualCamera;
using GestureRecognition::VirtualGesture;
using SimMath::Vec3;

namespace {

const double kEps = 1e-9;

// An L: (0,0,0) at 0 s, (1,0,0) at 1 s, (1,1,0) at 2 s.
SimTimePath lPath()
{
    SimTimePath p;
    p.Add(0.0, Vec3(0, 0, 0));
    p.Add(1.0, Vec3(1, 0, 0));
    p.Add(2.0, Vec3(1, 1, 0));
    return p;
}

TEST(SimTimePath, PositionsAlongTheL)
{
    const SimTimePath p = lPath();
    struct Case { double t; Vec3 want; };
    // Straight at constant speed between points, resting at the ends.
    const Case cases[] = {
        {-1.0, Vec3(0, 0, 0)}, {0.0, Vec3(0, 0, 0)}, {0.25, Vec3(0.25, 0, 0)}, {1.0, Vec3(1, 0, 0)},
        {1.5, Vec3(1, 0.5, 0)}, {2.0, Vec3(1, 1, 0)}, {9.0, Vec3(1, 1, 0)},
    };
    for (const Case& c : cases) {
        const Vec3 got = p.GetPositionAt(c.t);
        EXPECT_NEAR((got - c.want).length(), 0.0, kEps) << "t = " << c.t;
    }
    // A share of the 2 s duration: u = 0.75 is t = 1.5.
    EXPECT_NEAR((p.GetPositionAtNormalized(0.75) - Vec3(1, 0.5, 0)).length(), 0.0, kEps);
    EXPECT_NEAR(p.GetLength(), 2.0, kEps);
    EXPECT_NEAR(p.GetDuration(), 2.0, kEps);
}

TEST(SimTimePath, NearestDistanceToThePolyline)
{
    const SimTimePath p = lPath();
    struct Case { Vec3 at; double want; };
    const Case cases[] = {
        {Vec3(0.5, 0.3, 0), 0.3},                 // above the first leg
        {Vec3(1.2, 0.5, 0), 0.2},                 // beside the second leg
        {Vec3(-0.3, -0.4, 0), 0.5},               // beyond the start: 3-4-5 triangle to (0,0)
        {Vec3(1, 1, 0.7), 0.7},                   // above the end
        {Vec3(0.8, 0.1, 0), 0.1},                 // inside the corner, nearer the first leg (0.1 vs 0.2)
    };
    for (const Case& c : cases) EXPECT_NEAR(p.DistanceTo(c.at), c.want, kEps);
    EXPECT_EQ(SimTimePath().DistanceTo(Vec3()), 999999.0);
}

TEST(SimTimePath, RefusesTimeGoingBackAndNonFinitePoints)
{
    SimTimePath p;
    EXPECT_TRUE(p.Add(1.0, Vec3(0, 0, 0)));
    EXPECT_FALSE(p.Add(0.5, Vec3(0, 0, 0)));
    EXPECT_FALSE(p.Add(2.0, Vec3(NAN, 0, 0)));
    EXPECT_FALSE(p.Add(INFINITY, Vec3(0, 0, 0)));
    EXPECT_EQ(p.GetNumPoints(), 1);
}

TEST(GestureTracker, DeviationKindsOfAScriptedHandPath)
{
    VirtualGestureTracker tracker("L", "Data/UserModels/Someone.usi", lPath());
    // The hand starts 0.1 m off, lags behind on the first leg, cuts no corner
    // and overshoots the end by 0.2 m in x.
    const Vec3 hand[5] = {Vec3(0, 0.1, 0), Vec3(0.2, 0, 0), Vec3(0.5, 0, 0), Vec3(1, 0.2, 0), Vec3(1.2, 1, 0)};
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(tracker.AddSample(0.5 * i, hand[i]));

    std::vector<double> times;
    // Same time: samples at u = 0, .25, .5, .75, 1 against the path at
    // 0, 0.5, 1, 1.5, 2 s: (0,0,0) (0.5,0,0) (1,0,0) (1,0.5,0) (1,1,0).
    // |(0,.1)| = .1, |.2-.5| = .3, |.5-1| = .5, |.2-.5| = .3, |1.2-1| = .2
    const std::vector<double> same = tracker.GetPathDeviation(SimTimePath::eSameTime, true, times);
    const double wantSame[5] = {0.1, 0.3, 0.5, 0.3, 0.2};
    const double wantU[5] = {0.0, 0.25, 0.5, 0.75, 1.0};
    ASSERT_EQ(same.size(), 5u);
    ASSERT_EQ(times.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(same[i], wantSame[i], kEps) << i;
        EXPECT_NEAR(times[i], wantU[i], kEps) << i;
    }
    // Nearest point: only the first sample (0.1 above the first leg) and the
    // last (0.2 beside the end of the second leg) are off the L.
    const std::vector<double> nearest = tracker.GetPathDeviation(SimTimePath::eNearest, true, times);
    const double wantNearest[5] = {0.1, 0.0, 0.0, 0.0, 0.2};
    ASSERT_EQ(nearest.size(), 5u);
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(nearest[i], wantNearest[i], kEps) << i;
    // Absolute time: seconds from the first sample.
    tracker.GetPathDeviation(SimTimePath::eNearest, false, times);
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(times[i], 0.5 * i, kEps);
    // Unknown kinds give nothing.
    EXPECT_TRUE(tracker.GetPathDeviation(2, true, times).empty());
    EXPECT_TRUE(times.empty());
    EXPECT_TRUE(tracker.GetPathDeviation(-1, true, times).empty());
}

TEST(GestureTracker, SlowPerformanceIsComparedByShareOfDuration)
{
    // The same L performed in 4 s starting at 10 s: at 11 s (u = 0.25) the
    // gesture is at (0.5,0,0); a hand at (0.25,0,0) is 0.25 behind yet on the path.
    VirtualGestureTracker tracker("L", "u.usi", lPath());
    tracker.AddSample(10.0, Vec3(0, 0, 0));
    tracker.AddSample(11.0, Vec3(0.25, 0, 0));
    tracker.AddSample(14.0, Vec3(1, 1, 0));
    std::vector<double> times;
    const std::vector<double> same = tracker.GetPathDeviation(SimTimePath::eSameTime, true, times);
    const std::vector<double> nearest = tracker.GetPathDeviation(SimTimePath::eNearest, true, times);
    ASSERT_EQ(same.size(), 3u);
    EXPECT_NEAR(times[1], 0.25, kEps);
    EXPECT_NEAR(same[1], 0.25, kEps);
    EXPECT_NEAR(nearest[1], 0.0, kEps);
    EXPECT_NEAR(same[2], 0.0, kEps);
}

TEST(GestureCamera, BoxSharesToWorld)
{
    VirtualCamera cam("c");
    cam.SetPosRel(1, 2, 3);
    // 90 degrees about z: camera x -> world y, camera y -> world -x.
    const double q[4] = {std::cos(SimMath::kPi / 4), 0, 0, std::sin(SimMath::kPi / 4)};
    cam.SetQuatRel(q);
    cam.SetInteractionSpacePos(Vec3(0, 0.5, 0));
    cam.SetInteractionSpaceSize(Vec3(0.4, 0.2, 0.6));
    // Share (0.5, 0, 0.5): box offset (0.2, 0, 0.3), camera point (0.2, 0.5, 0.3),
    // turned (-0.5, 0.2, 0.3), plus (1,2,3) = (0.5, 2.2, 3.3).
    EXPECT_NEAR((cam.BoxToWorld(Vec3(0.5, 0, 0.5)) - Vec3(0.5, 2.2, 3.3)).length(), 0.0, 1e-12);
    // A quaternion of zero length leaves the rotation as it was.
    const double zero[4] = {0, 0, 0, 0};
    cam.SetQuatRel(zero);
    EXPECT_NEAR((cam.CameraToWorld(Vec3(1, 0, 0)) - Vec3(1, 3, 3)).length(), 0.0, 1e-12);
    // Index 0 / 1 only; the rest are ignored.
    cam.SetFOV(0, 1.0);
    cam.SetFOV(2, 2.0);
    cam.SetClip(1, 4.0);
    cam.SetClip(-1, 5.0);
    EXPECT_EQ(cam.GetFOV(0), 1.0);
    EXPECT_EQ(cam.GetFOV(2), 0.0);
    EXPECT_EQ(cam.GetClip(1), 4.0);
    EXPECT_EQ(cam.GetClip(-1), 0.0);
    EXPECT_EQ(cam.GetOsgRepresentation()->getNodeMask(), 0x8000000u);
}

const char* const kHead = R"(<SceneModel name="G"><Floor minX="-2" minY="-2" maxX="2" maxY="2"/>)";

std::string sceneWith(const std::string& camera) { return std::string(kHead) + camera + "</SceneModel>"; }

const char* const kGoodCamera =
    R"(<GestureCamera name="Cam" position="0.2 0.95 1.7" orientation="180 -20 0" fov="60 50" clip="0.1 1.5" clipRelative="false">
         <InteractionBox position="0 0.7 0" size="0.7 0.2 0.7"/>
         <Gesture name="Swipe"><Point time="0" position="0.4 0 0"/><Point time="1.2" position="-0.4 0 0"/></Gesture>
         <Gesture name="Up" hand="left"><Point time="0.5" position="0 0 -0.5"/><Point time="1" position="0 0 0.5"/></Gesture>
       </GestureCamera>)";

TEST(GestureSceneFormat, ReadsAndWritesBack)
{
    SceneModel scene;
    ASSERT_TRUE(scene.LoadXMLFromString(sceneWith(kGoodCamera)));
    ASSERT_EQ(scene.GetNumGestureCameras(), 1);
    VirtualCamera* cam = scene.GetGestureCamera(0);
    EXPECT_EQ(scene.GetGestureCamera(1), nullptr);
    EXPECT_EQ(cam->GetName(), "Cam");
    EXPECT_NEAR(cam->GetFOV(0), SimMath::ToRad(60), 1e-12);
    EXPECT_NEAR(cam->GetFOV(1), SimMath::ToRad(50), 1e-12);
    EXPECT_EQ(cam->GetClip(0), 0.1);
    EXPECT_EQ(cam->GetClip(1), 1.5);
    EXPECT_FALSE(cam->GetClipRelativeToCameraAxis());
    ASSERT_EQ(cam->GetNumGestures(), 2);
    EXPECT_TRUE(cam->GetGesture(0)->IsRightHand());
    EXPECT_FALSE(cam->GetGesture(1)->IsRightHand());
    EXPECT_EQ(scene.FindGesture("Up"), cam->GetGesture(1));
    EXPECT_EQ(scene.FindGesture("Down"), nullptr);
    EXPECT_EQ(cam->GetGesture(1)->GetBoxPath().GetDuration(), 0.5);
    // Heading 180 turns camera x to world -x: share x 0.4 of 0.7 m is 0.28 m
    // to the camera's right, world x 0.2 - 0.28 = -0.08; pitch -20 tilts the
    // box centre 0.7 m ahead down by 0.7 sin 20 = 0.2394 m.
    const Vec3 start = cam->GetGesture(0)->GetWorldPath().GetPoint(0);
    EXPECT_NEAR(start.x, -0.08, 1e-9);
    EXPECT_NEAR(start.z, 1.7 - 0.7 * std::sin(SimMath::ToRad(20)), 1e-9);
    // The camera and its gestures hang under the scene in the node tree.
    EXPECT_EQ(cam->GetParent(), &scene);
    EXPECT_EQ(cam->GetGesture(0)->GetParent(), cam);

    SceneModel again;
    ASSERT_TRUE(again.LoadXMLFromString(scene.ToXmlString()));
    ASSERT_EQ(again.GetNumGestureCameras(), 1);
    const VirtualCamera* cam2 = again.GetGestureCamera(0);
    EXPECT_NEAR((cam2->GetPosRel() - cam->GetPosRel()).length(), 0.0, 1e-9);
    EXPECT_NEAR((cam2->BoxToWorld(Vec3(0.5, 0.5, 0.5)) - cam->BoxToWorld(Vec3(0.5, 0.5, 0.5))).length(), 0.0, 1e-8);
    EXPECT_EQ(cam2->GetNumGestures(), 2);
    EXPECT_EQ(cam2->GetGesture(1)->GetBoxPath().GetNumPoints(), 2);
    EXPECT_EQ(again.ToXmlString(), scene.ToXmlString());
}

TEST(GestureSceneFormat, DrawingFollowsTheSwitches)
{
    SceneModel scene;
    ASSERT_TRUE(scene.LoadXMLFromString(sceneWith(kGoodCamera)));
    VirtualCamera* cam = scene.GetGestureCamera(0);
    osg::Group* g = cam->GetOsgRepresentation();
    // One drawing each: viewing volume, box, and the two gestures.
    EXPECT_EQ(g->getNumChildren(), 4u);
    cam->GetGesture(0)->SetVisible(false);
    EXPECT_EQ(g->getNumChildren(), 3u);
    cam->SetCameraVisible(false);
    EXPECT_EQ(g->getNumChildren(), 2u);
    cam->SetGesturesVisible(false);
    EXPECT_EQ(g->getNumChildren(), 1u);
    cam->SetInteractionVisible(false);
    EXPECT_EQ(g->getNumChildren(), 0u);
    // The scene's drawing holds the camera's.
    bool held = false;
    for (unsigned i = 0; i < scene.GetOsgRepresentation()->getNumChildren(); ++i)
        held = held || scene.GetOsgRepresentation()->getChild(i) == g;
    EXPECT_TRUE(held);
}

TEST(GestureSceneFormat, TimesAHairApartSurviveTheRoundTrip)
{
    // 1 and 1 + 1e-12 differ in the 13th digit.
    SceneModel scene;
    ASSERT_TRUE(scene.LoadXMLFromString(sceneWith(
        R"(<GestureCamera name="C" position="0 0 1"><Gesture name="G"><Point time="1" position="0.1 0 0"/>)"
        R"(<Point time="1.000000000001" position="0.1000000000001 0 0"/></Gesture></GestureCamera>)")));
    SceneModel back;
    ASSERT_TRUE(back.LoadXMLFromString(scene.ToXmlString()));
    const SimTimePath& p = back.GetGestureCamera(0)->GetGesture(0)->GetBoxPath();
    EXPECT_EQ(p.GetTime(1), 1.000000000001);
    EXPECT_EQ(p.GetPoint(1).x, 0.1000000000001);
}

TEST(GestureSceneFormat, RefusesBadCameras)
{
    const std::string ok2 = R"(<Point time="0" position="0 0 0"/><Point time="1" position="0.1 0 0"/>)";
    auto gesture = [&](const std::string& attrs, const std::string& points) {
        return R"(<GestureCamera name="C" position="0 0 1">)" + std::string("<Gesture ") + attrs + ">" + points +
               "</Gesture></GestureCamera>";
    };
    struct Case { const char* what; std::string xml; };
    const std::vector<Case> cases = {
        {"no name", R"(<GestureCamera position="0 0 1"/>)"},
        {"no position", R"(<GestureCamera name="C"/>)"},
        {"position not numbers", R"(<GestureCamera name="C" position="a b c"/>)"},
        {"position two numbers", R"(<GestureCamera name="C" position="1 2"/>)"},
        {"position four numbers", R"(<GestureCamera name="C" position="1 2 3 4"/>)"},
        {"position too far", R"(<GestureCamera name="C" position="0 100.5 1"/>)"},
        {"position nan", R"(<GestureCamera name="C" position="nan 0 1"/>)"},
        {"pitch beyond 90", R"(<GestureCamera name="C" position="0 0 1" orientation="0 91 0"/>)"},
        {"heading beyond 180", R"(<GestureCamera name="C" position="0 0 1" orientation="181 0 0"/>)"},
        {"fov zero", R"(<GestureCamera name="C" position="0 0 1" fov="0 40"/>)"},
        {"fov beyond 180", R"(<GestureCamera name="C" position="0 0 1" fov="60 180.5"/>)"},
        {"fov one number", R"(<GestureCamera name="C" position="0 0 1" fov="60"/>)"},
        {"near not below far", R"(<GestureCamera name="C" position="0 0 1" clip="1 1"/>)"},
        {"far beyond 10", R"(<GestureCamera name="C" position="0 0 1" clip="0.1 10.5"/>)"},
        {"negative near", R"(<GestureCamera name="C" position="0 0 1" clip="-0.1 2"/>)"},
        {"clipRelative word", R"(<GestureCamera name="C" position="0 0 1" clipRelative="yes"/>)"},
        {"two boxes", R"(<GestureCamera name="C" position="0 0 1"><InteractionBox position="0 0 0" size="1 1 1"/><InteractionBox position="0 0 0" size="1 1 1"/></GestureCamera>)"},
        {"box size zero", R"(<GestureCamera name="C" position="0 0 1"><InteractionBox position="0 0 0" size="1 0 1"/></GestureCamera>)"},
        {"box without size", R"(<GestureCamera name="C" position="0 0 1"><InteractionBox position="0 0 0"/></GestureCamera>)"},
        {"gesture without name", gesture("", ok2)},
        {"gesture with one point", gesture(R"(name="G")", R"(<Point time="0" position="0 0 0"/>)")},
        {"gesture without points", gesture(R"(name="G")", "")},
        {"times not rising", gesture(R"(name="G")", R"(<Point time="1" position="0 0 0"/><Point time="1" position="0 0 0"/>)")},
        {"negative time", gesture(R"(name="G")", R"(<Point time="-1" position="0 0 0"/><Point time="1" position="0 0 0"/>)")},
        {"time beyond 600 s", gesture(R"(name="G")", R"(<Point time="0" position="0 0 0"/><Point time="601" position="0 0 0"/>)")},
        {"point outside the box", gesture(R"(name="G")", R"(<Point time="0" position="0 0.6 0"/><Point time="1" position="0 0 0"/>)")},
        {"point without position", gesture(R"(name="G")", R"(<Point time="0"/><Point time="1" position="0 0 0"/>)")},
        {"unknown hand", gesture(R"(name="G" hand="both")", ok2)},
        {"gesture names repeat across cameras",
         gesture(R"(name="G")", ok2) + R"(<GestureCamera name="D" position="0 0 1"><Gesture name="G">)" + ok2 + "</Gesture></GestureCamera>"},
        {"camera names repeat", R"(<GestureCamera name="C" position="0 0 1"/><GestureCamera name="C" position="0 0 2"/>)"},
    };
    for (const Case& c : cases) {
        SceneModel scene;
        EXPECT_FALSE(scene.LoadXMLFromString(sceneWith(c.xml))) << c.what;
        EXPECT_EQ(SimKernelObject::GetLastErrorCode(), "0139") << c.what;
        EXPECT_EQ(scene.GetNumGestureCameras(), 0) << c.what;
    }
}

TEST(GestureSceneFormat, RefusesTooManyCamerasAndPoints)
{
    std::string many;
    for (int i = 0; i < 65; ++i) many += "<GestureCamera name=\"C" + std::to_string(i) + "\" position=\"0 0 1\"/>";
    SceneModel scene;
    EXPECT_FALSE(scene.LoadXMLFromString(sceneWith(many)));
    EXPECT_EQ(SimKernelObject::GetLastErrorCode(), "0139");

    std::string points;
    for (int i = 0; i <= 10000; ++i) points += "<Point time=\"" + std::to_string(i * 0.01) + "\" position=\"0 0 0\"/>";
    EXPECT_FALSE(scene.LoadXMLFromString(
        sceneWith(R"(<GestureCamera name="C" position="0 0 1"><Gesture name="G">)" + points + "</Gesture></GestureCamera>")));
    EXPECT_EQ(SimKernelObject::GetLastErrorCode(), "0139");
}

TEST(GestureSceneFormat, TruncatedAndGarbageScenesLeaveNoCamera)
{
    const std::string good = sceneWith(kGoodCamera);
    SceneModel scene;
    for (size_t cut : {good.size() / 2, good.size() - 20, good.find("<Gesture ") + 5}) {
        EXPECT_FALSE(scene.LoadXMLFromString(good.substr(0, cut))) << cut;
        EXPECT_EQ(scene.GetNumGestureCameras(), 0);
    }
    EXPECT_FALSE(scene.LoadXMLFromString(std::string("\x00\xff<GestureCamera", 16)));
    EXPECT_EQ(scene.GetNumGestureCameras(), 0);
    // A good scene after a bad one loads whole.
    EXPECT_TRUE(scene.LoadXMLFromString(good));
    EXPECT_EQ(scene.GetNumGestureCameras(), 1);
}

class GesturePerformance : public ::testing::Test {
protected:
    void SetUp() override
    {
        SimKernelObject::SetSimulationLevel(1);
        SimKernelObject::m_params[SimKernelObject::eParamCollisionAvoidance] = 0.0;
    }
    bool load(Simulation& sim, const std::string& user, const std::string& scenario = "TaskModels/CounterGestures.xml")
    {
        sim.SetScenarioFile(simtest::data(scenario));
        return sim.SetHumanFile_AvatarXml(simtest::man(), Cal3DModule::eMan) && sim.SetHumanFile_UserModelCurrent(user) &&
               sim.CreateHumanModel() && sim.LoadSceneModel(simtest::data("SceneModels/KitchenGestures.xml")) &&
               sim.LoadScenarioFile();
    }
    // Performs a gesture as the gesture test does and returns its recording.
    const VirtualGestureTracker* perform(Simulation& sim, const std::string& name)
    {
        MotionManager* motion = sim.GetHumanModel()->GetMotionManager();
        const VirtualGesture* g = sim.GetSceneModel()->FindGesture(name);
        if (!g || !motion->PerformGesture(*g)) return nullptr;
        EXPECT_FALSE(sim.GetHumanModel()->IsFree());
        for (int i = 0; i < 2000 && motion->IsBusy(); ++i) {
            sim.RunStep(true);
            const ::testing::AssertionResult held = simtest::withinJointLimits(*sim.GetHumanModel());
            if (!held) {
                ADD_FAILURE() << held.message();
                break;
            }
        }
        EXPECT_TRUE(sim.GetHumanModel()->IsFree());
        return motion->GetLastGestureTrackerByName(name);
    }
    static double maxOf(const std::vector<double>& v) { return v.empty() ? -1.0 : *std::max_element(v.begin(), v.end()); }
};

TEST_F(GesturePerformance, NormalUserFollowsBothGesturesClosely)
{
    Simulation sim;
    ASSERT_TRUE(load(sim, simtest::normalUser()));
    for (const char* name : {"Swipe", "Circle"}) {
        const VirtualGestureTracker* t = perform(sim, name);
        ASSERT_NE(t, nullptr) << name;
        EXPECT_TRUE(t->IsComplete());
        EXPECT_EQ(t->GetFileName(), simtest::normalUser());
        // One sample at the start and one per 1/60 s step of the path.
        const double duration = sim.GetSceneModel()->FindGesture(name)->GetBoxPath().GetDuration();
        EXPECT_EQ(t->GetPerformedPath().GetNumPoints(), 1 + static_cast<int>(std::lround(duration * 60.0))) << name;
        // On the path within 3 cm; the joint speed limit lets the hand lag a
        // little behind the same moment of the gesture.
        std::vector<double> times;
        EXPECT_LT(maxOf(t->GetPathDeviation(SimTimePath::eNearest, true, times)), 0.03) << name;
        EXPECT_LT(maxOf(t->GetPathDeviation(SimTimePath::eSameTime, true, times)), 0.08) << name;
    }
}

TEST_F(GesturePerformance, LimitedShoulderLeavesTheOverheadCircle)
{
    Simulation sim;
    ASSERT_TRUE(load(sim, simtest::limitedUser()));
    const VirtualGestureTracker* swipe = perform(sim, "Swipe");
    const VirtualGestureTracker* circle = perform(sim, "Circle");
    ASSERT_NE(swipe, nullptr);
    ASSERT_NE(circle, nullptr);
    std::vector<double> times;
    // The swipe stays at chest height, within 95 degrees of flexion.
    EXPECT_LT(maxOf(swipe->GetPathDeviation(SimTimePath::eNearest, true, times)), 0.03);
    // The top of the circle is 0.245 m above the box centre at 1.7 m, about
    // 0.5 m above the shoulder: beyond 95 degrees of flexion.
    EXPECT_GT(maxOf(circle->GetPathDeviation(SimTimePath::eNearest, true, times)), 0.10);
}

TEST_F(GesturePerformance, BusyBodyRefusesASecondGestureAndResetDropsIt)
{
    Simulation sim;
    ASSERT_TRUE(load(sim, simtest::normalUser()));
    MotionManager* motion = sim.GetHumanModel()->GetMotionManager();
    VirtualGesture* swipe = sim.GetSceneModel()->FindGesture("Swipe");
    ASSERT_TRUE(motion->PerformGesture(*swipe));
    EXPECT_FALSE(motion->PerformGesture(*sim.GetSceneModel()->FindGesture("Circle")));
    // Without the test flag the idle simulation does not move the gesture on.
    const Vec3 before = sim.GetHumanModel()->GetHandPosition(true);
    sim.RunStep(false);
    EXPECT_NEAR((sim.GetHumanModel()->GetHandPosition(true) - before).length(), 0.0, 1e-12);
    sim.RunStep(true);
    EXPECT_GT((sim.GetHumanModel()->GetHandPosition(true) - before).length(), 0.0);
    sim.Reset();
    EXPECT_FALSE(motion->IsBusy());
    EXPECT_TRUE(sim.GetHumanModel()->IsFree());
    EXPECT_EQ(motion->GetLastGestureTrackerByName("Swipe"), nullptr);
    // A gesture without a camera or with a single point cannot be performed.
    VirtualGesture loose("Loose", true);
    loose.AddPoint(0, Vec3());
    loose.AddPoint(1, Vec3());
    EXPECT_FALSE(motion->PerformGesture(loose));
}

TEST_F(GesturePerformance, ScenarioRulesPerformGesturesBeforeGoingOn)
{
    Simulation sim;
    ASSERT_TRUE(load(sim, simtest::normalUser()));
    TaskManager* tm = sim.GetTaskManager();
    tm->SetRunState(TaskManager::eRunning);
    bool busySeenWhileLookDone = false;
    int steps = 0;
    while (tm->GetRunState() == TaskManager::eRunning && steps < 5000) {
        sim.RunStep(false);
        ++steps;
        if (tm->GetTask("LookAtCamera")->GetState() == Task::eSucceeded &&
            tm->GetTask("ReachCounter")->GetState() == Task::eNotStarted && !sim.GetHumanModel()->IsFree())
            busySeenWhileLookDone = true;
    }
    EXPECT_EQ(tm->GetRunState(), TaskManager::eSucceeded) << tm->GetCurrentFeedback();
    EXPECT_TRUE(busySeenWhileLookDone) << "the swipe ran between the two tasks";
    MotionManager* motion = sim.GetHumanModel()->GetMotionManager();
    // The circle, started by the last task's rule, was recorded to its end before the run ended.
    ASSERT_NE(motion->GetLastGestureTrackerByName("Swipe"), nullptr);
    ASSERT_NE(motion->GetLastGestureTrackerByName("Circle"), nullptr);
    EXPECT_FALSE(motion->IsBusy());
    EXPECT_TRUE(sim.GetHumanModel()->IsFree());
}

TEST_F(GesturePerformance, FailedRunEndsOnlyAfterItsGesture)
{
    Simulation sim;
    ASSERT_TRUE(load(sim, simtest::normalUser()));
    // The camera point is 0.95 m ahead of the user: out of reach within 1 s.
    TaskManager* tm = sim.GetTaskManager();
    ASSERT_TRUE(tm->LoadScenarioFromString(
        R"(<Scenario name="S"><Task id="Far" type="Reach" target="Gesture camera" timeLimit="1"/>)"
        R"(<Rule task="Far" on="failed"><Result kind="7" value="Swipe"/></Rule></Scenario>)"));
    tm->BindGestures(sim.GetSceneModel(), sim.GetHumanModel());
    tm->SetRunState(TaskManager::eRunning);
    int steps = 0, runningWhileBusy = 0;
    while (tm->GetRunState() == TaskManager::eRunning && steps < 2000) {
        sim.RunStep(false);
        ++steps;
        if (tm->GetTask("Far")->GetState() == Task::eFailed && tm->GetRunState() == TaskManager::eRunning) ++runningWhileBusy;
    }
    EXPECT_EQ(tm->GetRunState(), TaskManager::eFailed);
    EXPECT_NE(tm->GetCurrentFeedback().find("Right hand did not reach 'Gesture camera'"), std::string::npos)
        << tm->GetCurrentFeedback();
    // The swipe (1.2 s = 72 steps on its path, after its approach) ran between the failure and the end.
    EXPECT_GE(runningWhileBusy, 72);
    EXPECT_NE(sim.GetHumanModel()->GetMotionManager()->GetLastGestureTrackerByName("Swipe"), nullptr);
    EXPECT_TRUE(sim.GetHumanModel()->IsFree());
}

TEST(GestureScenario, RuleNamingAMissingGestureIsRefused)
{
    const std::string scenario =
        R"(<Scenario name="S"><Task id="A" type="LookAt" target="Cam"/><Rule task="A" on="succeeded"><Result kind="7" value="Wave"/></Rule></Scenario>)";
    SceneModel scene;
    ASSERT_TRUE(scene.LoadXMLFromString(sceneWith(kGoodCamera) .replace(std::string(kHead).size(), 0,
                                        R"(<PointOfInterest name="Cam" position="0 1 1.5"/>)")));
    TaskManager tm;
    ASSERT_TRUE(tm.LoadScenarioFromString(scenario));
    EXPECT_FALSE(tm.CheckAgainstScene(&scene));
    EXPECT_EQ(SimKernelObject::GetLastErrorCode(), "0149");
    EXPECT_FALSE(tm.CheckAgainstScene(nullptr));
    // Unbound, the result cannot start anything.
    EXPECT_EQ(tm.GetTaskRule(0)->GetResult(0)->GetNode(), nullptr);
    EXPECT_FALSE(tm.GetTaskRule(0)->GetResult(0)->Execute());

    TaskManager ok;
    std::string swipe = scenario;
    swipe.replace(swipe.find("Wave"), 4, "Swipe");
    ASSERT_TRUE(ok.LoadScenarioFromString(swipe));
    EXPECT_TRUE(ok.CheckAgainstScene(&scene));
    ok.BindGestures(&scene, nullptr);
    EXPECT_EQ(ok.GetTaskRule(0)->GetResult(0)->GetNode(), scene.FindGesture("Swipe"));
    EXPECT_FALSE(ok.GetTaskRule(0)->GetResult(0)->Execute()) << "no body to perform it";
}

}  // namespace
