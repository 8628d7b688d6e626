// Planning the wheelchair through the kitchen demos: the floor outline test
// against hand-placed poses, the graph path, the plan with dynamics through
// the 0.9 m door, the clean failure at the 0.7 m door and repeatability.
#include "FloorObstacleMap.h"
#include "SceneModel.h"
#include "SimTestSupport.h"
#include "Simulation.h"
#include "WheelchairModel.h"
#include "WheelchairPlanner.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <thread>

namespace {

// Each call builds a fresh Simulation from the kitchen configuration named after the door, 90 or
// 70 in these tests (the 0.9 m and 0.7 m doors), so no state carries over between cases. A failed
// load is only an EXPECT, so the caller still gets the object back and its own checks report what
// went wrong.
std::unique_ptr<Simulation> kitchenWithDoor(int door)
{
    std::unique_ptr<Simulation> sim(new Simulation);
    const std::string cfg =
        simtest::data("OrvSim-3D Configurations/KitchenWheelchairDoor" + std::to_string(door) + ".OS3Dconfig");
    EXPECT_TRUE(sim->LoadConfigurationFile3D(cfg));
    return sim;
}

// The demo goal in front of the counter: centre (1.7, 1.8), radius 0.3.
double outsideGoal(double x, double y) { return std::hypot(x - 1.7, y - 1.8) - 0.3; }

// The heading is given in degrees and converted to radians here, e.g. 45 becomes pi/4, so the case
// tables stay readable.
FloorObstacleMap::Outline box(double cx, double cy, double hx, double hy, double headingDeg)
{
    FloorObstacleMap::Outline o;
    o.cx = cx;
    o.cy = cy;
    o.halfX = hx;
    o.halfY = hy;
    o.heading = headingDeg * M_PI / 180.0;
    return o;
}

// Only the disc flag, centre and radius are set; the box fields keep the Outline's defaults.
FloorObstacleMap::Outline disc(double cx, double cy, double r)
{
    FloorObstacleMap::Outline o;
    o.disc = true;
    o.cx = cx;
    o.cy = cy;
    o.radius = r;
    return o;
}

}  // namespace

// Worked numbers for the table: the square centred at x 0.45 with half-size 0.1 starts at 0.35,
// 2.5 cm past the chair's side at 0.325. Turned 45 degrees, its corner reaches 0.45 - 0.1 sqrt 2 =
// 0.309, inside the side. The front corner (0.325, 0.85) lies hypot(0.105, 0.05) = 0.116 m from
// the disc centre, clear of radius 0.1 but inside 0.12. Shifted by -0.2 m, it lies 0.309 m away.
TEST(FloorObstacleMap, FootprintAgainstHandPlacedOutlines)
{
    // Footprint 0.65 x 1.05 m, 0.2 m of it behind the axle: x in [-0.325, 0.325],
    // y in [-0.2, 0.85] at heading 0.
    struct Case { const char* name; FloorObstacleMap::Outline outline; double x, y, headingDeg; bool free; };
    const Case cases[] = {
        {"wall beside the chair", box(0.45, 0, 0.05, 1, 0), 0, 0, 0, true},
        {"facing away from the wall", box(0.45, 0, 0.05, 1, 0), 0, 0, 90, true},
        {"facing the wall reaches it", box(0.45, 0, 0.05, 1, 0), 0, 0, -90, false},
        {"square edge 2.5 cm clear", box(0.45, 0, 0.1, 0.1, 0), 0, 0, 0, true},
        {"square turned 45 degrees reaches in", box(0.45, 0, 0.1, 0.1, 45), 0, 0, 0, false},
        {"disc 1.6 cm off the front corner", disc(0.43, 0.9, 0.1), 0, 0, 0, true},
        {"larger disc touches the corner", disc(0.43, 0.9, 0.12), 0, 0, 0, false},
        {"chair moved clear of the disc", disc(0.43, 0.9, 0.12), -0.2, 0, 0, true},
    };
    // A new map for each case keeps earlier outlines from blocking later poses.
    for (const Case& c : cases) {
        FloorObstacleMap map;
        map.AddOutline(c.outline);
        EXPECT_EQ(map.IsFree(c.x, c.y, c.headingDeg * M_PI / 180.0), c.free) << c.name;
    }
    // Floor bounds alone: at y 0.2 the front edge sits at 0.2 + 0.85 = 1.05, past maxY 1.
    FloorObstacleMap floor;
    floor.SetFloor(-1, -1, 1, 1);
    EXPECT_TRUE(floor.IsFree(0, 0, 0));
    EXPECT_FALSE(floor.IsFree(0, 0.2, 0)) << "front at 1.05 m leaves the floor";
    EXPECT_TRUE(floor.IsFree(0, 0.2, M_PI)) << "turned round, the front is at y = -0.65";
    // A NaN coordinate must come out blocked, not free.
    EXPECT_FALSE(floor.IsFree(NAN, 0, 0));
}

