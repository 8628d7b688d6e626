/*
 * Plans and plays a walk for the human model across the scene floor. buildGraph gathers the
 * obstacles from the scene objects and marks the free cells of a grid. ComputePath runs A* over
 * those cells, with the body's place and the target as two extra nodes, then straightens the cell
 * chain into waypoints. ComputeSteps lays alternating footprints along the waypoints by arc
 * length, and StartWalk and StepWalk move the body along that same arc length over time while
 * applyLegs poses the legs. The obstacles and floor of the last buildGraph are shared by every
 * clearance test, and path, steps and walk are cleared together whenever the scene, target or body
 * radius changes.
 */
#include "GaitModule.h"

#include "HumanModel.h"
#include "NodeMasks.h"
#include "SceneModel.h"
#include "SceneObject.h"

#include <osg/Geode>
#include <osg/Geometry>
#include <osg/Group>
#include <osg/LineWidth>
#include <osg/Point>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <queue>
#include <utility>

namespace {

const double kPi = 3.14159265358979323846;
// No search grid finer than this many cells, however large the floor.
const double kMaxCells = 300000.0;

// Distance from (x, y) to the box [-hx, hx] x [-hy, hy]: each axis adds only how far the point
// lies beyond that half-size, so a point inside or on the box gives 0. Example: (3, 0.5) against
// half-sizes 1 and 1 gives dx 2, dy 0 and distance 2.
double pointBoxDistance(double x, double y, double hx, double hy)
{
    const double dx = std::max(std::fabs(x) - hx, 0.0), dy = std::max(std::fabs(y) - hy, 0.0);
    return std::sqrt(dx * dx + dy * dy);
}

// Distance from p to the segment a-b: p is projected onto the line through a and b, t is clamped
// to [0, 1] so the nearest point stays between the ends, and a zero-length segment falls back to
// the distance to a.
double pointSegmentDistance(double px, double py, double ax, double ay, double bx, double by)
{
    const double vx = bx - ax, vy = by - ay;
    const double len2 = vx * vx + vy * vy;
    double t = len2 > 0.0 ? ((px - ax) * vx + (py - ay) * vy) / len2 : 0.0;
    t = std::max(0.0, std::min(1.0, t));
    const double dx = ax + t * vx - px, dy = ay + t * vy - py;
    return std::sqrt(dx * dx + dy * dy);
}

// Liang-Barsky: does the segment a-b meet the box [-hx, hx] x [-hy, hy]?
bool segmentMeetsBox(double ax, double ay, double bx, double by, double hx, double hy)
{
    double t0 = 0.0, t1 = 1.0;
    const double dx = bx - ax, dy = by - ay;
    // Entries describe the edges x = -hx, x = hx, y = -hy, y = hy in turn; the point at t is
    // inside that edge's half-plane where p[i] * t <= q[i]. A zero p[i] means the segment runs
    // parallel to the edge and lies wholly outside when q[i] < 0.
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {ax + hx, hx - ax, ay + hy, hy - ay};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0.0) {
            if (q[i] < 0.0) return false;
            continue;
        }
        // Where p < 0 the segment enters the half-plane at r, raising the first inside parameter
        // t0; otherwise it leaves there, lowering t1. An empty interval means no part of a-b is
        // inside all four.
        const double r = q[i] / p[i];
        if (p[i] < 0.0) t0 = std::max(t0, r);
        else t1 = std::min(t1, r);
        if (t0 > t1) return false;
    }
    return true;
}

// Distance from a segment to a box centred at the origin (both convex: when
// they do not meet, the nearest pair has an end of the segment or a corner).
double segmentBoxDistance(double ax, double ay, double bx, double by, double hx, double hy)
{
    if (segmentMeetsBox(ax, ay, bx, by, hx, hy)) return 0.0;
    double d = std::min(pointBoxDistance(ax, ay, hx, hy), pointBoxDistance(bx, by, hx, hy));
    const double corners[4][2] = {{hx, hy}, {-hx, hy}, {-hx, -hy}, {hx, -hy}};
    for (const auto& c : corners) d = std::min(d, pointSegmentDistance(c[0], c[1], ax, ay, bx, by));
    return d;
}

}  // namespace

