/*
 * Plans the wheelchair's route in two stages over a FloorObstacleMap of the chair's footprint.
 * First, a PRM roadmap of floor poses is searched with Dijkstra from the chair's pose to the goal
 * disc and then simplified into an estimated path. Then PrepareForSolving() takes a snapshot of
 * the chair's pose, speeds, dynamics and force bounds, and Solve() runs KPIECE1 over pose, speed
 * and turn rate, with the two arm forces as controls and WheelchairDynamics::Propagate as the
 * motion; it can be confined near the estimated path. The solution is a flat array of five values
 * per state, which playback applies to the chair. Each stage reseeds OMPL from m_seed so results
 * repeat. Four geodes, hidden by node mask, draw the results.
 */
#include "WheelchairPlanner.h"

#include "NodeMasks.h"
#include "SceneModel.h"
#include "WheelchairModel.h"

#include <ompl/base/ProjectionEvaluator.h>
#include <ompl/base/samplers/GaussianValidStateSampler.h>
#include <ompl/base/goals/GoalRegion.h>
#include <ompl/base/spaces/RealVectorStateSpace.h>
#include <ompl/base/spaces/SE2StateSpace.h>
#include <ompl/control/PathControl.h>
#include <ompl/control/SimpleSetup.h>
#include <ompl/control/planners/kpiece/KPIECE1.h>
#include <ompl/control/spaces/RealVectorControlSpace.h>
#include <ompl/geometric/PathGeometric.h>
#include <ompl/geometric/PathSimplifier.h>
#include <ompl/geometric/planners/prm/PRM.h>
#include <ompl/util/Console.h>
#include <ompl/util/RandomNumbers.h>

#include <osg/Geode>
#include <osg/Geometry>
#include <osg/Group>
#include <osg/LineWidth>
#include <osg/Point>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>
#include <queue>

namespace ob = ompl::base;
namespace oc = ompl::control;
namespace og = ompl::geometric;

