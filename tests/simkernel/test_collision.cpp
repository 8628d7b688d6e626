// Collision avoidance: body capsules against scene shapes. Penetration is
// checked here with its own geometry (points along each segment's axis
// against boxes, cylinders and spheres), not with the library the core uses.
#include "BodyCollision.h"
#include "HumanModel.h"
#include "SceneModel.h"
#include "SceneObject.h"
#include "SimKernelObject.h"
#include "SimTestSupport.h"
#include "Simulation.h"
#include "TaskManager.h"
#include "TestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

namespace {

using SimMath::Mat3;
using SimMath::Vec3;

// Signed distance from a point to an object's solid (negative inside).
double pointToObject(const Vec3& p, const SceneObject& o)
{
    // Headings are in degrees; the local frame below turns the offset by +h about z, which undoes
    // a heading of h.
    const double h = SimMath::ToRad(o.heading);
    const Vec3 d = p - o.position;
    // Into the object's frame (rotated by its heading about z).
    const Vec3 l(std::cos(h) * d.x + std::sin(h) * d.y, -std::sin(h) * d.x + std::cos(h) * d.y, d.z);
    // For a sphere, size.x is the diameter. For example, a point 0.08 m from the centre of a 0.1 m
    // ball gives 0.08 - 0.05 = 0.03 m outside.
    if (o.shape == SceneObject::eSphere) return l.length() - o.size.x * 0.5;
    if (o.shape == SceneObject::eCylinder) {
        // A cylinder stands on its local z axis, with diameter size.x and height size.z. Each term
        // is the distance past that face, and it is negative while the point is still within it.
        const double radial = std::hypot(l.x, l.y) - o.size.x * 0.5, axial = std::fabs(l.z) - o.size.z * 0.5;
        // Inside on both counts, the nearest face is the less negative one. For example, radial
        // -0.02 and axial -0.05 give -0.02, which is 2 cm from the curved wall.
        if (radial <= 0 && axial <= 0) return std::max(radial, axial);
        // Outside, only the positive parts count. Past the wall alone this is the radial term;
        // past both the rim and a cap it is the distance to the rim edge. For example, 0.03 and
        // 0.04 give 0.05.
        return std::hypot(std::max(radial, 0.0), std::max(axial, 0.0));
    }
    // Box case, which is also the fallback for any other shape. Each q is how far the point lies
    // beyond the half extent on that local axis.
    const double q[3] = {std::fabs(l.x) - o.size.x * 0.5, std::fabs(l.y) - o.size.y * 0.5,
                         std::fabs(l.z) - o.size.z * 0.5};
    // This is the Euclidean length of the positive q parts: the distance to the nearest face, edge
    // or corner from outside.
    const double outside = std::sqrt(std::pow(std::max(q[0], 0.0), 2) + std::pow(std::max(q[1], 0.0), 2) +
                                     std::pow(std::max(q[2], 0.0), 2));
    // Inside, every q is at most zero, and the largest one is the distance to the nearest face,
    // given as a negative value. A point on the surface gives 0 either way.
    return outside > 0 ? outside : std::max(q[0], std::max(q[1], q[2]));
}

// Deepest overlap of any segment capsule with any object (skipping the pairs
// allowed to touch), sampled densely along each axis. > 0: penetration depth.
struct Overlap {
    // This starts far below any real value, so the first sample always replaces it. The names stay
    // empty only if no capsule and object pair is ever sampled.
    double depth = -1e300;
    std::string segment, object;
};

// A pair is skipped only when the object is in mayTouch and the joint is in touchSegments. Other
// segments still count against the same objects.
Overlap deepestOverlap(const HumanModel& human, const SceneModel& scene, const std::set<std::string>& mayTouch,
                       const std::set<std::string>& touchSegments)
{
    Overlap worst;
    const HumanSkeleton& skel = human.GetSkeleton();
    for (int k = 0; k < skel.GetNumJoints(); ++k) {
        const HumanSkeleton::Joint& j = skel.GetJoint(k);
        // Joints with a near-zero segment or no radius carry no capsule. The same filter is used
        // for the expected value in the query test below.
        if (j.segment.length() < 1e-6 || j.radius <= 0) continue;
        // The capsule axis runs from the joint position to its segment end, which is the joint
        // rotation applied to the segment vector given in the joint's frame.
        const Vec3 a = human.GetJointPosition(k), b = a + human.GetJointRotation(k) * j.segment;
        for (int o = 0; o < scene.GetNumObjects(); ++o) {
            const SceneObject& obj = *scene.GetObject(o);
            if (mayTouch.count(obj.GetName()) && touchSegments.count(j.name)) continue;
            // This takes 41 samples, both ends included, so the spacing is a fortieth of the
            // segment. For a 0.3 m segment that is 7.5 mm, which is why a corner can slip between
            // samples.
            for (int i = 0; i <= 40; ++i) {
                // Depth is the capsule radius minus the signed distance to the axis point. For
                // example, with a radius of 0.04 and a point 0.01 outside, the capsule enters by
                // 0.03. Just touching gives 0.
                const double depth = j.radius - pointToObject(a + (b - a) * (i / 40.0), obj);
                if (depth > worst.depth) worst = Overlap{depth, j.name, obj.GetName()};
            }
        }
    }
    return worst;
}

class Avoidance : public ::testing::Test {
protected:
    // m_params and the simulation level are process-wide statics. Resetting them here keeps one
    // test's avoidance setting from carrying into the next.
    void TearDown() override
    {
        SimKernelObject::m_params[SimKernelObject::eParamCollisionAvoidance] = 0.0;
        SimKernelObject::SetSimulationLevel(1);
    }
    // Runs to the end; returns the deepest overlap over all frames.
    Overlap run(Simulation& sim, const std::set<std::string>& carriers)
    {
        // Only these three right-arm joints may touch the carrier objects; every other segment is
        // still checked against them.
        const std::set<std::string> arm = {"RightHand_joint", "RightWrist_joint", "RightElbow_joint"};
        Overlap worst;
        sim.GetTaskManager()->SetRunState(TaskManager::eRunning);
        // This stops at the first step whose run state is no longer eRunning, or after 3000 steps.
        // A run that is still going at that point fails the later run-state checks.
        for (int n = 0; n < 3000 && sim.GetTaskManager()->GetRunState() == TaskManager::eRunning; ++n) {
            sim.RunStep(false);
            // The check runs after every step rather than on the final pose alone, so a pass
            // through an object in the middle of the motion is caught.
            const Overlap o = deepestOverlap(*sim.GetHumanModel(), *sim.GetSceneModel(), carriers, arm);
            if (o.depth > worst.depth) worst = o;
        }
        return worst;
    }
};

const char* const kObstacle = "OrvSim-3D Configurations/KitchenObstacleNormalUser.OS3Dconfig";

TEST_F(Avoidance, OffTheHandPassesThroughTheBox)
{
    Simulation sim;
    ASSERT_TRUE(sim.LoadConfigurationFile3D(simtest::data(kObstacle)));
    // With avoidance off, the middle shelf board is exempted for the arm, so the deepest overlap
    // must be in the Box. At more than 1 cm, this proves the scenario really drives the arm
    // through the box, which gives the avoidance-on test its meaning.
    const Overlap worst = run(sim, {"Middle shelf board"});
    EXPECT_EQ(sim.GetTaskManager()->GetRunState(), TaskManager::eSucceeded);
    EXPECT_GT(worst.depth, 0.01) << worst.segment << " in " << worst.object;
    EXPECT_EQ(worst.object, "Box");
}

TEST_F(Avoidance, OnNoSegmentPenetratesAnyObjectInAnyFrame)
{
    // TearDown sets this back to 0.
    SimKernelObject::m_params[SimKernelObject::eParamCollisionAvoidance] = 1.0;
    Simulation sim;
    ASSERT_TRUE(sim.LoadConfigurationFile3D(simtest::data(kObstacle)));
    const Overlap worst = run(sim, {"Middle shelf board"});
    EXPECT_EQ(sim.GetTaskManager()->GetRunState(), TaskManager::eSucceeded)
        << sim.GetTaskManager()->GetCurrentFeedback();
    // Sampling along the axis may miss a corner by well under a millimetre.
    EXPECT_LT(worst.depth, 1e-3) << worst.segment << " in " << worst.object;
}

TEST_F(Avoidance, OnTheShelvesStillReachTheirOwnBoards)
{
    // The board carrying a target must not count as being in the way.
    SimKernelObject::m_params[SimKernelObject::eParamCollisionAvoidance] = 1.0;
    Simulation sim;
    ASSERT_TRUE(sim.LoadConfigurationFile3D(simtest::data("OrvSim-3D Configurations/KitchenNormalUser.OS3Dconfig")));
    // Every shelf board may be touched by the arm here, since each can carry a target. The other
    // objects in this scene must still be kept clear.
    const Overlap worst = run(sim, {"Bottom shelf board", "Middle shelf board", "Top shelf board"});
    EXPECT_EQ(sim.GetTaskManager()->GetRunState(), TaskManager::eSucceeded)
        << sim.GetTaskManager()->GetCurrentFeedback();
    EXPECT_LT(worst.depth, 1e-3) << worst.segment << " in " << worst.object;
}

// The board spans y 0.225 to 0.275 and rises from z 0.6 to 2.0, between the body and the point at
// y 0.4, z 1.2. The target can only be reached by going through the board or over it.
TEST_F(Avoidance, WallTooHighToReachOverIsNamed)
{
    QTemporaryDir dir;
    const std::string scene = dir.path().toStdString() + "/wall.xml";
    const std::string scenario = dir.path().toStdString() + "/sc.xml";
    testsupport::writeFile(scene, "<SceneModel name='Wall'><Floor minX='-2' minY='-2' maxX='2' maxY='2'/>"
                                  "<Object name='Tall board' shape='box' position='0.2 0.25 1.3' size='0.8 0.05 1.4'/>"
                                  "<PointOfInterest name='Behind' position='0.23 0.4 1.2'/></SceneModel>");
    testsupport::writeFile(scenario, "<Scenario name='S'><Task id='A' type='Reach' target='Behind'/></Scenario>");
    // The same files are run twice. With avoidance off, the reach goes straight through the board
    // and succeeds; with it on, the run must fail, name the board and still not penetrate it.
    for (bool avoid : {false, true}) {
        SimKernelObject::m_params[SimKernelObject::eParamCollisionAvoidance] = avoid ? 1.0 : 0.0;
        Simulation sim;
        ASSERT_TRUE(sim.CreateHumanModel());
        ASSERT_TRUE(sim.LoadSceneModel(scene));
        sim.SetScenarioFile(scenario);
        ASSERT_TRUE(sim.LoadScenarioFile());
        // An empty set exempts no object for any segment.
        const Overlap worst = run(sim, {});
        const std::string& feedback = sim.GetTaskManager()->GetCurrentFeedback();
        if (!avoid) {
            EXPECT_EQ(sim.GetTaskManager()->GetRunState(), TaskManager::eSucceeded) << feedback;
            continue;
        }
        EXPECT_EQ(sim.GetTaskManager()->GetRunState(), TaskManager::eFailed);
        // Checking rfind at position 0 against 0 tests for a prefix. The text after the opening
        // bracket is not pinned.
        EXPECT_EQ(feedback.rfind("Right hand cannot reach 'Behind': 'Tall board' is in the way (", 0), 0u) << feedback;
        EXPECT_LT(worst.depth, 1e-3) << worst.segment << " in " << worst.object;
    }
}

// Distances against a sphere: closest point on the segment axis, by hand.
TEST(BodyCollisionQueries, ClosestAndPenetrationAgreeWithSegmentGeometry)
{
    // The model is built with null arguments, and its initial joint positions and rotations are
    // copied into pos and rot, which are what the queries use.
    HumanModel human(nullptr, nullptr);
    const HumanSkeleton& skel = human.GetSkeleton();
    std::vector<Vec3> pos;
    std::vector<Mat3> rot;
    for (int k = 0; k < skel.GetNumJoints(); ++k) {
        pos.push_back(human.GetJointPosition(k));
        rot.push_back(human.GetJointRotation(k));
    }
    const Vec3 hand = human.GetHandPosition(true);
    QTemporaryDir dir;
    // The ball is placed 10 cm and 3 cm clear of the hand's capsule, and 1 cm into it. Only the
    // last gap must give a penetration.
    for (double gap : {0.10, 0.03, -0.01}) {
        // A 10 cm ball beside the right hand, 'gap' from the hand's capsule.
        const int k = skel.FindJoint("RightHand_joint");
        const Vec3 a = pos[static_cast<size_t>(k)], b = a + rot[static_cast<size_t>(k)] * skel.GetJoint(k).segment;
        const Vec3 mid = (a + b) * 0.5;
        const Vec3 out(1, 0, 0);
        // The centre lies along +x from the middle of the hand segment, at the capsule radius plus
        // the 5 cm ball radius plus the gap. Another segment may come closer, so the expected
        // value is taken over all segments.
        const Vec3 centre = mid + out * (skel.GetJoint(k).radius + 0.05 + gap);
        const std::string path = dir.path().toStdString() + "/ball.xml";
        // std::to_string writes six decimals, so the written centre is within 5e-7 of the computed
        // one, well inside the 1e-4 tolerance.
        testsupport::writeFile(path, "<SceneModel name='Ball'><Object name='Ball' shape='sphere' position='" +
                                         std::to_string(centre.x) + " " + std::to_string(centre.y) + " " +
                                         std::to_string(centre.z) + "' size='0.1 0.1 0.1'/></SceneModel>");
        SceneModel scene;
        ASSERT_TRUE(scene.LoadXML(path));
        BodyCollision collision(&scene);
        // Expected: over every segment, axis-to-centre distance minus both radii.
        double expected = 1e300;
        for (int j = 0; j < skel.GetNumJoints(); ++j) {
            const HumanSkeleton::Joint& jj = skel.GetJoint(j);
            if (jj.segment.length() < 1e-6 || jj.radius <= 0) continue;
            const Vec3 p = pos[static_cast<size_t>(j)], d = rot[static_cast<size_t>(j)] * jj.segment;
            // The projection of the centre onto the axis is clamped to the segment, so t is 0
            // before the start and 1 past the end. This gives the closest point on the axis.
            const double t = std::max(0.0, std::min(1.0, (centre - p).dot(d) / d.dot(d)));
            // The capsule radius and the 0.05 ball radius are both subtracted. A negative result
            // means overlap.
            expected = std::min(expected, (centre - (p + d * t)).length() - jj.radius - 0.05);
        }
        const BodyCollision::Contact c = collision.Closest(skel, pos, rot, BodyCollision::Exemption(), 1.0);
        EXPECT_NEAR(c.distance, expected, 1e-4) << gap;
        // A penetration must be reported exactly when the nearest capsule overlaps the ball.
        EXPECT_EQ(collision.FindPenetration(skel, pos, rot, BodyCollision::Exemption(), nullptr), expected < 0) << gap;
        // Exempting the hand's segments from the ball removes the contact.
        BodyCollision::Exemption ex;
        // Objects and segments are named by index. Object 0 is the only one in this scene, and
        // every joint index is added, so no pair is left to test.
        ex.objects = {0};
        for (int j = 0; j < skel.GetNumJoints(); ++j) ex.segments.push_back(j);
        EXPECT_FALSE(collision.FindPenetration(skel, pos, rot, ex, nullptr));
    }
    (void)hand;
}

}  // namespace