// Sets up one unlit group holding the graph geode and the path geode, with 2-pixel lines and
// 3-pixel points. It then lays the user's gait figures over the defaults and puts the target where
// the body stands.
GaitModule::GaitModule(HumanModel* human)
    : SimKernelNode(eGaitModule, "GaitModule"), m_human(human), m_graphics(new osg::Group), m_graphGeode(new osg::Geode),
      m_pathGeode(new osg::Geode)
{
    m_graphics->setName("Gait");
    m_graphics->setNodeMask(NodeMasks::kGait);
    m_graphics->addChild(m_graphGeode.get());
    m_graphics->addChild(m_pathGeode.get());
    m_graphics->getOrCreateStateSet()->setMode(GL_LIGHTING, osg::StateAttribute::OFF);
    m_graphics->getOrCreateStateSet()->setAttributeAndModes(new osg::LineWidth(2.0f));
    m_graphics->getOrCreateStateSet()->setAttributeAndModes(new osg::Point(3.0f));
    SetVisibleGraph(m_showGraph);
    SetVisiblePath(m_showPath);
    readUserGait();
    if (m_human) m_target = m_human->GetTranslation();
}

GaitModule::~GaitModule() = default;

// Any figure the capabilities lack stays -1, which SetGaitParameters rejects, so the matching
// current value stays.
void GaitModule::readUserGait()
{
    const UserCapabilities* user = m_human ? m_human->GetUserCapabilities() : nullptr;
    if (!user) return;
    double length = -1.0, width = -1.0, speed = -1.0, v = 0.0;
    // The step is half a stride when only the stride is given.
    if (user->GetValue("gait.stepLength", v)) length = v;
    else if (user->GetValue("gait.strideLength", v)) length = 0.5 * v;
    if (user->GetValue("gait.stepWidth", v)) width = v;
    // The document gives the velocity in cm/sec; cadence in steps per minute
    // times the step length serves when it is missing.
    if (user->GetValue("gait.velocity", v) && v > 0.0) speed = v / 100.0;
    else if (user->GetValue("gait.cadence", v) && v > 0.0)
        speed = v / 60.0 * (length >= 0.05 && length <= 2.0 ? length : m_stepLength);
    // Example: a cadence of 110 steps per minute with a 0.7 m step gives 110 / 60 * 0.7, about
    // 1.28 m/s. A velocity of 120 cm/sec gives 1.2 m/s.
    SetGaitParameters(length, width, speed);
}

// Each figure is checked on its own, so one bad value does not block the others. Footsteps are
// dropped because they depend on step length and width; the path does not, and is kept.
void GaitModule::SetGaitParameters(double stepLength, double stepWidth, double speed)
{
    if (std::isfinite(stepLength) && stepLength >= 0.05 && stepLength <= 2.0) m_stepLength = stepLength;
    if (std::isfinite(stepWidth) && stepWidth >= 0.0 && stepWidth <= 0.6) m_stepWidth = stepWidth;
    if (std::isfinite(speed) && speed >= 0.01 && speed <= 3.0) m_speed = speed;
    m_steps.clear();
    m_stepEnds.clear();
}

// An accepted radius forgets the path, because the clearance of every cell and segment depends on
// it.
void GaitModule::SetBodyRadius(double r)
{
    if (!std::isfinite(r) || r < 0.0 || r > 2.0) return;
    m_radius = r;
    forgetPath();
}

// Passing the same scene keeps the path. Otherwise the grid is emptied and rebuilt at once only
// while it is shown, since ComputePath builds it anyway.
void GaitModule::SetScene(const SceneModel* scene)
{
    if (scene == m_scene) return;
    m_scene = scene;
    m_nx = m_ny = 0;
    m_free.clear();
    if (m_showGraph) buildGraph();
    forgetPath();
}

// A non-finite target, or one equal to the current target, is ignored, so repeating a position
// keeps the computed path and steps.
void GaitModule::SetTargetPos(double x, double y, double z)
{
    const osg::Vec3d t(x, y, z);
    if (!t.valid() || t == m_target) return;
    m_target = t;
    forgetPath();
}

// Clears path, footsteps and any walk in progress together, then redraws so the old line and
// footprints vanish. The grid and obstacles are kept.
void GaitModule::forgetPath()
{
    m_hasPath = false;
    m_path.clear();
    m_steps.clear();
    m_stepEnds.clear();
    m_walking = false;
    rebuildGraphics();
}

