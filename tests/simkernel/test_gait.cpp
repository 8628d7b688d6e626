// Walking: step counts of straight paths worked out by hand, paths that keep
// off every object's footprint (checked here point by point, not with the
// module's own geometry), targets the body cannot reach, the time limit at
// the user's gait speed, and the legs swinging in turn during the walk.
#include "GaitModule.h"
#include "GaitTaskRunner.h"
#include "HumanModel.h"
#include "SceneModel.h"
#include "SceneObject.h"
#include "SimTestSupport.h"
#include "Simulation.h"
#include "Task.h"
#include "TaskManager.h"
#include "UserCapabilities.h"

#include "TestSupport.h"

#include <QTemporaryDir>

#include <osg/Geode>
#include <osg/Geometry>
#include <osg/Group>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace {

const double kPi = 3.14159265358979323846;

std::unique_ptr<SceneModel> sceneFrom(const std::string& xml)
{
    std::unique_ptr<SceneModel> s(new SceneModel);
    EXPECT_TRUE(s->LoadXMLFromString(xml));
    return s;
}

// An empty 6 m square room.
const char* const kEmptyRoom = "<SceneModel name='Room'><Floor minX='-3' minY='-3' maxX='3' maxY='3'/></SceneModel>";

std::unique_ptr<HumanModel> userAt(double x, double y, bool withUserModel)
{
    std::unique_ptr<HumanModel> h;
    if (withUserModel) {
        UserCapabilities u;
        EXPECT_TRUE(u.LoadFromFile(simtest::normalUser()));
        h.reset(new HumanModel(nullptr, &u));
    } else {
        h.reset(new HumanModel(nullptr, nullptr));
    }
    h->SetTranslation(osg::Vec3d(x, y, 0.0));
    return h;
}

// Is (x, y) inside the floor outline of object o (box by its rotated
// rectangle, cylinder and sphere by their disc)? And how far outside is it?
double distanceOutside(const SceneObject& o, double x, double y)
{
    const double dx = x - o.position.x, dy = y - o.position.y;
    if (o.shape == SceneObject::eCylinder || o.shape == SceneObject::eSphere)
        return std::hypot(dx, dy) - 0.5 * o.size.x;
    const double h = o.heading * kPi / 180.0;
    // Into the object's own axes.
    const double lx = std::cos(h) * dx + std::sin(h) * dy, ly = -std::sin(h) * dx + std::cos(h) * dy;
    const double ox = std::fabs(lx) - 0.5 * o.size.x, oy = std::fabs(ly) - 0.5 * o.size.y;
    if (ox <= 0.0 && oy <= 0.0) return std::max(ox, oy);   // inside: negative
    return std::hypot(std::max(ox, 0.0), std::max(oy, 0.0));
}

// Smallest distance of the path from any object footprint, walking every
// segment in 5 mm steps.
double closestApproach(const GaitModule& gait, const SceneModel& scene)
{
    double worst = 1e9;
    const auto& p = gait.GetPath();
    for (size_t i = 1; i < p.size(); ++i) {
        const double len = (p[i] - p[i - 1]).length();
        const int n = std::max(1, static_cast<int>(std::ceil(len / 0.005)));
        for (int k = 0; k <= n; ++k) {
            const osg::Vec3d q = p[i - 1] + (p[i] - p[i - 1]) * (static_cast<double>(k) / n);
            for (int j = 0; j < scene.GetNumObjects(); ++j)
                worst = std::min(worst, distanceOutside(*scene.GetObject(j), q.x(), q.y()));
        }
    }
    return worst;
}

}  // namespace

// ---------------------------------------------------------------------------
// Step counts of a straight 2 m walk from (-1, 0) to (1, 0) in an empty room.

struct StepCase {
    const char* name;
    bool userModel;          // NormalUser.usi: step 0.70 m, width 0.10 m, 133 cm/sec
    double stepLength;       // > 0: set by hand (width 0.1, speed 1)
    int steps;
    double lastStepX;        // where the last footstep lands
};

class StraightWalk : public ::testing::TestWithParam<StepCase> {};