namespace {

// The collision graph's size is density times this: densities 1 to 20 give 150 to 3000 poses.
const int kPosesPerDensity = 150;
const double kStepSeconds = 0.1;        // propagation step of the plan with dynamics
// The clearance and the body height are passed to the obstacle map, which makes the chair's volume
// reach from the floor to seat height plus the occupant.
const double kClearance = 0.01;         // kept between the chair and anything
const double kBodyHeight = 0.8;         // occupant above the seat

// Seconds on the monotonic clock, so the planning time and the caps cannot jump with wall-clock
// changes.
double elapsedSince(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Planning poses x, y, heading from the SE(2) part of a state.
const ob::SE2StateSpace::StateType* se2Of(const ob::State* s)
{
    const auto* c = s->as<ob::CompoundStateSpace::StateType>();
    return c ? c->as<ob::SE2StateSpace::StateType>(0) : nullptr;
}

// Chair poses over the floor's bounds (min x, min y, max x, max y).
std::shared_ptr<ob::SE2StateSpace> floorPoses(const double bounds[4])
{
    // The SE(2) yaw always spans [-pi, pi]; only x and y take the floor's bounds.
    auto space = std::make_shared<ob::SE2StateSpace>();
    ob::RealVectorBounds b(2);
    b.setLow(0, bounds[0]);
    b.setLow(1, bounds[1]);
    b.setHigh(0, bounds[2]);
    b.setHigh(1, bounds[3]);
    space->setBounds(b);
    return space;
}

// Those poses, valid where the chair's footprint is free, checked every 2 cm
// along a motion.
std::shared_ptr<ob::SpaceInformation> freeFloorPoses(const double bounds[4], const FloorObstacleMap& map)
{
    auto space = floorPoses(bounds);
    auto si = std::make_shared<ob::SpaceInformation>(space);
    // The lambda captures the map by value, so the checker keeps its own copy of the obstacles.
    si->setStateValidityChecker([map](const ob::State* s) {
        const auto* p = s->as<ob::SE2StateSpace::StateType>();
        return map.IsFree(p->getX(), p->getY(), p->getYaw());
    });
    // OMPL takes the resolution as a fraction of the space's maximum extent. Dividing turns a
    // fixed 2 cm into that fraction for any floor size.
    si->setStateValidityCheckingResolution(0.02 / space->getMaximumExtent());
    return si;
}

// KPIECE1 sorts explored states into floor cells.
class FloorProjection : public ob::ProjectionEvaluator {
public:
    explicit FloorProjection(const ob::StateSpace* space) : ob::ProjectionEvaluator(space) {}
    unsigned int getDimension() const override { return 2; }
    // 15 cm cells over the floor.
    void defaultCellSizes() override { cellSizes_ = {0.15, 0.15}; }
    // Only x and y are projected. Heading, speed and turn rate do not separate cells, so
    // exploration spreads over the floor.
    void project(const ob::State* state, Eigen::Ref<Eigen::VectorXd> projection) const override
    {
        const auto* p = se2Of(state);
        projection[0] = p->getX();
        projection[1] = p->getY();
    }
};

class GoalDisc : public ob::GoalRegion {
public:
    // The threshold of 1e-9 means only states whose distance is 0, that is inside the disc,
    // satisfy the goal. The compound flag tells it to read the SE(2) part of a chair state.
    GoalDisc(const ob::SpaceInformationPtr& si, const WheelchairGoal& goal, bool compound)
        : ob::GoalRegion(si), m_goal(goal), m_compound(compound)
    {
        setThreshold(1e-9);
    }
    double distanceGoal(const ob::State* s) const override
    {
        const ob::SE2StateSpace::StateType* p =
            m_compound ? se2Of(s) : s->as<ob::SE2StateSpace::StateType>();
        return m_goal.DistanceOutside(p->getX(), p->getY());
    }

private:
    // The goal is held as a copy, so a goal changed during a solve does not affect it.
    WheelchairGoal m_goal;
    bool m_compound;
};

// Shortest distance of a point to a polyline and the direction (radians,
// from +x) of the nearest segment.
double distanceToPath(const std::vector<WheelchairPlanner::Pose>& path, double x, double y, double* direction)
{
    double best = std::numeric_limits<double>::infinity();
    for (size_t i = 0; i + 1 < path.size(); ++i) {
        const double ax = path[i].x, ay = path[i].y, dx = path[i + 1].x - ax, dy = path[i + 1].y - ay;
        const double len2 = dx * dx + dy * dy;
        const double t = len2 > 0.0 ? std::max(0.0, std::min(1.0, ((x - ax) * dx + (y - ay) * dy) / len2)) : 0.0;
        const double d = std::hypot(x - (ax + t * dx), y - (ay + t * dy));
        if (d < best) {
            best = d;
            if (direction) *direction = len2 > 0.0 ? std::atan2(dy, dx) : 0.0;
        }
    }
    // A single pose has no segments, so the distance is measured to that pose.
    if (path.size() == 1) {
        best = std::hypot(x - path[0].x, y - path[0].y);
        if (direction) *direction = 0.0;
    }
    return best;
}

// Builds one unlit, single-coloured primitive. The width is the point size for GL_POINTS and the
// line width otherwise. release() hands the geometry to the caller without deleting it.
osg::Geometry* lines(const std::vector<osg::Vec3>& points, GLenum mode, const osg::Vec4& colour, float width)
{
    osg::ref_ptr<osg::Geometry> g = new osg::Geometry;
    osg::ref_ptr<osg::Vec3Array> v = new osg::Vec3Array(points.begin(), points.end());
    g->setVertexArray(v.get());
    osg::ref_ptr<osg::Vec4Array> c = new osg::Vec4Array;
    c->push_back(colour);
    g->setColorArray(c.get(), osg::Array::BIND_OVERALL);
    g->addPrimitiveSet(new osg::DrawArrays(mode, 0, static_cast<GLsizei>(points.size())));
    osg::StateSet* ss = g->getOrCreateStateSet();
    ss->setMode(GL_LIGHTING, osg::StateAttribute::OFF);
    if (mode == GL_POINTS) ss->setAttribute(new osg::Point(width));
    else ss->setAttribute(new osg::LineWidth(width));
    return g.release();
}

// Whether the goal disc holds a pose where the chair fits: tries a fine grid
// of positions and headings.
bool goalHasRoom(const WheelchairGoal& goal, const FloorObstacleMap& map)
{
    const double r = goal.GetEffectiveRadius();
    for (int i = -8; i <= 8; ++i)
        for (int j = -8; j <= 8; ++j) {
            const double x = goal.GetX() + r * i / 8.0, y = goal.GetY() + r * j / 8.0;
            if (goal.DistanceOutside(x, y) > 0.0) continue;
            for (int h = 0; h < 24; ++h)
                if (map.IsFree(x, y, -M_PI + h * M_PI / 12.0)) return true;
        }
    return false;
}

// The chair's states: a floor pose and its speed and turn rate.
std::shared_ptr<ob::CompoundStateSpace> chairStates(const double bounds[4], double maxSpeed, double maxTurnRate)
{
    auto se2 = floorPoses(bounds);
    auto vel = std::make_shared<ob::RealVectorStateSpace>(2);
    ob::RealVectorBounds vb(2);
    vb.setLow(0, -maxSpeed);
    vb.setHigh(0, maxSpeed);
    vb.setLow(1, -maxTurnRate);
    vb.setHigh(1, maxTurnRate);
    vel->setBounds(vb);
    auto space = std::make_shared<ob::CompoundStateSpace>();
    space->addSubspace(se2, 1.0);
    space->addSubspace(vel, 0.3);
    space->registerDefaultProjection(std::make_shared<FloorProjection>(space.get()));
    return space;
}

// A state is valid within the bounds, where the chair fits, and (when limited)
// close enough to the estimated path and facing along it. Works on copies:
// the planner may outlive a change to the planner's settings.
ob::StateValidityCheckerFn validityChecker(const ob::StateSpace* raw, const FloorObstacleMap& map,
                                           const std::vector<WheelchairPlanner::Pose>& path, double maxDev,
                                           double maxDir)
{
    // Captured by copy ([=]): the map, the estimated path and the limits. A zero limit switches
    // that check off.
    return [=](const ob::State* s) {
        if (!raw->satisfiesBounds(s)) return false;
        const auto* p = se2Of(s);
        if (!map.IsFree(p->getX(), p->getY(), p->getYaw())) return false;
        if (maxDev > 0.0 || maxDir > 0.0) {
            double direction = 0.0;
            const double d = distanceToPath(path, p->getX(), p->getY(), &direction);
            if (maxDev > 0.0 && d > maxDev) return false;
            // The chair faces heading + 90 degrees from +x.
            if (maxDir > 0.0 && std::fabs(std::remainder(p->getYaw() + M_PI / 2 - direction, 2 * M_PI)) > maxDir)
                return false;
        }
        return true;
    };
}

// Moves a state by the chair's dynamics under a control (the two arm forces).
oc::StatePropagatorFn propagator(const WheelchairDynamics& dynamics)
{
    // The dynamics are captured by value. The forces stay constant over the duration, and the
    // results are written back into the pose, speed and turn-rate subspaces.
    return [dynamics](const ob::State* from, const oc::Control* control, double duration, ob::State* to) {
        const auto* c = from->as<ob::CompoundStateSpace::StateType>();
        const auto* p = c->as<ob::SE2StateSpace::StateType>(0);
        const auto* v = c->as<ob::RealVectorStateSpace::StateType>(1);
        const double* u = control->as<oc::RealVectorControlSpace::ControlType>()->values;
        double in[WheelchairDynamics::kStateSize] = {p->getX(), p->getY(), p->getYaw(), v->values[0], v->values[1]};
        double out[WheelchairDynamics::kStateSize];
        dynamics.Propagate(in, u[0], u[1], duration, out);
        auto* tc = to->as<ob::CompoundStateSpace::StateType>();
        auto* tp = tc->as<ob::SE2StateSpace::StateType>(0);
        auto* tv = tc->as<ob::RealVectorStateSpace::StateType>(1);
        tp->setXY(out[0], out[1]);
        tp->setYaw(out[2]);
        tv->values[0] = out[3];
        tv->values[1] = out[4];
    };
}

// Floor positions (x, y pairs) of the states the planner explored.
std::vector<float> visitedPoints(const ob::PlannerData& data)
{
    std::vector<float> out;
    out.reserve(2 * data.numVertices());
    for (unsigned int i = 0; i < data.numVertices(); ++i) {
        const auto* p = se2Of(data.getVertex(i).getState());
        if (!p) continue;
        out.push_back(static_cast<float>(p->getX()));
        out.push_back(static_cast<float>(p->getY()));
    }
    return out;
}
// Writes x, y, heading, speed and turn rate into a chair state.
void setChairState(ob::State* state, const double values[5])
{
    auto* sc = state->as<ob::CompoundStateSpace::StateType>();
    sc->as<ob::SE2StateSpace::StateType>(0)->setXY(values[0], values[1]);
    sc->as<ob::SE2StateSpace::StateType>(0)->setYaw(values[2]);
    sc->as<ob::RealVectorStateSpace::StateType>(1)->values[0] = values[3];
    sc->as<ob::RealVectorStateSpace::StateType>(1)->values[1] = values[4];
}

}  // namespace

// The four geodes are, in order: the collision graph, the graph path, the estimated and planned
// paths, and the explored states. All four start hidden with a node mask of 0.
WheelchairPlanner::WheelchairPlanner(WheelchairModel* chair)
    : SimKernelNode(eWheelchairPlanner, "WheelchairPlanner"), m_chair(chair)
{
    // Outcomes reach the user as statuses; OMPL's own console lines would only
    // repeat them (and it reports every deliberate re-seeding as an error).
    ompl::msg::setLogLevel(ompl::msg::LOG_NONE);
    m_graphics = new osg::Group;
    m_graphics->setName("WheelchairPlanner");
    for (auto& d : m_drawing) {
        d = new osg::Geode;
        d->setNodeMask(0);
        m_graphics->addChild(d.get());
    }
}

WheelchairPlanner::~WheelchairPlanner() = default;

void WheelchairPlanner::SetScene(const SceneModel* scene)
{
    // Does nothing when the scene is the same one and its map is still current.
    if (scene == m_scene && m_mapValid) return;
    m_scene = scene;
    if (m_busy.load()) return;   // a plan is being made on its own copies; the next one sees the scene
    // Invalidates the map and drops the graph and paths, so the next query or solve rebuilds them
    // for the new scene.
    m_mapValid = false;
    m_graphNodes.clear();
    m_graphEdges.clear();
    m_graphPath.clear();
    m_path.clear();
}

void WheelchairPlanner::SetMaxPathDeviation(double metres)
{
    // Negative values become 0, which switches the limit off. Non-finite values are ignored.
    if (std::isfinite(metres)) m_maxPathDeviation = std::max(0.0, metres);
}

void WheelchairPlanner::SetMaxDirectionDeviation(double radians)
{
    if (std::isfinite(radians)) m_maxDirectionDeviation = std::max(0.0, radians);
}

void WheelchairPlanner::refreshMap()
{
    // Builds the obstacle map for the chair's footprint around the rear-axle reference. The
    // defaults give x from -0.325 to 0.325 m and y from -0.2 to 0.85 m, with a height of 1.3 m. It
    // also copies the chair's floor rectangle and height.
    const WheelchairModel::Geometry& g = m_chair->GetGeometry();
    FloorObstacleMap::Footprint f;
    f.minX = -0.5 * g.width;
    f.maxX = 0.5 * g.width;
    f.minY = -g.rearOverhang;
    f.maxY = g.length - g.rearOverhang;
    m_map.Build(m_scene, f, g.seatHeight + kBodyHeight, kClearance);
    for (int d = 0; d < 2; ++d) {
        m_bounds[d] = m_chair->GetVolumeBoundMin(d);
        m_bounds[2 + d] = m_chair->GetVolumeBoundMax(d);
    }
    m_floorZ = m_chair->GetVolumeBoundMin(2);
    // Without a scene floor, the chair's floor rectangle serves as the walkable floor.
    if (!m_scene || !m_scene->HasFloor()) m_map.SetFloor(m_bounds[0], m_bounds[1], m_bounds[2], m_bounds[3]);
    m_mapValid = true;
}

bool WheelchairPlanner::IsPoseFree(double x, double y, double heading)
{
    if (!m_mapValid) refreshMap();
    return m_map.IsFree(x, y, heading);
}

WheelchairPlanner::Pose WheelchairPlanner::chairPose() const
{
    return Pose{m_chair->GetPosAbs().x(), m_chair->GetPosAbs().y(), m_chair->GetHeading()};
}

bool WheelchairPlanner::CreateCollisionGraph(int density)
{
    // The density is clamped to 1..20: 4 gives 600 poses.
    m_density = std::max(1, std::min(20, density));
    m_graphSize = m_density * kPosesPerDensity;
    return buildGraph();
}

// Always rebuilds the map first, so the graph matches the current scene, and drops any old graph
// and paths.
bool WheelchairPlanner::buildGraph()
{
    refreshMap();
    m_graphNodes.clear();
    m_graphEdges.clear();
    m_graphPath.clear();
    m_path.clear();
    try {
        // Each stage seeds with its own offset from m_seed (+1 graph, +3 goal samples, +5
        // simplifier, +7 dynamics), so each repeats on its own.
        ompl::RNG::setSeed(m_seed + 1u);
        auto si = freeFloorPoses(m_bounds, m_map);
        // Poses near obstacles: doorways and hallways get graph nodes that
        // uniform samples would rarely hit.
        si->setValidStateSamplerAllocator([](const ob::SpaceInformation* s) -> ob::ValidStateSamplerPtr {
            return std::make_shared<ob::GaussianValidStateSampler>(s);
        });
        si->setup();
        og::PRM prm(si);
        prm.setMaxNearestNeighbors(20);   // more links per pose: turns in a hallway need them
        auto pdef = std::make_shared<ob::ProblemDefinition>(si);
        prm.setProblemDefinition(pdef);
        prm.setup();
        // Grow by uniform samples, then spend a third of the poses on random
        // walks out of the poorly connected ones (doorways). Counting poses
        // rather than seconds keeps the graph the same for the same seed.
        const auto t0 = std::chrono::steady_clock::now();
        // A time cap of 2 s plus 0.5 s per density level (4 s at density 4) ends the build on
        // floors where no poses are ever found.
        const double cap = 2.0 + 0.5 * m_density;   // a floor with no room at all ends too
        // For 600 poses, 400 come from uniform growth and the next 200 from expansion.
        const unsigned long grown = static_cast<unsigned long>(m_graphSize * 2 / 3), total = static_cast<unsigned long>(m_graphSize);
        prm.growRoadmap(ob::PlannerTerminationCondition([&] { return prm.milestoneCount() >= grown || elapsedSince(t0) > cap; }));
        prm.expandRoadmap(ob::PlannerTerminationCondition([&] { return prm.milestoneCount() >= total || elapsedSince(t0) > cap; }));
        ob::PlannerData data(si);
        prm.getPlannerData(data);
        // Vertex i becomes m_graphNodes[i], so the edge indices below can refer to it directly.
        for (unsigned int i = 0; i < data.numVertices(); ++i) {
            const auto* p = data.getVertex(i).getState()->as<ob::SE2StateSpace::StateType>();
            m_graphNodes.push_back(Pose{p->getX(), p->getY(), p->getYaw()});
        }
        for (unsigned int i = 0; i < data.numVertices(); ++i) {
            std::vector<unsigned int> out;
            data.getEdges(i, out);
            for (unsigned int j : out)
                if (i < j) m_graphEdges.emplace_back(static_cast<int>(i), static_cast<int>(j));
        }
    } catch (const std::exception& e) {
        SimLogError("0155", std::string("wheelchair planner: ") + e.what());
        m_graphNodes.clear();
        m_graphEdges.clear();
        return false;
    }
    UpdateDrawings();
    return true;
}

// Leaves m_graphPath and m_path empty when no path is found. Builds a graph first if there is
// none.
bool WheelchairPlanner::UpdatePath()
{
    m_graphPath.clear();
    m_path.clear();
    if (m_graphNodes.empty() && !CreateCollisionGraph(m_density)) return false;
    if (!m_mapValid) refreshMap();
    bool found = queryGraph(chairPose());
    // A sparse graph may miss a doorway: double it, up to the size of the
    // largest density, before giving up.
    const int most = 20 * kPosesPerDensity;
    // Each retry doubles the graph up to 3000 poses (150, 300, 600, 1200, 2400, 3000). It stops at
    // once when the start pose itself collides, since no graph can help then.
    while (!found && m_graphSize < most && m_map.IsFree(chairPose().x, chairPose().y, chairPose().heading)) {
        m_graphSize = std::min(most, 2 * m_graphSize);
        if (!buildGraph()) break;
        found = queryGraph(chairPose());
    }
    UpdateDrawings();
    return found;
}

// Returns false for a colliding start. Otherwise it fills m_graphPath with the Dijkstra result and
// m_path with its simplified form.
bool WheelchairPlanner::queryGraph(const Pose& start)
{
    if (!m_map.IsFree(start.x, start.y, start.heading)) return false;
    auto si = freeFloorPoses(m_bounds, m_map);
    si->setup();

    // Nodes: the graph, the start, and free poses sampled in the goal disc.
    std::vector<Pose> nodes = m_graphNodes;
    const int startIndex = static_cast<int>(nodes.size());
    nodes.push_back(start);
    ompl::RNG rng(m_seed + 3u);
    const double r = m_goal.GetEffectiveRadius();
    // Keeps up to 12 free goal poses from at most 400 draws. A disc with no room keeps none, and
    // then no path is found.
    for (int tries = 0, kept = 0; tries < 400 && kept < 12; ++tries) {
        // The square root spreads samples evenly over the disc's area instead of bunching them at
        // the centre.
        const double a = rng.uniformReal(-M_PI, M_PI), d = r * std::sqrt(rng.uniform01());
        const Pose p{m_goal.GetX() + d * std::cos(a), m_goal.GetY() + d * std::sin(a), rng.uniformReal(-M_PI, M_PI)};
        if (!m_map.IsFree(p.x, p.y, p.heading)) continue;
        nodes.push_back(p);
        ++kept;
    }
    std::vector<std::vector<std::pair<int, double>>> adj(nodes.size());
    ob::ScopedState<ob::SE2StateSpace> sa(si->getStateSpace()), sb(si->getStateSpace());
    auto set = [](ob::ScopedState<ob::SE2StateSpace>& s, const Pose& p) {
        s->setX(p.x);
        s->setY(p.y);
        s->setYaw(p.heading);
    };
    for (const auto& e : m_graphEdges) {
        set(sa, nodes[e.first]);
        set(sb, nodes[e.second]);
        // Edge weights are SE(2) distances, so a large change of heading also makes an edge
        // longer.
        const double w = si->distance(sa.get(), sb.get());
        adj[e.first].emplace_back(e.second, w);
        adj[e.second].emplace_back(e.first, w);
    }
    // The start and the goal poses join their nearest graph poses where the
    // straight motion is free.
    for (size_t i = static_cast<size_t>(startIndex); i < nodes.size(); ++i) {
        set(sa, nodes[i]);
        // The start and each goal pose only link to graph poses (j < startIndex), never to each
        // other. The nearest 40 are tried, and at most 15 links with a free straight motion are
        // kept.
        std::vector<std::pair<double, int>> near;
        for (int j = 0; j < startIndex; ++j) {
            set(sb, nodes[j]);
            near.emplace_back(si->distance(sa.get(), sb.get()), j);
        }
        std::sort(near.begin(), near.end());
        int linked = 0;
        for (size_t k = 0; k < near.size() && k < 40 && linked < 15; ++k) {
            set(sb, nodes[near[k].second]);
            if (!si->checkMotion(sa.get(), sb.get())) continue;
            adj[i].emplace_back(near[k].second, near[k].first);
            adj[near[k].second].emplace_back(static_cast<int>(i), near[k].first);
            ++linked;
        }
    }
    // Dijkstra from the start to the first pose inside the goal disc.
    std::vector<double> dist(nodes.size(), std::numeric_limits<double>::infinity());
    std::vector<int> prev(nodes.size(), -1);
    typedef std::pair<double, int> Item;
    std::priority_queue<Item, std::vector<Item>, std::greater<Item>> queue;
    dist[startIndex] = 0.0;
    queue.emplace(0.0, startIndex);
    int reached = -1;
    while (!queue.empty()) {
        const Item it = queue.top();
        queue.pop();
        // Skips a queue entry made stale by a later, shorter distance.
        if (it.first > dist[it.second]) continue;
        // The first pose taken inside the disc is the closest one by graph distance. A start
        // already inside the disc gives a path of just the start.
        if (m_goal.DistanceOutside(nodes[it.second].x, nodes[it.second].y) <= 0.0) {
            reached = it.second;
            break;
        }
        for (const auto& e : adj[it.second]) {
            const double nd = it.first + e.second;
            if (nd < dist[e.first]) {
                dist[e.first] = nd;
                prev[e.first] = it.second;
                queue.emplace(nd, e.first);
            }
        }
    }
    if (reached < 0) return false;
    // Walks the predecessors back to the start, whose predecessor is -1.
    for (int i = reached; i >= 0; i = prev[i]) m_graphPath.push_back(nodes[i]);
    std::reverse(m_graphPath.begin(), m_graphPath.end());

    // The estimated path: the graph path without needless detours.
    og::PathGeometric path(si);
    for (const Pose& p : m_graphPath) {
        set(sa, p);
        path.append(sa.get());
    }
    ompl::RNG::setSeed(m_seed + 5u);
    og::PathSimplifier simplifier(si);
    // reduceVertices() drops intermediate poses wherever the direct motion is free, and
    // shortcutPath() then shortens the rest.
    simplifier.reduceVertices(path);
    simplifier.shortcutPath(path);
    for (std::size_t i = 0; i < path.getStateCount(); ++i) {
        const auto* p = path.getState(i)->as<ob::SE2StateSpace::StateType>();
        m_path.push_back(Pose{p->getX(), p->getY(), p->getYaw()});
    }
    return true;
}

double WheelchairPlanner::GetPathLength() const
{
    double len = 0.0;
    // Length over the floor only; changes of heading add nothing.
    for (size_t i = 1; i < m_path.size(); ++i) len += std::hypot(m_path[i].x - m_path[i - 1].x, m_path[i].y - m_path[i - 1].y);
    return len;
}

// Takes a snapshot of everything Solve() needs and marks the planner busy. Solve() or
// CancelPreparation() must follow, because each clears m_busy.
void WheelchairPlanner::PrepareForSolving(double timeLimit)
{
    PlaySolutionStop();
    refreshMap();
    // An estimated path is made here only when a deviation limit needs one and there is none yet.
    if ((m_maxPathDeviation > 0.0 || m_maxDirectionDeviation > 0.0) && m_path.empty()) UpdatePath();
    const Pose p = chairPose();
    m_start[WheelchairDynamics::kX] = p.x;
    m_start[WheelchairDynamics::kY] = p.y;
    m_start[WheelchairDynamics::kHeading] = p.heading;
    m_dynamics = m_chair->GetDynamics();
    double push = 0.0;
    for (int arm = 0; arm < 2; ++arm) {
        m_forceMin[arm] = m_chair->GetControlBoundMin(arm);
        m_forceMax[arm] = m_chair->GetControlBoundMax(arm);
        push = std::max(push, std::max(std::fabs(m_forceMin[arm]), std::fabs(m_forceMax[arm])));
    }
    // Speed bounds a little beyond the steady speeds the pushes can reach, so
    // that they never cut a motion short.
    const WheelchairDynamicsParams& dp = m_dynamics.Params();
    // The steady speeds are 2F/cv with both arms pushing and 2Fb/cw with the arms opposed. The
    // default chair (60 N, cv 60, cw 25, b 0.285 m) gets 2.1 m/s and about 1.44 rad/s after the 5%
    // margin.
    m_maxSpeed = 1.05 * 2.0 * push / dp.linearDamping;
    m_maxTurnRate = 1.05 * 2.0 * push * dp.halfTrack / dp.angularDamping;
    // The chair's current motion is clamped into these bounds so the start state satisfies them.
    m_start[WheelchairDynamics::kSpeed] = std::max(-m_maxSpeed, std::min(m_maxSpeed, m_chair->GetSpeed()));
    m_start[WheelchairDynamics::kTurnRate] = std::max(-m_maxTurnRate, std::min(m_maxTurnRate, m_chair->GetTurnRate()));
    // Without a usable limit, the time limit is 60 s.
    m_timeLimit = std::isfinite(timeLimit) && timeLimit > 0.0 ? timeLimit : 60.0;
    m_solution.clear();
    m_occupancy.clear();
    m_planningTime = 0.0;
    m_prepared = true;
    m_stopRequested.store(false);
    m_busy.store(true);
}

void WheelchairPlanner::CancelPreparation()
{
    m_prepared = false;
    m_busy.store(false);
}

bool WheelchairPlanner::Solve(double timeLimit)
{
    // Clears m_busy on every way out of Solve(), exceptions included.
    struct BusyUntilReturn {
        std::atomic<bool>& busy;
        ~BusyUntilReturn() { busy.store(false); }
    } busyUntilReturn{m_busy};
    const auto t0 = std::chrono::steady_clock::now();
    m_solution.clear();
    m_occupancy.clear();
    m_closest = -1.0;
    // A limit that is not positive and finite keeps the one set by PrepareForSolving().
    if (std::isfinite(timeLimit) && timeLimit > 0.0) m_timeLimit = timeLimit;
    if (!m_prepared) {
        m_status = eStatusNotPrepared;
        return false;
    }
    // A stop requested between preparation and solve ends here, without planning.
    if (m_stopRequested.load()) {
        m_prepared = false;
        m_status = eStatusStopped;
        return false;
    }
    // Each preparation is used by one Solve() only, even when that Solve() fails.
    m_prepared = false;
    const bool deviationLimited = m_maxPathDeviation > 0.0 || m_maxDirectionDeviation > 0.0;
    if (deviationLimited && m_path.empty()) {
        m_status = eStatusNoEstimatedPath;
        return false;
    }
    // m_start[0..2] are x, y and heading.
    if (!m_map.IsFree(m_start[0], m_start[1], m_start[2])) {
        m_status = eStatusStartInvalid;
        return false;
    }
    if (!goalHasRoom(m_goal, m_map)) {
        m_status = eStatusGoalInvalid;
        return false;
    }
    try {
        ompl::RNG::setSeed(m_seed + 7u);
        auto space = chairStates(m_bounds, m_maxSpeed, m_maxTurnRate);

        auto controls = std::make_shared<oc::RealVectorControlSpace>(space, 2);
        ob::RealVectorBounds cb(2);
        for (int arm = 0; arm < 2; ++arm) {
            cb.setLow(arm, m_forceMin[arm]);
            cb.setHigh(arm, m_forceMax[arm]);
        }
        controls->setBounds(cb);

        auto si = std::make_shared<oc::SpaceInformation>(space, controls);
        si->setStateValidityChecker(
            validityChecker(space.get(), m_map, m_path, m_maxPathDeviation, m_maxDirectionDeviation));
        si->setStatePropagator(propagator(m_dynamics));
        si->setPropagationStepSize(kStepSeconds);
        // A control is held for 1 to 15 steps of 0.1 s, that is 0.1 to 1.5 s.
        si->setMinMaxControlDuration(1, 15);
        si->setup();

        auto pdef = std::make_shared<ob::ProblemDefinition>(si);
        ob::ScopedState<> start(space);
        setChairState(start.get(), m_start);
        // The full checker adds the state bounds and the deviation limits, so this can fail where
        // the map check above passed, e.g. when the start is farther from the estimated path than
        // the deviation limit allows.
        if (!si->isValid(start.get())) {
            m_status = eStatusStartInvalid;
            m_planningTime = elapsedSince(t0);
            return false;
        }
        pdef->addStartState(start);
        pdef->setGoal(std::make_shared<GoalDisc>(si, m_goal, true));
        auto planner = std::make_shared<oc::KPIECE1>(si);
        planner->setProblemDefinition(pdef);
        planner->setup();
        // Setup time counts against the limit, but the planner always gets at least 0.05 s.
        const double remaining = std::max(0.05, m_timeLimit - elapsedSince(t0));
        // Planning ends at the time limit or when m_stopRequested is set from outside.
        const ob::PlannerStatus result = planner->solve(ob::plannerOrTerminationCondition(
            ob::timedPlannerTerminationCondition(remaining),
            ob::PlannerTerminationCondition([this] { return m_stopRequested.load(); })));
        m_planningTime = elapsedSince(t0);

        ob::PlannerData data(si);
        planner->getPlannerData(data);
        // The explored states are recorded whether or not a solution was found.
        m_occupancy = visitedPoints(data);
        if (result == ob::PlannerStatus::EXACT_SOLUTION && pdef->hasExactSolution()) {
            oc::PathControl sol(*pdef->getSolutionPath()->as<oc::PathControl>());
            // interpolate() expands each control segment into its propagation steps, so the stored
            // states are 0.1 s apart and playback moves by one step per frame.
            sol.interpolate();
            for (std::size_t i = 0; i < sol.getStateCount(); ++i) {
                const auto* c = sol.getState(i)->as<ob::CompoundStateSpace::StateType>();
                const auto* p = c->as<ob::SE2StateSpace::StateType>(0);
                const auto* v = c->as<ob::RealVectorStateSpace::StateType>(1);
                // Five values per state, in the order x, y, heading, speed, turn rate.
                m_solution.insert(m_solution.end(), {p->getX(), p->getY(), p->getYaw(), v->values[0], v->values[1]});
            }
            m_status = eStatusSolved;
            return true;
        }
        // For an approximate solution, OMPL's solution difference (how far it ended from the goal)
        // feeds the timeout message. It stays -1 otherwise.
        if (pdef->hasSolution()) m_closest = pdef->getSolutionDifference();
        m_status = m_stopRequested.load() ? eStatusStopped : eStatusTimeout;
        return false;
    } catch (const std::exception& e) {
        SimLogError("0155", std::string("wheelchair planner: ") + e.what());
        m_planningTime = elapsedSince(t0);
        m_status = eStatusPlannerError;
        return false;
    }
}

std::string WheelchairPlanner::ConvertStatusToString(int status) const
{
    char text[400];
    switch (status) {
    case eStatusNone: return "No planning has been done yet.";
    case eStatusSolved: return "A path with dynamics reaches the goal region.";
    case eStatusNotPrepared: return "Planning was not prepared: nothing was computed.";
    case eStatusStartInvalid:
        return "The wheelchair's start pose collides with the scene, leaves the floor or lies outside the allowed "
               "deviation from the estimated path.";
    case eStatusGoalInvalid:
        std::snprintf(text, sizeof text,
                      "The goal region (centre %.2f, %.2f m, radius %.2f m) has no room for the wheelchair without "
                      "collision.",
                      m_goal.GetX(), m_goal.GetY(), m_goal.GetEffectiveRadius());
        return text;
    case eStatusTimeout:
        std::snprintf(text, sizeof text,
                      "No path within %g s: the goal region is not reachable from the start without collision.",
                      m_timeLimit);
        if (m_closest > 0.0) {
            char more[120];
            std::snprintf(more, sizeof more, " The closest approach ended %.2f m from the goal region.", m_closest);
            return std::string(text) + more;
        }
        return text;
    case eStatusNoEstimatedPath:
        return "The deviation limits need an estimated path, and the collision graph has no path from the start to "
               "the goal region.";
    case eStatusPlannerError: return "The planner stopped on an internal error.";
    case eStatusStopped: return "Planning was stopped before its time limit: the wheelchair was removed or replaced.";
    default: std::snprintf(text, sizeof text, "Unknown planner status %d.", status); return text;
    }
}

const double* WheelchairPlanner::GetSolutionState(int i) const
{
    if (i < 0 || i >= GetSolutionSize()) return nullptr;
    // State i starts at offset 5i.
    return &m_solution[static_cast<size_t>(i) * WheelchairDynamics::kStateSize];
}

double WheelchairPlanner::GetSolutionLength() const
{
    double len = 0.0;
    for (int i = 1; i < GetSolutionSize(); ++i)
        len += std::hypot(GetSolutionState(i)[0] - GetSolutionState(i - 1)[0], GetSolutionState(i)[1] - GetSolutionState(i - 1)[1]);
    return len;
}

int WheelchairPlanner::GetSolutionSize() const
{
    // Integer division ignores any incomplete trailing state.
    return static_cast<int>(m_solution.size() / WheelchairDynamics::kStateSize);
}

void WheelchairPlanner::showFrame(int i)
{
    const double* s = GetSolutionState(i);
    if (!s) return;
    // Keeps the chair's own height and puts it at rest at the state's pose, without its speeds.
    m_chair->SetTransform(osg::Vec3d(s[0], s[1], m_chair->GetPosAbs().z()), osg::Quat(s[2], osg::Vec3d(0, 0, 1)));
}

bool WheelchairPlanner::PlaySolutionStart()
{
    // With no solution nothing plays and false is returned.
    m_playing = GetSolutionSize() > 0;
    m_frame = 0;
    if (m_playing) {
        UpdateDrawings();
        showFrame(0);
    }
    return m_playing;
}

bool WheelchairPlanner::PlaySolutionNextFrame()
{
    if (!m_playing) return false;
    // Past the last frame, playback ends and returns false without moving the chair.
    if (++m_frame >= GetSolutionSize()) {
        m_playing = false;
        return false;
    }
    showFrame(m_frame);
    return true;
}

void WheelchairPlanner::PlaySolutionStop() { m_playing = false; }

void WheelchairPlanner::SetVisibleCollisionGraph(bool on)
{
    m_visible[0] = on;
    // Node mask 0 hides the geode; kAlwaysOn shows it.
    m_drawing[0]->setNodeMask(on ? NodeMasks::kAlwaysOn : 0u);
}

void WheelchairPlanner::SetVisibleGraphPath(bool on)
{
    m_visible[1] = on;
    m_drawing[1]->setNodeMask(on ? NodeMasks::kAlwaysOn : 0u);
}

void WheelchairPlanner::SetVisiblePath(bool on)
{
    m_visible[2] = on;
    // The estimated path and the planned path share this geode, so both are shown or hidden
    // together.
    m_drawing[2]->setNodeMask(on ? NodeMasks::kAlwaysOn : 0u);
}

void WheelchairPlanner::SetVisibleSpaceOccupancy(bool on)
{
    m_visible[3] = on;
    m_drawing[3]->setNodeMask(on ? NodeMasks::kAlwaysOn : 0u);
}

// Rebuilds every drawable from the current data. Each layer sits 5 mm above the one before it
// (graph 1 cm above the floor, graph path 1.5 cm, estimated path 2 cm, solution 2.5 cm) so that
// later layers draw on top. A line strip needs at least two points.
void WheelchairPlanner::UpdateDrawings()
{
    const float z = static_cast<float>(m_floorZ) + 0.01f;
    for (auto& d : m_drawing) d->removeDrawables(0, d->getNumDrawables());
    std::vector<osg::Vec3> v;
    for (const auto& e : m_graphEdges) {
        v.emplace_back(m_graphNodes[e.first].x, m_graphNodes[e.first].y, z);
        v.emplace_back(m_graphNodes[e.second].x, m_graphNodes[e.second].y, z);
    }
    if (!v.empty()) m_drawing[0]->addDrawable(lines(v, GL_LINES, osg::Vec4(0.55f, 0.55f, 0.6f, 1), 1.0f));
    v.clear();
    for (const Pose& p : m_graphNodes) v.emplace_back(p.x, p.y, z);
    if (!v.empty()) m_drawing[0]->addDrawable(lines(v, GL_POINTS, osg::Vec4(0.2f, 0.3f, 0.9f, 1), 4.0f));
    v.clear();
    for (const Pose& p : m_graphPath) v.emplace_back(p.x, p.y, z + 0.005f);
    if (v.size() > 1) m_drawing[1]->addDrawable(lines(v, GL_LINE_STRIP, osg::Vec4(1.0f, 0.8f, 0.1f, 1), 3.0f));
    v.clear();
    for (const Pose& p : m_path) v.emplace_back(p.x, p.y, z + 0.01f);
    if (v.size() > 1) m_drawing[2]->addDrawable(lines(v, GL_LINE_STRIP, osg::Vec4(0.1f, 0.8f, 0.2f, 1), 4.0f));
    v.clear();
    for (int i = 0; i < GetSolutionSize(); ++i) v.emplace_back(GetSolutionState(i)[0], GetSolutionState(i)[1], z + 0.015f);
    if (v.size() > 1) m_drawing[2]->addDrawable(lines(v, GL_LINE_STRIP, osg::Vec4(0.1f, 0.4f, 1.0f, 1), 4.0f));
    v.clear();
    // m_occupancy holds x, y pairs; a lone trailing value would be skipped.
    for (size_t i = 0; i + 1 < m_occupancy.size(); i += 2) v.emplace_back(m_occupancy[i], m_occupancy[i + 1], z);
    if (!v.empty()) m_drawing[3]->addDrawable(lines(v, GL_POINTS, osg::Vec4(0.9f, 0.2f, 0.2f, 1), 2.0f));
}

osg::Group* WheelchairPlanner::GetOsgRepresentation() const { return m_graphics.get(); }