void GaitModule::buildObstacles()
{
    m_obstacles.clear();
    m_floorZ = m_scene->GetFloorHeight();
    // Whatever reaches into the height of the body is in its way; what lies
    // on the floor lower than 2 cm is walked over.
    double height = 1.8;
    if (m_human && m_human->GetUserCapabilities() && m_human->GetUserCapabilities()->GetStatureM() > 0.0)
        height = m_human->GetUserCapabilities()->GetStatureM();
    // Example: with the floor at 0 and a stature of 1.75 m, objects whose vertical extent overlaps
    // 0.02 to 1.75 m count, while a rug 1 cm thick does not.
    const double z0 = m_floorZ + 0.02, z1 = m_floorZ + height;
    double lo[2] = {std::numeric_limits<double>::max(), std::numeric_limits<double>::max()};
    double hi[2] = {-std::numeric_limits<double>::max(), -std::numeric_limits<double>::max()};
    for (int i = 0; i < m_scene->GetNumObjects(); ++i) {
        const SceneObject* o = m_scene->GetObject(i);
        // Sizes are full extents, taken as absolute values so that half-sizes come out positive.
        const double sx = std::fabs(o->size.x), sy = std::fabs(o->size.y), sz = std::fabs(o->size.z);
        const bool round = o->shape == SceneObject::eCylinder || o->shape == SceneObject::eSphere;
        // A sphere's height is its diameter sx; cylinders and boxes use size.z.
        const double halfZ = o->shape == SceneObject::eSphere ? 0.5 * sx : 0.5 * sz;
        if (!std::isfinite(o->position.x) || !std::isfinite(o->position.y) || !std::isfinite(sx) || !std::isfinite(sy))
            continue;
        if (o->position.z + halfZ < z0 || o->position.z - halfZ > z1) continue;
        Obstacle ob;
        ob.cx = o->position.x;
        ob.cy = o->position.y;
        // Cylinders and spheres become discs of radius sx / 2 in plan, whatever size.y holds.
        // Boxes keep their half-sizes and the cosine and sine of their heading, given in degrees,
        // to turn points into the box's own frame.
        if (round) {
            ob.disc = true;
            ob.r = 0.5 * sx;
        } else {
            ob.hx = 0.5 * sx;
            ob.hy = 0.5 * sy;
            const double h = o->heading * kPi / 180.0;
            ob.c = std::cos(h);
            ob.s = std::sin(h);
        }
        m_obstacles.push_back(ob);
        // These bounds serve only the no-floor case. At any heading a box's corners lie at most
        // sqrt(2) times its larger half-size from its centre, so 1.5 times that size covers them.
        const double ext = std::max(std::max(ob.hx, ob.hy), ob.r) * 1.5;
        lo[0] = std::min(lo[0], ob.cx - ext);
        lo[1] = std::min(lo[1], ob.cy - ext);
        hi[0] = std::max(hi[0], ob.cx + ext);
        hi[1] = std::max(hi[1], ob.cy + ext);
    }
    if (m_scene->HasFloor()) {
        const osg::BoundingBox f = m_scene->ComputeFloorAABB();
        m_floor[0] = f.xMin();
        m_floor[1] = f.yMin();
        m_floor[2] = f.xMax();
        m_floor[3] = f.yMax();
    } else {
        // No floor drawn: the objects, the body and the target with room around.
        const osg::Vec3d a = m_human ? m_human->GetTranslation() : osg::Vec3d();
        for (const osg::Vec3d& p : {a, m_target}) {
            lo[0] = std::min(lo[0], p.x());
            lo[1] = std::min(lo[1], p.y());
            hi[0] = std::max(hi[0], p.x());
            hi[1] = std::max(hi[1], p.y());
        }
        // Example: a body at (0, 0), a target at (4, 2), no objects and radius 0.25 give the floor
        // (-1.25, -1.25) to (5.25, 3.25).
        const double margin = 1.0 + m_radius;
        m_floor[0] = lo[0] - margin;
        m_floor[1] = lo[1] - margin;
        m_floor[2] = hi[0] + margin;
        m_floor[3] = hi[1] + margin;
    }
}

// A body centre is free when the whole disc of radius m_radius stays inside the floor rectangle
// and is at least m_radius from every obstacle; a disc obstacle adds its own radius. The offset to
// a box is turned by minus its heading into the box frame first. Touching at exactly the clearance
// counts as free.
bool GaitModule::isPointFree(double x, double y) const
{
    if (!std::isfinite(x) || !std::isfinite(y)) return false;
    if (x < m_floor[0] + m_radius || x > m_floor[2] - m_radius || y < m_floor[1] + m_radius ||
        y > m_floor[3] - m_radius)
        return false;
    for (const Obstacle& o : m_obstacles) {
        const double dx = x - o.cx, dy = y - o.cy;
        if (o.disc) {
            if (std::sqrt(dx * dx + dy * dy) < o.r + m_radius) return false;
        } else if (pointBoxDistance(dx * o.c + dy * o.s, -dx * o.s + dy * o.c, o.hx, o.hy) < m_radius) {
            return false;
        }
    }
    return true;
}