TEST_P(StraightWalk, StepCountByHand)
{
    const StepCase& c = GetParam();
    auto scene = sceneFrom(kEmptyRoom);
    auto human = userAt(-1.0, 0.0, c.userModel);
    GaitModule* gait = human->GetGaitModule();
    if (c.stepLength > 0.0) gait->SetGaitParameters(c.stepLength, 0.1, 1.0);
    gait->SetScene(scene.get());
    gait->SetTargetPos(1.0, 0.0, 0.0);
    ASSERT_TRUE(gait->ComputeSteps()) << gait->GetFailureReason();
    // Nothing in the way: the path is the straight line.
    ASSERT_EQ(gait->GetPath().size(), 2u);
    EXPECT_NEAR(gait->GetPathLength(), 2.0, 1e-12);
    EXPECT_EQ(gait->GetStepCount(), c.steps);
    ASSERT_EQ(gait->GetFootsteps().size(), static_cast<size_t>(c.steps));
    EXPECT_NEAR(gait->GetFootsteps().back().x, c.lastStepX, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Table, StraightWalk,
    ::testing::Values(
        // 2.0 / 0.70 = 2.857 -> 3 steps; they land at 0.7, 1.4 and 2.0 m along.
        StepCase{"UserModelStep", true, 0.0, 3, 1.0},
        // No user model: normative 0.705 m; 2.0 / 0.705 = 2.837 -> 3 steps.
        StepCase{"NormativeStep", false, 0.0, 3, 1.0},
        // 2.0 / 0.5 = 4 exactly: no fifth step for rounding dust.
        StepCase{"WholeNumberOfSteps", false, 0.5, 4, 1.0},
        // 2.0 / 0.4 = 5.
        StepCase{"ShortSteps", false, 0.4, 5, 1.0},
        // 2.0 / 1.5 = 1.33 -> 2 steps.
        StepCase{"LongSteps", false, 1.5, 2, 1.0}),
    [](const ::testing::TestParamInfo<StepCase>& i) { return std::string(i.param.name); });

TEST(GaitSteps, FeetAlternateRightFirstHalfAStepWidthEitherSide)
{
    auto scene = sceneFrom(kEmptyRoom);
    auto human = userAt(-1.0, 0.0, true);
    GaitModule* gait = human->GetGaitModule();
    gait->SetScene(scene.get());
    gait->SetTargetPos(1.0, 0.0, 0.0);
    ASSERT_TRUE(gait->ComputeSteps());
    // Walking along +x the body's right is -y; width 0.10 m puts each foot
    // 0.05 m off the line. Steps end at -1 + 0.7 = -0.3, -1 + 1.4 = 0.4, 1.0.
    struct Foot { double x, y; bool right; };
    const Foot want[] = {{-0.3, -0.05, true}, {0.4, 0.05, false}, {1.0, -0.05, true}};
    ASSERT_EQ(gait->GetFootsteps().size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        const GaitModule::Footstep& f = gait->GetFootsteps()[i];
        EXPECT_NEAR(f.x, want[i].x, 1e-9) << i;
        EXPECT_NEAR(f.y, want[i].y, 1e-9) << i;
        EXPECT_EQ(f.right, want[i].right) << i;
        // Facing +x: heading -90 degrees (0 faces +y, positive turns left).
        EXPECT_NEAR(f.heading, -kPi / 2, 1e-12) << i;
    }
    // 2 m at 1.33 m/s.
    EXPECT_NEAR(gait->GetWalkDuration(), 2.0 / 1.33, 1e-12);
}

TEST(GaitSteps, UserModelValuesReplaceTheNormativeOnes)
{
    auto withUser = userAt(0, 0, true);
    EXPECT_DOUBLE_EQ(withUser->GetGaitModule()->GetStepLength(), 0.70);
    EXPECT_DOUBLE_EQ(withUser->GetGaitModule()->GetStepWidth(), 0.10);
    EXPECT_DOUBLE_EQ(withUser->GetGaitModule()->GetSpeed(), 1.33);   // 133 cm/sec
    auto without = userAt(0, 0, false);
    EXPECT_DOUBLE_EQ(without->GetGaitModule()->GetStepLength(), GaitModule::kNormStepLength);
    EXPECT_DOUBLE_EQ(without->GetGaitModule()->GetSpeed(), GaitModule::kNormSpeed);
    // Implausible values leave the current ones.
    GaitModule* g = without->GetGaitModule();
    g->SetGaitParameters(-1.0, 5.0, std::nan(""));
    EXPECT_DOUBLE_EQ(g->GetStepLength(), GaitModule::kNormStepLength);
    EXPECT_DOUBLE_EQ(g->GetStepWidth(), GaitModule::kNormStepWidth);
    EXPECT_DOUBLE_EQ(g->GetSpeed(), GaitModule::kNormSpeed);
}

// ---------------------------------------------------------------------------
// Paths around objects.

struct DetourCase {
    const char* name;
    const char* scene;
    double start[2], goal[2];
    double maxLength;   // a generous bound on the detour, estimated by hand
};

class Detour : public ::testing::TestWithParam<DetourCase> {};

TEST_P(Detour, NoSegmentCrossesAnObjectFootprint)
{
    const DetourCase& c = GetParam();
    std::unique_ptr<SceneModel> scene(new SceneModel);
    const std::string xml = c.scene;
    ASSERT_TRUE(xml.empty() ? scene->LoadXML(simtest::kitchen()) : scene->LoadXMLFromString(xml));
    auto human = userAt(c.start[0], c.start[1], true);
    GaitModule* gait = human->GetGaitModule();
    gait->SetScene(scene.get());
    gait->SetTargetPos(c.goal[0], c.goal[1], 0.0);
    ASSERT_TRUE(gait->ComputePath()) << gait->GetFailureReason();
    const auto& p = gait->GetPath();
    ASSERT_GE(p.size(), 3u) << "the straight line is blocked in every case, so the path must turn";
    EXPECT_NEAR(p.front().x(), c.start[0], 1e-12);
    EXPECT_NEAR(p.front().y(), c.start[1], 1e-12);
    EXPECT_NEAR(p.back().x(), c.goal[0], 1e-12);
    EXPECT_NEAR(p.back().y(), c.goal[1], 1e-12);
    // Off every footprint, with most of the body's 0.25 m of room kept.
    EXPECT_GT(closestApproach(*gait, *scene), 0.2);
    // Every point on the floor.
    const osg::BoundingBox f = scene->ComputeFloorAABB();
    for (const osg::Vec3d& q : p) {
        EXPECT_GE(q.x(), f.xMin());
        EXPECT_LE(q.x(), f.xMax());
        EXPECT_GE(q.y(), f.yMin());
        EXPECT_LE(q.y(), f.yMax());
    }
    // Longer than the straight line, but no wild detour.
    const double straight = std::hypot(c.goal[0] - c.start[0], c.goal[1] - c.start[1]);
    EXPECT_GT(gait->GetPathLength(), straight);
    EXPECT_LT(gait->GetPathLength(), c.maxLength);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Detour,
    ::testing::Values(
        // From behind the kitchen shelf (x -0.3..0.7 at y 0.3..0.64) to the
        // front: the straight line at x = 0.2 runs through it.
        // Round the east end (the phone leaves no room at the west end):
        // (0.2, 1.4) -> (0.95, 0.89) -> (0.95, 0.05) -> (0.2, -0.6) is about
        // 0.91 + 0.84 + 0.99 = 2.74 m.
        DetourCase{"KitchenShelf", "", {0.2, 1.4}, {0.2, -0.6}, 3.5},
        // The straight line passes 0.067 m from the panel's corner (0.7, 0.64):
        // too close for the body; the detour adds little to 1.64 m.
        DetourCase{"KitchenShelfToDoor", "", {0.2, 1.4}, {1.2, 0.1}, 2.5},
        // A box turned 30 degrees and a column between start and goal.
        DetourCase{"TurnedBoxAndColumn",
                   "<SceneModel name='R'><Floor minX='-3' minY='-3' maxX='3' maxY='3'/>"
                   "<Object name='Crate' shape='box' position='0 0 0.5' size='1.0 0.3 1.0' heading='30'/>"
                   "<Object name='Column' shape='cylinder' position='0 1.2 1' size='0.5 0.5 2'/></SceneModel>",
                   {0.0, -1.5}, {0.0, 2.2}, 5.0},
        // A wall from x = -3 to 2 leaves a 1 m gap at the east; round its end,
        // twice hypot(2.25, 1) = 4.92 m at most for the tangent path.
        DetourCase{"WallWithAGap",
                   "<SceneModel name='R'><Floor minX='-3' minY='-3' maxX='3' maxY='3'/>"
                   "<Object name='Wall' shape='box' position='-0.5 0 1' size='5 0.1 2'/></SceneModel>",
                   {0.0, -1.0}, {0.0, 1.0}, 5.2}),
    [](const ::testing::TestParamInfo<DetourCase>& i) { return std::string(i.param.name); });

TEST(GaitPath, ObjectsAboveTheBodyOrFlatOnTheFloorAreNotInTheWay)
{
    // A lamp 2.5 m up and a 1 cm mat: the user walks under one and over the other.
    auto scene = sceneFrom("<SceneModel name='R'><Floor minX='-3' minY='-3' maxX='3' maxY='3'/>"
                           "<Object name='Lamp' shape='sphere' position='0 0 2.5' size='0.6 0.6 0.6'/>"
                           "<Object name='Mat' shape='box' position='0 0.5 0.005' size='1 1 0.01'/></SceneModel>");
    auto human = userAt(0.0, -1.0, true);
    GaitModule* gait = human->GetGaitModule();
    gait->SetScene(scene.get());
    gait->SetTargetPos(0.0, 1.5, 0.0);
    ASSERT_TRUE(gait->ComputePath());
    EXPECT_EQ(gait->GetPath().size(), 2u);
}

struct UnreachableCase {
    const char* name;
    const char* scene;
    double goal[2];
    const char* reason;
};

class Unreachable : public ::testing::TestWithParam<UnreachableCase> {};

TEST_P(Unreachable, NoPathAndTheReason)
{
    auto scene = sceneFrom(GetParam().scene);
    auto human = userAt(-2.0, -2.0, true);
    GaitModule* gait = human->GetGaitModule();
    gait->SetScene(scene.get());
    gait->SetTargetPos(GetParam().goal[0], GetParam().goal[1], 0.0);
    EXPECT_FALSE(gait->ComputePath());
    EXPECT_FALSE(gait->ComputeSteps());
    EXPECT_FALSE(gait->HasPath());
    EXPECT_EQ(gait->GetStepCount(), 0.0);
    EXPECT_EQ(gait->GetFailureReason(), GetParam().reason);
}

// A pen of four walls (inner 1.2 m square round (1, 1)).
#define PEN                                                                                              \
    "<SceneModel name='R'><Floor minX='-3' minY='-3' maxX='3' maxY='3'/>"                               \
    "<Object name='N' shape='box' position='1 1.65 1' size='1.4 0.1 2'/>"                               \
    "<Object name='S' shape='box' position='1 0.35 1' size='1.4 0.1 2'/>"                               \
    "<Object name='E' shape='box' position='1.65 1 1' size='0.1 1.4 2'/>"                               \
    "<Object name='W' shape='box' position='0.35 1 1' size='0.1 1.4 2'/>"                               \
    "<Object name='Post' shape='cylinder' position='-1 -1 1' size='0.4 0.4 2'/></SceneModel>"

INSTANTIATE_TEST_SUITE_P(
    Table, Unreachable,
    ::testing::Values(UnreachableCase{"EnclosedTarget", PEN, {1.0, 1.0}, "no way past the objects of the scene leads there"},
                      UnreachableCase{"TargetOffTheFloor", PEN, {4.0, 0.0}, "the target is off the floor"},
                      // 0.1 m from the post's surface: no room for a 0.25 m body.
                      UnreachableCase{"TargetAgainstAnObject", PEN, {-0.7, -1.0},
                                      "the target leaves the user no room: it is in or too close to an object or a wall"},
                      UnreachableCase{"TargetAgainstTheWall", PEN, {2.9, 0.0},
                                      "the target leaves the user no room: it is in or too close to an object or a wall"}),
    [](const ::testing::TestParamInfo<UnreachableCase>& i) { return std::string(i.param.name); });

TEST(GaitPath, HugeFloorCoarsensTheGridAndStillCountsStepsByHand)
{
    // 10 km square: cells grow until at most 300000 fit, yet a clear straight
    // walk stays the straight line: 50 m / 0.705 m = 70.9 -> 71 steps.
    auto scene = sceneFrom("<SceneModel name='R'><Floor minX='-5000' minY='-5000' maxX='5000' maxY='5000'/>"
                           "<Object name='Block' shape='box' position='25 30 1' size='4 4 2'/></SceneModel>");
    auto human = userAt(0.0, 0.0, false);
    GaitModule* gait = human->GetGaitModule();
    gait->SetScene(scene.get());
    gait->SetTargetPos(50.0, 0.0, 0.0);
    ASSERT_TRUE(gait->ComputeSteps());
    EXPECT_EQ(gait->GetPath().size(), 2u);
    EXPECT_EQ(gait->GetStepCount(), 71.0);
    // Straight through the block is refused; the way round keeps off it.
    gait->SetTargetPos(25.0, 60.0, 0.0);
    human->SetTranslation(osg::Vec3d(25.0, 0.0, 0.0));
    ASSERT_TRUE(gait->ComputePath()) << gait->GetFailureReason();
    EXPECT_GE(gait->GetPath().size(), 3u);
    EXPECT_GT(closestApproach(*gait, *scene), 0.2);
}

TEST(GaitPath, SceneWithoutAFloorWalksRoundItsObjects)
{
    // No floor: the walkable area is what surrounds the objects, the user and
    // the target; a 1 m box between (0, 0) and (3, 0) is walked round.
    auto scene = sceneFrom("<SceneModel name='R'><Object name='Box' shape='box' position='1.5 0 0.5' size='1 1 1'/></SceneModel>");
    ASSERT_FALSE(scene->HasFloor());
    auto human = userAt(0.0, 0.0, false);
    GaitModule* gait = human->GetGaitModule();
    gait->SetScene(scene.get());
    gait->SetTargetPos(3.0, 0.0, 0.0);
    ASSERT_TRUE(gait->ComputePath()) << gait->GetFailureReason();
    EXPECT_GE(gait->GetPath().size(), 3u);
    EXPECT_GT(closestApproach(*gait, *scene), 0.2);
}

TEST(GaitGraphics, FloorGraphShowsBeforeAnySearchAndTheSwitchesHideIt)
{
    auto scene = sceneFrom(kEmptyRoom);
    auto human = userAt(0.0, 0.0, false);
    GaitModule* gait = human->GetGaitModule();
    gait->SetScene(scene.get());
    osg::Group* g = gait->GetOsgRepresentation();
    ASSERT_EQ(g->getNumChildren(), 2u);
    osg::Geode* graph = g->getChild(0)->asGeode();
    osg::Geode* path = g->getChild(1)->asGeode();
    EXPECT_EQ(graph->getNumDrawables(), 0u);
    gait->SetVisibleGraph(true);
    EXPECT_NE(graph->getNodeMask(), 0u);
    ASSERT_GE(graph->getNumDrawables(), 1u);
    // Free cells first: 5 cm cells over 6 m, centres at -2.975 + 0.05 i; the
    // body needs 0.25 m to each wall, so i runs from 5 to 114: 110 x 110.
    const osg::Array* freeCells = graph->getDrawable(0)->asGeometry()->getVertexArray();
    EXPECT_EQ(freeCells->getNumElements(), 110u * 110u);
    gait->SetVisibleGraph(false);
    EXPECT_EQ(graph->getNodeMask(), 0u);
    gait->SetVisiblePath(false);
    EXPECT_EQ(path->getNodeMask(), 0u);
    gait->SetTargetPos(1.0, 0.0, 0.0);
    ASSERT_TRUE(gait->ComputeSteps());
    // Path line plus one outline per footstep: 1 m / 0.705 m -> 2 steps.
    EXPECT_EQ(path->getNumDrawables(), 3u);
}

TEST(GaitTask, GoalMovedDuringTheWalkEndsItWithAReason)
{
    QTemporaryDir dir;
    const std::string scene = dir.path().toStdString() + "/scene.xml";
    const std::string sc = dir.path().toStdString() + "/sc.xml";
    testsupport::writeFile(scene, kEmptyRoom);
    testsupport::writeFile(sc, "<Scenario name='S' start='-1 0 0'><Task id='G' type='Gait' goal='1 0 0'/></Scenario>");
    Simulation sim;
    ASSERT_TRUE(sim.CreateHumanModel());
    ASSERT_TRUE(sim.LoadSceneModel(scene));
    sim.SetScenarioFile(sc);
    ASSERT_TRUE(sim.LoadScenarioFile());
    // The module hangs under the human model in the object tree.
    EXPECT_EQ(sim.GetHumanModel()->GetGaitModule()->GetParent(), sim.GetHumanModel());
    EXPECT_EQ(sim.GetHumanModel()->GetGaitModule()->GetClassType(), SimKernelNode::eGaitModule);
    sim.GetTaskManager()->SetRunState(TaskManager::eRunning);
    for (int i = 0; i < 10; ++i) sim.RunStep(false);
    ASSERT_EQ(sim.GetTaskManager()->GetRunState(), TaskManager::eRunning);
    sim.GetHumanModel()->GetGaitModule()->SetTargetPos(0.0, 2.0, 0.0);
    sim.RunStep(false);
    EXPECT_EQ(sim.GetTaskManager()->GetRunState(), TaskManager::eFailed);
    EXPECT_EQ(sim.GetTaskManager()->GetCurrentFeedback(), "The walk to (1, 0) was cut short: its path was dropped on the way.\n");
}

TEST(GaitPath, WithoutASceneThereIsNoPath)
{
    auto human = userAt(0, 0, false);
    human->GetGaitModule()->SetTargetPos(1, 0, 0);
    EXPECT_FALSE(human->GetGaitModule()->ComputePath());
    EXPECT_EQ(human->GetGaitModule()->GetFailureReason(), "there is no scene to walk in");
}

// ---------------------------------------------------------------------------
// The walk.

TEST(GaitWalk, LegsSwingInTurnAndTheBodyEndsAtTheTarget)
{
    auto scene = sceneFrom(kEmptyRoom);
    auto human = userAt(-1.0, 0.0, true);
    GaitModule* gait = human->GetGaitModule();
    gait->SetScene(scene.get());
    gait->SetTargetPos(1.0, 0.0, 0.0);
    ASSERT_TRUE(gait->StartWalk());
    auto deg = [&](const char* joint) {
        std::vector<double> a;
        EXPECT_TRUE(human->GetCurrentConfiguration().GetJointAngles(joint, a));
        return a.empty() ? 0.0 : a[0] * 180.0 / kPi;
    };
    // Half of the first step (0.35 m at 1.33 m/s): the right leg swings at
    // phase 0.5: hip -10 + 35 * (1 - cos 90deg) / 2 = 7.5, knee 60 * sin 90deg
    // = 60, ankle 5; the left (stance) hip 25 - 17.5 = 7.5, its knee 5.
    EXPECT_FALSE(gait->StepWalk(0.35 / 1.33));
    EXPECT_EQ(gait->GetCurrentStep(), 1);
    EXPECT_NEAR(human->GetTranslation().x(), -0.65, 1e-9);
    EXPECT_NEAR(deg("RightUpperLeg_joint"), 7.5, 1e-6);
    EXPECT_NEAR(deg("RightKnee_joint"), 60.0, 1e-6);
    EXPECT_NEAR(deg("RightAnkle_joint"), 5.0, 1e-6);
    EXPECT_NEAR(deg("LeftUpperLeg_joint"), 7.5, 1e-6);
    EXPECT_NEAR(deg("LeftKnee_joint"), 5.0, 1e-6);
    // A quarter into the second step (0.7 + 0.175 m): now the left leg swings,
    // phase 0.25: knee 60 * sin 45deg = 42.43, hip -10 + 35 * (1 - cos 45deg) / 2 = -4.874.
    EXPECT_FALSE(gait->StepWalk(0.525 / 1.33));
    EXPECT_EQ(gait->GetCurrentStep(), 2);
    EXPECT_NEAR(deg("LeftKnee_joint"), 60.0 * std::sqrt(0.5), 1e-6);
    EXPECT_NEAR(deg("LeftUpperLeg_joint"), -10.0 + 17.5 * (1.0 - std::sqrt(0.5)), 1e-6);
    EXPECT_NEAR(deg("RightKnee_joint"), 5.0, 1e-6);
    // Facing along the path, +x: the body's forward (0, 1) turned to (1, 0).
    const osg::Vec3d forward = human->GetRotation() * osg::Vec3d(0, 1, 0);
    EXPECT_NEAR(forward.x(), 1.0, 1e-9);
    EXPECT_NEAR(forward.y(), 0.0, 1e-9);
    // The rest of the 2 m: it stands at the target with straight legs.
    EXPECT_TRUE(gait->StepWalk(10.0));
    EXPECT_NEAR(human->GetTranslation().x(), 1.0, 1e-9);
    EXPECT_NEAR(human->GetTranslation().y(), 0.0, 1e-9);
    EXPECT_NEAR(deg("RightKnee_joint"), 0.0, 1e-9);
    EXPECT_FALSE(gait->IsWalking());
}

// ---------------------------------------------------------------------------
// "Gait" tasks in a run.

struct GaitTaskCase {
    const char* name;
    const char* task;        // inside <Scenario start='-1 0 0'>
    int endState;
    const char* feedbackStart;
};

class GaitTaskRun : public ::testing::TestWithParam<GaitTaskCase> {};

TEST_P(GaitTaskRun, EndsAsExpected)
{
    QTemporaryDir dir;
    const std::string scene = dir.path().toStdString() + "/scene.xml";
    const std::string sc = dir.path().toStdString() + "/sc.xml";
    testsupport::writeFile(scene, PEN);
    testsupport::writeFile(sc, std::string("<Scenario name='S' start='-2 -2 0'>") + GetParam().task + "</Scenario>");
    Simulation sim;
    ASSERT_TRUE(sim.SetHumanFile_UserModelCurrent(simtest::normalUser()));
    ASSERT_TRUE(sim.CreateHumanModel());
    ASSERT_TRUE(sim.LoadSceneModel(scene));
    sim.SetScenarioFile(sc);
    ASSERT_TRUE(sim.LoadScenarioFile());
    EXPECT_TRUE(sim.ContainsGaitTypeScenario());
    sim.GetTaskManager()->SetRunState(TaskManager::eRunning);
    for (int i = 0; i < 20000 && sim.GetTaskManager()->GetRunState() == TaskManager::eRunning; ++i) sim.RunStep(false);
    EXPECT_EQ(sim.GetTaskManager()->GetRunState(), GetParam().endState);
    EXPECT_EQ(sim.GetTaskManager()->GetCurrentFeedback().rfind(GetParam().feedbackStart, 0), 0u)
        << sim.GetTaskManager()->GetCurrentFeedback();
}

INSTANTIATE_TEST_SUITE_P(
    Table, GaitTaskRun,
    ::testing::Values(
        // From (-2, -2) to (0, -2): 2 m at 1.33 m/s takes 1.504 s.
        GaitTaskCase{"ReachesTheGoal", "<Task id='G' type='Gait' goal='0 -2 0' timeLimit='2'/>", 2,
                     "Scenario 'S' completed: 1 of 1 tasks succeeded in 1.5 seconds."},
        GaitTaskCase{"TimeLimitAtTheUsersSpeed", "<Task id='G' type='Gait' goal='0 -2 0' timeLimit='1'/>", 3,
                     "The user did not reach (0, -2) within the time limit of 1 seconds: the walk of 2 m takes 1.5 "
                     "seconds at the user's gait speed of 1.33 m/s.\n"},
        GaitTaskCase{"EnclosedGoal", "<Task id='G' type='Gait' goal='1 1 0'/>", 3,
                     "The user cannot walk to (1, 1): no way past the objects of the scene leads there.\n"},
        // Walking to a named object walks to its centre, which the post fills.
        GaitTaskCase{"NamedTargetInsideAnObject", "<Task id='G' type='Gait' target='Post'/>", 3,
                     "The user cannot walk to 'Post': the target leaves the user no room"},
        // Two walks in a row: the second starts where the first ended.
        GaitTaskCase{"ThereAndBack",
                     "<Task id='Q' type='Sequence'><Task id='G' type='Gait' goal='0 -2 0'/>"
                     "<Task id='B' type='Gait' goal='-2 -2 0'/></Task>",
                     2, "Scenario 'S' completed: 2 of 2 tasks succeeded in 3.0 seconds."}),
    [](const ::testing::TestParamInfo<GaitTaskCase>& i) { return std::string(i.param.name); });

struct BadGaitTask {
    const char* name;
    const char* task;
};

class GaitTaskRefused : public ::testing::TestWithParam<BadGaitTask> {};

TEST_P(GaitTaskRefused, ScenarioDoesNotLoad)
{
    TaskManager tm;
    EXPECT_FALSE(tm.LoadScenarioFromString(std::string("<Scenario name='S'>") + GetParam().task + "</Scenario>"));
    EXPECT_EQ(tm.GetNumTasks(), 0);
}

INSTANTIATE_TEST_SUITE_P(Table, GaitTaskRefused,
                         ::testing::Values(BadGaitTask{"NoGoal", "<Task id='G' type='Gait'/>"},
                                           BadGaitTask{"TwoNumbers", "<Task id='G' type='Gait' goal='1 2'/>"},
                                           BadGaitTask{"FourNumbers", "<Task id='G' type='Gait' goal='1 2 3 4'/>"},
                                           BadGaitTask{"NotANumber", "<Task id='G' type='Gait' goal='nan 0 0'/>"},
                                           BadGaitTask{"Huge", "<Task id='G' type='Gait' goal='1e300 0 0'/>"},
                                           BadGaitTask{"Words", "<Task id='G' type='Gait' goal='north by west'/>"}),
                         [](const ::testing::TestParamInfo<BadGaitTask>& i) { return std::string(i.param.name); });

TEST(GaitTask, NamedTargetTheSceneLacksRefusesTheScenario)
{
    TaskManager tm;
    ASSERT_TRUE(tm.LoadScenarioFromString("<Scenario name='S'><Task id='G' type='Gait' target='Nowhere'/></Scenario>"));
    auto scene = sceneFrom(kEmptyRoom);
    EXPECT_FALSE(tm.CheckAgainstScene(scene.get()));
}

TEST(GaitDemo, KitchenWalkToTheDoorAndBackSucceeds)
{
    Simulation sim;
    ASSERT_TRUE(sim.LoadConfigurationFile3D(simtest::data("OrvSim-3D Configurations/KitchenWalkToDoor.OS3Dconfig")));
    ASSERT_TRUE(sim.ContainsGaitTypeScenario());
    // Loading aims the gait module at the first walking goal, the door's "1.2 0.3 0".
    EXPECT_EQ(sim.GetHumanModel()->GetGaitModule()->GetTargetPos(), osg::Vec3d(1.2, 0.3, 0.0));
    TaskManager* tm = sim.GetTaskManager();
    tm->SetRunState(TaskManager::eRunning);
    bool sawDoor = false;
    for (int i = 0; i < 6000 && tm->GetRunState() == TaskManager::eRunning; ++i) {
        sim.RunStep(false);
        const osg::Vec3d p = sim.GetHumanModel()->GetTranslation();
        sawDoor = sawDoor || (std::fabs(p.x() - 1.2) < 1e-6 && std::fabs(p.y() - 0.3) < 1e-6);
    }
    EXPECT_EQ(tm->GetRunState(), TaskManager::eSucceeded) << tm->GetCurrentFeedback();
    EXPECT_TRUE(sawDoor);
    EXPECT_NEAR(sim.GetHumanModel()->GetTranslation().x(), 0.2, 1e-6);
    EXPECT_NEAR(sim.GetHumanModel()->GetTranslation().y(), 1.4, 1e-6);
}