// Shelf spans z 1.95 to 2.05, the rug 0 to 0.01 and the stool 0 to 0.6. With this Build call, only
// the stool survives as an outline, and as a cylinder it becomes a disc.
TEST(FloorObstacleMap, OnlyObjectsAtTheChairsHeightBlock)
{
    SceneModel scene;
    ASSERT_TRUE(scene.LoadXMLFromString(
        "<SceneModel name='s'><Floor minX='-3' minY='-3' maxX='3' maxY='3' height='0'/>"
        "<Object name='shelf' shape='box' position='0 0 2.0' size='2 2 0.1'/>"
        "<Object name='rug' shape='box' position='0 0 0.005' size='2 2 0.01'/>"
        "<Object name='stool' shape='cylinder' position='2 2 0.3' size='0.4 0.4 0.6'/></SceneModel>"));
    FloorObstacleMap map;
    map.Build(&scene, FloorObstacleMap::Footprint(), 1.3, 0.0);
    ASSERT_EQ(map.GetNumOutlines(), 1);
    EXPECT_TRUE(map.GetOutline(0).disc);
    EXPECT_TRUE(map.IsFree(0, 0, 0)) << "under the shelf, over the rug";
    // At (2, 1.2), heading 0, the front reaches y 2.05, inside the stool's 0.2 m radius around (2,
    // 2).
    EXPECT_FALSE(map.IsFree(2, 1.2, 0)) << "front reaches the stool";
}

// The narrow door is tried with four times the sampling density, so finding no path there does not
// come down to a sparse graph. The node count may fall up to 5 short of 150 per density unit.
TEST(WheelchairPlanner, GraphPathThroughTheWideDoorOnly)
{
    struct Case { int door, density; bool found; };
    const Case cases[] = {{90, 1, true}, {70, 4, false}};
    for (const Case& c : cases) {
        auto sim = kitchenWithDoor(c.door);
        WheelchairPlanner* p = sim->GetWheelchairModel()->GetPlanner();
        ASSERT_TRUE(p->CreateCollisionGraph(c.density));
        EXPECT_GE(p->GetGraphNodeCount(), 150 * c.density - 5) << c.door;
        EXPECT_EQ(p->UpdatePath(), c.found) << c.door;
        // A failed UpdatePath must leave no path behind.
        if (!c.found) {
            EXPECT_TRUE(p->GetPath().empty());
            continue;
        }
        const auto& path = p->GetPath();
        ASSERT_GE(path.size(), 2u);
        EXPECT_NEAR(path.front().x, -2.3, 1e-9);
        EXPECT_NEAR(path.front().y, -0.5, 1e-9);
        // Tolerance 1e-9 lets the last point lie exactly on the goal circle.
        EXPECT_LE(outsideGoal(path.back().x, path.back().y), 1e-9);
        // Straight from the start to the goal is 4.6 m; the hallway and the
        // door make the path longer, but not absurdly.
        EXPECT_GT(p->GetPathLength(), 4.6);
        EXPECT_LT(p->GetPathLength(), 9.0);
    }
}