bool GaitModule::IsSegmentFree(double x0, double y0, double x1, double y1) const
{
    // The floor is convex: both ends on it keep the whole segment on it.
    if (!isPointFree(x0, y0) || !isPointFree(x1, y1)) return false;
    for (const Obstacle& o : m_obstacles) {
        // Both ends are shifted to the obstacle's centre and, for a box, turned into its frame.
        // Rotation keeps distances, so the distance measured there is the true one.
        const double ax = x0 - o.cx, ay = y0 - o.cy, bx = x1 - o.cx, by = y1 - o.cy;
        if (o.disc) {
            if (pointSegmentDistance(0.0, 0.0, ax, ay, bx, by) < o.r + m_radius) return false;
            continue;
        }
        const double d = segmentBoxDistance(ax * o.c + ay * o.s, -ax * o.s + ay * o.c, bx * o.c + by * o.s,
                                            -bx * o.s + by * o.c, o.hx, o.hy);
        if (d < m_radius) return false;
    }
    return true;
}

// Rebuilds obstacles and grid from the scene on every call. The grid is anchored at the floor's
// minimum corner; cell (i, j) has id j * m_nx + i, and its centre lies at the middle of the cell.
bool GaitModule::buildGraph()
{
    m_nx = m_ny = 0;
    m_free.clear();
    if (!m_scene) return false;
    buildObstacles();
    // The grid over the floor, coarser on large floors.
    const double w = m_floor[2] - m_floor[0], h = m_floor[3] - m_floor[1];
    if (!(w > 0.0) || !(h > 0.0) || !std::isfinite(w) || !std::isfinite(h)) return false;
    // Cells start at the larger of 5 cm and the size that spreads the floor area over kMaxCells,
    // and grow by 1.5 until the count, with one spare row and column, fits. Example: a 10 m by 6 m
    // floor gives sqrt(60 / 300000), about 0.014, raised to 0.05, hence a 200 by 120 grid.
    m_cell = std::max(0.05, std::sqrt(w * h / kMaxCells));
    while ((std::ceil(w / m_cell) + 1.0) * (std::ceil(h / m_cell) + 1.0) > kMaxCells) m_cell *= 1.5;
    m_nx = static_cast<int>(std::ceil(w / m_cell));
    m_ny = static_cast<int>(std::ceil(h / m_cell));
    m_gridX0 = m_floor[0];
    m_gridY0 = m_floor[1];
    // The counts are rounded up, so cells past the floor's far edges fail isPointFree and stay
    // blocked.
    const int n = m_nx * m_ny;
    m_free.assign(static_cast<size_t>(n), 0);
    for (int id = 0; id < n; ++id)
        m_free[static_cast<size_t>(id)] =
            isPointFree(m_gridX0 + (id % m_nx + 0.5) * m_cell, m_gridY0 + (id / m_nx + 0.5) * m_cell) ? 1 : 0;
    return true;
}

namespace {
// Straightens a chain of grid points: from each kept point it goes on to the
// farthest one in plain sight ('visible(a, b)').
template <class Visible>
std::vector<int> straighten(const std::vector<int>& chain, Visible visible)
{
    // Both ends of the chain are always kept. Neighbours in the chain are joined without a test,
    // since the search already checked each link, so j stops at i + 1 and every pass moves on.
    std::vector<int> kept{chain.front()};
    size_t i = 0;
    while (i + 1 < chain.size()) {
        size_t j = chain.size() - 1;
        while (j > i + 1 && !visible(chain[i], chain[j])) --j;
        kept.push_back(chain[j]);
        i = j;
    }
    return kept;
}
}  // namespace

bool GaitModule::ComputePath()
{
    // Every outcome starts from a cleared path, steps and walk, so a failed search leaves nothing
    // of the previous path.
    m_hasPath = false;
    m_path.clear();
    m_steps.clear();
    m_stepEnds.clear();
    m_walking = false;
    m_reason.clear();
    // Records the reason and redraws, so the cleared path is not left on screen.
    auto fail = [this](const std::string& why) {
        m_reason = why;
        rebuildGraphics();
        return false;
    };
    if (!m_human) return fail("there is no virtual user");
    if (!m_scene) return fail("there is no scene to walk in");
    if (!buildGraph()) return fail("the scene has no floor to walk on");
    const osg::Vec3d start = m_human->GetTranslation();
    // Start and target are remembered so that ComputeSteps can tell whether the body or the target
    // has moved since this search.
    m_pathStart = start;
    m_pathTarget = m_target;
    const double sx = start.x(), sy = start.y(), gx = m_target.x(), gy = m_target.y();
    const int n = m_nx * m_ny;
    auto cx = [this](int id) { return m_gridX0 + (id % m_nx + 0.5) * m_cell; };
    auto cy = [this](int id) { return m_gridY0 + (id / m_nx + 0.5) * m_cell; };

    if (!isPointFree(sx, sy)) return fail("the user does not stand on free floor");
    // The plain floor test comes first so that a target off the floor gets its own reason before
    // the clearance test.
    if (gx < m_floor[0] || gx > m_floor[2] || gy < m_floor[1] || gy > m_floor[3]) return fail("the target is off the floor");
    if (!isPointFree(gx, gy)) return fail("the target leaves the user no room: it is in or too close to an object or a wall");

    // A* over the cells, with the start (n) and the target (n + 1) joined to
    // the free cells around them.
    const int S = n, G = n + 1;
    // The two extra ids stand for the exact start and target points; all other ids stand for cell
    // centres.
    auto px = [&](int id) { return id == S ? sx : id == G ? gx : cx(id); };
    auto py = [&](int id) { return id == S ? sy : id == G ? gy : cy(id); };
    std::vector<int> nearStart, nearGoalList;
    std::vector<unsigned char> nearGoal(static_cast<size_t>(n), 0);
    // Joins an exact point to each free cell in the 5 by 5 block around the cell that contains it,
    // wherever the straight move to that centre is clear. This lets start and target lie anywhere,
    // not only on cell centres, and reach past a blocked nearest cell.
    auto around = [&](double x, double y, std::vector<int>& out) {
        const int i0 = static_cast<int>(std::floor((x - m_gridX0) / m_cell)), j0 = static_cast<int>(std::floor((y - m_gridY0) / m_cell));
        for (int j = j0 - 2; j <= j0 + 2; ++j)
            for (int i = i0 - 2; i <= i0 + 2; ++i)
                if (i >= 0 && j >= 0 && i < m_nx && j < m_ny && m_free[static_cast<size_t>(j * m_nx + i)] &&
                    IsSegmentFree(x, y, cx(j * m_nx + i), cy(j * m_nx + i)))
                    out.push_back(j * m_nx + i);
    };
    around(sx, sy, nearStart);
    around(gx, gy, nearGoalList);
    for (int id : nearGoalList) nearGoal[static_cast<size_t>(id)] = 1;

    // g holds the best known cost to each node, from its predecessor on that route, and closed
    // marks nodes already expanded. All are sized n + 2 to hold the two extra nodes.
    std::vector<double> g(static_cast<size_t>(n + 2), std::numeric_limits<double>::infinity());
    std::vector<int> from(static_cast<size_t>(n + 2), -1);
    std::vector<unsigned char> closed(static_cast<size_t>(n + 2), 0);
    typedef std::pair<double, int> Entry;
    // A min-heap on estimated total cost. Entries are never updated in place: an improved node is
    // pushed again, and its older entries are skipped by the closed test.
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
    // Every edge costs its straight length, so the straight distance to the target never
    // overestimates what remains.
    auto heuristic = [&](int id) { return std::hypot(px(id) - gx, py(id) - gy); };
    auto relax = [&](int a, int b) {
        const double cost = g[static_cast<size_t>(a)] + std::hypot(px(b) - px(a), py(b) - py(a));
        if (cost < g[static_cast<size_t>(b)]) {
            g[static_cast<size_t>(b)] = cost;
            from[static_cast<size_t>(b)] = a;
            open.push(Entry(cost + heuristic(b), b));
        }
    };
    g[static_cast<size_t>(S)] = 0.0;
    open.push(Entry(heuristic(S), S));
    while (!open.empty()) {
        const int a = open.top().second;
        open.pop();
        if (closed[static_cast<size_t>(a)]) continue;
        closed[static_cast<size_t>(a)] = 1;
        if (a == G) break;
        // The start has no grid neighbours. It links to the target directly when the straight line
        // is clear, and to each cell found by around().
        if (a == S) {
            if (IsSegmentFree(sx, sy, gx, gy)) relax(S, G);
            for (int b : nearStart) relax(S, b);
            continue;
        }
        // A cell next to the target offers the last leg to it.
        if (nearGoal[static_cast<size_t>(a)]) relax(a, G);
        const int i = a % m_nx, j = a / m_nx;
        for (int dj = -1; dj <= 1; ++dj)
            for (int di = -1; di <= 1; ++di) {
                if (!di && !dj) continue;
                const int ii = i + di, jj = j + dj;
                if (ii < 0 || jj < 0 || ii >= m_nx || jj >= m_ny) continue;
                const int b = jj * m_nx + ii;
                if (!m_free[static_cast<size_t>(b)] || closed[static_cast<size_t>(b)]) continue;
                // Even a move between two free centres is checked as a segment, because a diagonal
                // move can cut the corner of an obstacle lying between free cells.
                if (!IsSegmentFree(cx(a), cy(a), cx(b), cy(b))) continue;
                relax(a, b);
            }
    }
    if (!closed[static_cast<size_t>(G)]) return fail("no way past the objects of the scene leads there");

    std::vector<int> chain;
    // Follows predecessors back from the target to the start, whose predecessor is -1, then
    // reverses the chain so it runs from start to target.
    for (int id = G; id != -1; id = from[static_cast<size_t>(id)]) chain.push_back(id);
    std::reverse(chain.begin(), chain.end());
    const std::vector<int> kept =
        straighten(chain, [&](int a, int b) { return IsSegmentFree(px(a), py(a), px(b), py(b)); });
    for (int id : kept) m_path.push_back(osg::Vec3d(px(id), py(id), start.z()));
    m_hasPath = true;
    rebuildGraphics();
    return true;
}