// The 0.9 m door must be solved within 10 s. Solve must return true and the status must also equal
// the exact value checked next.
TEST(WheelchairPlanner, PlanWithDynamicsPassesTheWideDoorWithinAShortLimit)
{
    auto sim = kitchenWithDoor(90);
    WheelchairModel* chair = sim->GetWheelchairModel();
    WheelchairPlanner* p = chair->GetPlanner();
    p->PrepareForSolving(10);
    ASSERT_TRUE(p->Solve(10)) << p->ConvertStatusToString(p->GetStatus());
    EXPECT_EQ(p->GetStatus(), 256);
    const int n = p->GetSolutionSize();
    ASSERT_GT(n, 10);
    EXPECT_NEAR(p->GetSolutionState(0)[0], -2.3, 1e-9);
    EXPECT_NEAR(p->GetSolutionState(0)[1], -0.5, 1e-9);
    EXPECT_LE(outsideGoal(p->GetSolutionState(n - 1)[0], p->GetSolutionState(n - 1)[1]), 1e-9);
    // The band |x| < 0.45, 0 < y < 0.1 is what the test takes as the doorway; one state inside it
    // is enough.
    bool throughDoor = false;
    for (int i = 0; i < n; ++i) {
        const double* s = p->GetSolutionState(i);
        throughDoor = throughDoor || (std::fabs(s[0]) < 0.45 && s[1] > 0.0 && s[1] < 0.1);
        // The chair moves along its heading: consecutive states agree with
        // x' = -v sin(heading), y' = v cos(heading) to first order.
        if (i > 0) {
            const double* q = p->GetSolutionState(i - 1);
            // Midpoint speed and heading between states. remainder wraps the heading change into
            // [-pi, pi], so q = 3.1, s = -3.1 gives a change of 0.083 and h = 3.14, not an average
            // near 0. The 0.1 factor is the assumed spacing in seconds between states.
            const double v = 0.5 * (q[3] + s[3]), h = q[2] + 0.5 * std::remainder(s[2] - q[2], 2 * M_PI);
            EXPECT_NEAR(s[0] - q[0], -v * std::sin(h) * 0.1, 0.01) << i;
            EXPECT_NEAR(s[1] - q[1], v * std::cos(h) * 0.1, 0.01) << i;
        }
    }
    EXPECT_TRUE(throughDoor);

    // Playback shows one state per call, then stops.
    ASSERT_TRUE(p->PlaySolutionStart());
    EXPECT_NEAR(chair->GetPosAbs().x(), -2.3, 1e-9);
    int frames = 1;
    while (p->PlaySolutionNextFrame()) ++frames;
    EXPECT_EQ(frames, n);
    EXPECT_FALSE(p->IsPlayingSolution());
    // After the last frame, the chair is left at the final state's position and heading.
    EXPECT_NEAR(chair->GetPosAbs().x(), p->GetSolutionState(n - 1)[0], 1e-9);
    EXPECT_NEAR(chair->GetHeading(), p->GetSolutionState(n - 1)[2], 1e-9);
}

// Two independent simulations with seed 6 must give bit-identical graph paths (x, y, heading) and
// solution states (5 doubles each). The vectors are compared exactly.
TEST(WheelchairPlanner, SameSeedSamePlan)
{
    std::vector<double> first;
    for (int run = 0; run < 2; ++run) {
        auto sim = kitchenWithDoor(90);
        WheelchairPlanner* p = sim->GetWheelchairModel()->GetPlanner();
        p->SetSeed(6);
        ASSERT_TRUE(p->CreateCollisionGraph(1));
        ASSERT_TRUE(p->UpdatePath());
        p->PrepareForSolving(10);
        ASSERT_TRUE(p->Solve(10));
        std::vector<double> states;
        for (const auto& q : p->GetPath()) states.insert(states.end(), {q.x, q.y, q.heading});
        // Five values are copied from each solution state.
        for (int i = 0; i < p->GetSolutionSize(); ++i) states.insert(states.end(), p->GetSolutionState(i), p->GetSolutionState(i) + 5);
        if (run == 0) first = states;
        else EXPECT_EQ(states, first);
    }
}

// With the 0.7 m door and 2 s, Solve gives up by timeout. rfind(text, 0) == 0 checks that the
// message starts with the text.
TEST(WheelchairPlanner, NarrowDoorFailsWithTheReason)
{
    auto sim = kitchenWithDoor(70);
    WheelchairPlanner* p = sim->GetWheelchairModel()->GetPlanner();
    p->PrepareForSolving(2);
    EXPECT_FALSE(p->Solve(2));
    EXPECT_EQ(p->GetStatus(), WheelchairPlanner::eStatusTimeout);
    EXPECT_EQ(p->ConvertStatusToString(p->GetStatus()).rfind(
                  "No path within 2 s: the goal region is not reachable from the start without collision.", 0),
              0u);
    EXPECT_EQ(p->GetSolutionSize(), 0);
    // With no solution, playback refuses to start.
    EXPECT_FALSE(p->PlaySolutionStart());
}