double GaitModule::GetPathLength() const
{
    double d = 0.0;
    for (size_t i = 1; i < m_path.size(); ++i) d += (m_path[i] - m_path[i - 1]).length();
    return d;
}

// Turns an arc length s along the path into a position and the heading of the segment it lies on,
// 0 facing +y and growing anticlockwise. Zero-length segments are skipped. s below 0 clamps to the
// start, and s past the end clamps to the last point. Example: for the path (0,0)-(3,0)-(3,4) and
// s = 5, the first segment is 3 long, leaving s = 2; the second is 4 long, t = 0.5, giving (3, 2)
// and heading 0.
void GaitModule::pointAt(double s, double& x, double& y, double& heading) const
{
    x = m_path.empty() ? 0.0 : m_path.front().x();
    y = m_path.empty() ? 0.0 : m_path.front().y();
    heading = 0.0;
    for (size_t i = 1; i < m_path.size(); ++i) {
        const osg::Vec3d d = m_path[i] - m_path[i - 1];
        const double len = std::hypot(d.x(), d.y());
        if (len <= 0.0) continue;
        heading = std::atan2(-d.x(), d.y());
        if (s <= len || i + 1 == m_path.size()) {
            const double t = std::max(0.0, std::min(1.0, s / len));
            x = m_path[i - 1].x() + t * d.x();
            y = m_path[i - 1].y() + t * d.y();
            return;
        }
        s -= len;
        x = m_path[i].x();
        y = m_path[i].y();
    }
}

// The path is searched again when none exists, when the body has moved more than a micrometre from
// its start, or when the target differs. A failed search returns false with the reason set.
bool GaitModule::ComputeSteps()
{
    const osg::Vec3d here = m_human ? m_human->GetTranslation() : osg::Vec3d();
    const bool stale = !m_hasPath || (here - m_pathStart).length() > 1e-6 || m_target != m_pathTarget;
    if (stale && !ComputePath()) return false;
    m_steps.clear();
    m_stepEnds.clear();
    const double total = GetPathLength();
    // The last step covers what is left; a hair's breadth over a whole number
    // of steps is not another step.
    const int count = total > 1e-9 ? static_cast<int>(std::ceil(total / m_stepLength - 1e-9)) : 0;
    // Example: a 2.0 m path with 0.705 m steps gives ceil(2.837) = 3 steps ending at 0.705, 1.41
    // and 2.0 m.
    for (int k = 1; k <= count; ++k) {
        const double s = std::min(k * m_stepLength, total);
        Footstep f;
        double x = 0.0, y = 0.0;
        pointAt(s, x, y, f.heading);
        // Odd steps are right feet, so the walk starts on the right foot.
        f.right = k % 2 == 1;
        // The body's right is its forward direction (-sin h, cos h) turned clockwise.
        const double side = (f.right ? 0.5 : -0.5) * m_stepWidth;
        f.x = x + side * std::cos(f.heading);
        f.y = y + side * std::sin(f.heading);
        m_steps.push_back(f);
        // The last end equals the path length; GetWalkDuration and StepWalk both run on these
        // ends.
        m_stepEnds.push_back(s);
    }
    rebuildGraphics();
    return true;
}

// Example: 2.0 m at 1.37 m/s takes about 1.46 s. The result is 0 before any steps exist.
double GaitModule::GetWalkDuration() const
{
    return m_stepEnds.empty() ? 0.0 : m_stepEnds.back() / m_speed;
}

GaitModule::LegAngles GaitModule::SwingAngles(double p)
{
    // Sagittal angles of level walking after Perry & Burnfield (see above):
    // the swinging hip goes from about 10 degrees of extension at toe-off to
    // about 25 of flexion before heel strike, the knee flexes to about 60 at
    // mid-swing and the ankle lifts the toes a little; the stance hip moves
    // the opposite way as the body passes over the foot.
    p = std::max(0.0, std::min(1.0, p));
    // rise runs smoothly from 0 to 1. At p = 0.5 it gives hip 7.5, knee 60, ankle 5 and stance hip
    // 7.5 degrees. The swing hip ends at 25 and the stance hip starts at 25, so each hip carries
    // on from its last angle when the legs trade roles.
    const double rise = 0.5 * (1.0 - std::cos(kPi * p));
    LegAngles a;
    a.hip = -10.0 + 35.0 * rise;
    a.knee = 60.0 * std::sin(kPi * p);
    a.ankle = 5.0 * std::sin(kPi * p);
    a.stanceHip = 25.0 - 35.0 * rise;
    return a;
}

// The right leg swings on odd steps and the left on even ones. With standing set, all six joints
// go to 0 and step and phase are ignored.
void GaitModule::applyLegs(int step, double phase, bool standing)
{
    if (!m_human) return;
    DataConfiguration& cfg = m_human->GetCurrentConfiguration();
    if (cfg.GetLayout() != &m_human->GetSkeleton()) m_human->ApplyConfiguration();
    const LegAngles a = SwingAngles(phase);
    const bool rightSwings = step % 2 == 1;
    // Only the first angle of each joint is written, in radians. A joint missing from the
    // configuration, or one with no angles, is left alone.
    auto put = [&](const char* joint, double deg) {
        std::vector<double> v;
        if (!cfg.GetJointAngles(joint, v) || v.empty()) return;
        v[0] = deg * kPi / 180.0;
        cfg.SetJointAngles(joint, v);
    };
    const char* sides[2] = {"Right", "Left"};
    for (int k = 0; k < 2; ++k) {
        const bool swing = !standing && (k == 0) == rightSwings;
        const std::string side = sides[k];
        put((side + "UpperLeg_joint").c_str(), standing ? 0.0 : swing ? a.hip : a.stanceHip);
        put((side + "Knee_joint").c_str(), standing ? 0.0 : swing ? a.knee : 5.0);
        put((side + "Ankle_joint").c_str(), standing ? 0.0 : swing ? a.ankle : 0.0);
    }
    // The angles reach the model in one call, after all six joints are set.
    m_human->ApplyConfiguration();
}

// Steps are computed first, searching again if the path is stale, and time and step index restart
// from 0.
bool GaitModule::StartWalk()
{
    if (!ComputeSteps()) return false;
    m_walking = true;
    m_walkTime = 0.0;
    m_currentStep = 0;
    return true;
}

// Places the body at arc length speed * elapsed time, capped at the path's end, keeps its height
// and faces it along the current segment. A dt that is not finite and positive leaves the time
// unchanged, but the pose is still set.
bool GaitModule::StepWalk(double dt)
{
    if (!m_walking || !m_human) return false;
    if (std::isfinite(dt) && dt > 0.0) m_walkTime += dt;
    const double total = m_stepEnds.empty() ? 0.0 : m_stepEnds.back();
    const double s = std::min(m_speed * m_walkTime, total);
    double x = 0.0, y = 0.0, heading = 0.0;
    pointAt(s, x, y, heading);
    const double z = m_human->GetTranslation().z();
    m_human->SetTranslation(osg::Vec3d(x, y, z));
    if (m_path.size() > 1) m_human->SetRotation(osg::Quat(heading, osg::Vec3d(0, 0, 1)));
    // Arrival stops the walk, sets the step index to the step count and straightens the legs. With
    // no steps the total is 0, so the first call already arrives.
    if (s >= total - 1e-9) {
        m_walking = false;
        m_currentStep = static_cast<int>(m_steps.size());
        applyLegs(0, 0.0, true);
        return true;
    }
    // k becomes the first step whose end lies beyond s, or the last step. Example: ends 0.705,
    // 1.41 and 2.0 with s = 1.0 give k = 1 and phase (1.0 - 0.705) / 0.705, about 0.42, on step 2,
    // with the left leg swinging.
    int k = 0;
    while (k + 1 < static_cast<int>(m_stepEnds.size()) && m_stepEnds[static_cast<size_t>(k)] <= s) ++k;
    const double s0 = k > 0 ? m_stepEnds[static_cast<size_t>(k - 1)] : 0.0;
    const double s1 = m_stepEnds[static_cast<size_t>(k)];
    m_currentStep = k + 1;
    applyLegs(k + 1, s1 > s0 ? (s - s0) / (s1 - s0) : 1.0, false);
    return false;
}