TEST(WheelchairPlanner, RefusedProblemsSayWhy)
{
    // status is the raw value GetStatus must return; text is the prefix its message must start
    // with.
    struct Case {
        const char* name;
        double startX, startY, goalX, goalY, goalR, maxDeviation;
        bool prepare;
        int status;
        const char* text;
    };
    const Case cases[] = {
        {"start in the wall", 0.8, 0.0, 1.7, 1.8, 0.3, 0, true, 2, "The wheelchair's start pose collides"},
        {"goal inside the counter", -2.3, -0.5, 2.7, 1.8, 0.1, 0, true, 3, "The goal region (centre 2.70, 1.80 m"},
        {"solve without preparing", -2.3, -0.5, 1.7, 1.8, 0.3, 0, false, 6, "Planning was not prepared"},
        {"deviation limit without a graph path", -2.3, -0.5, 1.7, 1.8, 0.3, 0.3, true, 7, "The deviation limits need"},
    };
    for (const Case& c : cases) {
        // A nonzero deviation limit uses the 70 cm door, where no graph path exists; the other
        // cases use the 90 cm door.
        auto sim = kitchenWithDoor(c.maxDeviation > 0 ? 70 : 90);
        WheelchairModel* chair = sim->GetWheelchairModel();
        WheelchairPlanner* p = chair->GetPlanner();
        // Only the position moves; the chair's current orientation is kept.
        chair->SetTransform(osg::Vec3d(c.startX, c.startY, 0), chair->GetQuatAbs());
        p->GetGoal().SetPos(c.goalX, c.goalY, 0);
        p->GetGoal().SetToleranceRadius(c.goalR);
        p->SetMaxPathDeviation(c.maxDeviation);
        // The "solve without preparing" case skips this call on purpose.
        if (c.prepare) p->PrepareForSolving(1);
        EXPECT_FALSE(p->Solve(1)) << c.name;
        EXPECT_EQ(p->GetStatus(), c.status) << c.name;
        EXPECT_EQ(p->ConvertStatusToString(p->GetStatus()).rfind(c.text, 0), 0u) << c.name << ": " << p->ConvertStatusToString(p->GetStatus());
    }
    WheelchairPlanner* any = kitchenWithDoor(90)->GetWheelchairModel()->GetPlanner();
    EXPECT_EQ(any->ConvertStatusToString(12345), "Unknown planner status 12345.");
}

// The plan must keep every state within 0.8 m of the graph path's polyline. Seed 8 is chosen to
// plan quickly.
TEST(WheelchairPlanner, PlanStaysNearTheEstimatedPathWhenAsked)
{
    auto sim = kitchenWithDoor(90);
    WheelchairPlanner* p = sim->GetWheelchairModel()->GetPlanner();
    p->SetSeed(8);   // a seed that plans quickly, so that slow sanitizer builds pass too
    ASSERT_TRUE(p->UpdatePath());
    // auto without a reference gives a copy of the path as it was before the deviation limit and
    // solving.
    const auto path = p->GetPath();
    p->SetMaxPathDeviation(0.8);
    p->PrepareForSolving(20);
    ASSERT_TRUE(p->Solve(20)) << p->ConvertStatusToString(p->GetStatus());
    for (int i = 0; i < p->GetSolutionSize(); ++i) {
        const double x = p->GetSolutionState(i)[0], y = p->GetSolutionState(i)[1];
        double best = 1e9;
        for (size_t k = 0; k + 1 < path.size(); ++k) {
            // Distance to segment k, projected by hand.
            const double ax = path[k].x, ay = path[k].y, bx = path[k + 1].x, by = path[k + 1].y;
            // Projection onto segment k, clamped to [0, 1]. For segment (0,0)-(2,0) and point (3,
            // 1): t = 6/4 = 1.5, clamped to 1, so the nearest point is (2, 0) at distance 1.414.
            const double t = std::max(0.0, std::min(1.0, ((x - ax) * (bx - ax) + (y - ay) * (by - ay)) /
                                                              ((bx - ax) * (bx - ax) + (by - ay) * (by - ay))));
            best = std::min(best, std::hypot(x - ax - t * (bx - ax), y - ay - t * (by - ay)));
        }
        EXPECT_LE(best, 0.8 + 1e-9) << i;
    }
}

// Removing the chair while Solve runs on another thread must end Solve with eStatusStopped. A new
// chair must then get a planner that is not busy.
TEST(WheelchairPlanner, RemovingTheChairWhilePlanningStopsThePlanSafely)
{
    // The planner runs on another thread, as the panel runs it; the chair is
    // removed (and then replaced) meanwhile.
    auto sim = kitchenWithDoor(70);
    WheelchairPlanner* p = sim->GetWheelchairModel()->GetPlanner();
    p->PrepareForSolving(30);
    // PrepareForSolving alone already marks the planner busy, before Solve starts.
    EXPECT_TRUE(p->IsBusy());
    int status = -1;
    // The 70 cm door cannot be passed, so the worker would run the full 30 s unless it is stopped.
    // status is only read after join, which orders the worker's write before the read.
    std::thread worker([p, &status] {
        p->Solve(30);
        status = p->GetStatus();
    });
    // The 100 ms wait gives the worker time to be inside Solve when the chair goes.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    sim->RemoveWheelchairModel();
    EXPECT_EQ(sim->GetWheelchairModel(), nullptr);
    worker.join();
    EXPECT_EQ(status, WheelchairPlanner::eStatusStopped);
    ASSERT_TRUE(sim->LoadWheelchairModel(simtest::data("WheelchairModels/ManualISO7176.xml")));
    EXPECT_FALSE(sim->GetWheelchairModel()->GetPlanner()->IsBusy());
}