void GaitModule::SetVisibleGraph(bool on)
{
    m_showGraph = on;
    // A mask of all ones shows the geode and 0 hides it.
    m_graphGeode->setNodeMask(on ? ~0u : 0u);
    // Shown before any search: the graph of the scene as it is now.
    if (on && m_free.empty() && buildGraph()) rebuildGraphics();
}

void GaitModule::SetVisiblePath(bool on)
{
    m_showPath = on;
    m_pathGeode->setNodeMask(on ? ~0u : 0u);
}

osg::Group* GaitModule::GetOsgRepresentation() const { return m_graphics.get(); }

// Replaces all earlier drawables with ones built from the current grid, path and footsteps. Grid
// points sit 1 cm above the floor height, the path 0.5 cm higher and footprints 1 cm above the
// points, so they stack in that order.
void GaitModule::rebuildGraphics()
{
    m_graphGeode->removeDrawables(0, m_graphGeode->getNumDrawables());
    m_pathGeode->removeDrawables(0, m_pathGeode->getNumDrawables());
    const float lift = static_cast<float>(m_floorZ + 0.01);
    // One colour covers the whole geometry, drawn as one primitive over all its vertices.
    auto geometry = [](osg::Vec3Array* v, const osg::Vec4& colour, GLenum mode) {
        osg::ref_ptr<osg::Geometry> g = new osg::Geometry;
        g->setVertexArray(v);
        osg::ref_ptr<osg::Vec4Array> c = new osg::Vec4Array;
        c->push_back(colour);
        g->setColorArray(c.get(), osg::Array::BIND_OVERALL);
        g->addPrimitiveSet(new osg::DrawArrays(mode, 0, static_cast<GLsizei>(v->size())));
        return g;
    };
    // The floor graph: free cells green, cells the body cannot stand on red.
    if (m_nx > 0 && m_ny > 0 && m_free.size() == static_cast<size_t>(m_nx) * static_cast<size_t>(m_ny)) {
        // This block only runs when m_free matches m_nx * m_ny, which is true after a completed
        // buildGraph.
        osg::ref_ptr<osg::Vec3Array> freeCells = new osg::Vec3Array, blocked = new osg::Vec3Array;
        for (int id = 0; id < m_nx * m_ny; ++id) {
            const osg::Vec3 p(static_cast<float>(m_gridX0 + (id % m_nx + 0.5) * m_cell),
                              static_cast<float>(m_gridY0 + (id / m_nx + 0.5) * m_cell), lift);
            (m_free[static_cast<size_t>(id)] ? freeCells : blocked)->push_back(p);
        }
        if (!freeCells->empty()) m_graphGeode->addDrawable(geometry(freeCells.get(), osg::Vec4(0.2f, 0.8f, 0.2f, 1), GL_POINTS));
        if (!blocked->empty()) m_graphGeode->addDrawable(geometry(blocked.get(), osg::Vec4(0.8f, 0.2f, 0.2f, 1), GL_POINTS));
    }
    if (m_path.size() > 1) {
        osg::ref_ptr<osg::Vec3Array> line = new osg::Vec3Array;
        for (const osg::Vec3d& p : m_path) line->push_back(osg::Vec3(static_cast<float>(p.x()), static_cast<float>(p.y()), lift + 0.005f));
        m_pathGeode->addDrawable(geometry(line.get(), osg::Vec4(0.1f, 0.3f, 1.0f, 1), GL_LINE_STRIP));
    }
    // Footprints: right feet orange, left feet yellow, 24 cm by 9 cm.
    for (const Footstep& f : m_steps) {
        osg::ref_ptr<osg::Vec3Array> outline = new osg::Vec3Array;
        // (fx, fy) is the heading's forward direction and (rx, ry) the body's right. Each corner
        // lies 12 cm forward or back and 4.5 cm to either side of the foot's centre.
        const double fx = -std::sin(f.heading), fy = std::cos(f.heading), rx = fy, ry = -fx;
        const double corners[4][2] = {{0.12, 0.045}, {0.12, -0.045}, {-0.12, -0.045}, {-0.12, 0.045}};
        for (const auto& c : corners)
            outline->push_back(osg::Vec3(static_cast<float>(f.x + c[0] * fx + c[1] * rx),
                                         static_cast<float>(f.y + c[0] * fy + c[1] * ry), lift + 0.01f));
        m_pathGeode->addDrawable(geometry(outline.get(), f.right ? osg::Vec4(1, 0.5f, 0, 1) : osg::Vec4(1, 1, 0, 1), GL_LINE_LOOP));
    }
}
