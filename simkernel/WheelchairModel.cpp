/*
 * Builds a wheelchair from XML measures and models it in two linked forms: an ODE world of five
 * rigid bodies and an OSG group showing each shape twice, solid and as a red wireframe. The ODE
 * world has no gravity. A plane joint holds the chassis, the rear wheels turn on hinges and the
 * casters are fixed to the chassis. Step() drives it: the wheels' spin gives the chair's speed and
 * turn rate, WheelchairDynamics turns the arm forces into a force and a torque, ODE integrates,
 * and syncFromChassis() removes side slip and re-places every part. SetTransform() puts the chair
 * down at rest. build() must run again after any change to the geometry, and it needs the planner
 * to exist already.
 */
#include "WheelchairModel.h"

#include "NodeMasks.h"
#include "WheelchairPlanner.h"
#include "XmlTree.h"

#include <ode/ode.h>
#include <osg/Geode>
#include <osg/Group>
#include <osg/MatrixTransform>
#include <osg/PolygonMode>
#include <osg/Shape>
#include <osg/ShapeDrawable>

#include <algorithm>
#include <cmath>
#include <mutex>

namespace {

// The wheel width also sets the half track through halfTrackOf(), and the four part masses are
// taken out of the chassis mass in createWorld().
const double kWheelMass = 1.0, kWheelWidth = 0.04, kCasterMass = 0.2, kCasterWidth = 0.03;
// Names of the child nodes that build() creates, in this order. GetPartBody() maps the same names
// to bodies, and "Frame" and "Seat" share the chassis.
const char* const kPartNames[6] = {"Frame", "Seat", "LeftRearWheel", "RightRearWheel", "LeftCaster", "RightCaster"};

void initOde()
{
    static std::once_flag once;
    // ODE must be initialised before the first dWorldCreate(). std::call_once does this once per
    // process, even when several chairs are built from different threads.
    std::call_once(once, [] { dInitODE2(0); });
}

double headingOf(const osg::Quat& rot)
{
    const osg::Vec3d f = rot * osg::Vec3d(0, 1, 0);
    // The chair's forward axis is local +y. atan2(-f.x, f.y) makes 0 face +y and positive turn
    // left: a 90-degree turn about z sends (0,1,0) to (-1,0,0), which gives atan2(1, 0) = pi/2. A
    // forward axis that is vertical or NaN gives 0.
    return (f.valid() && (f.x() != 0.0 || f.y() != 0.0)) ? std::atan2(-f.x(), f.y()) : 0.0;
}

// Half the distance between the rear wheels' mid-planes: the wheels sit just
// inside the chair's overall width.
double halfTrackOf(const WheelchairModel::Geometry& g) { return 0.5 * g.width - kWheelWidth; }
// The casters sit 8 cm inside each side: width 0.65 m gives 0.245 m.
double casterHalfSpacing(const WheelchairModel::Geometry& g) { return 0.5 * g.width - 0.08; }

// Copies the geometry's mass, damping and half track into the dynamics parameters, so that the
// rigid-body world and the planner use the same equations.
WheelchairDynamicsParams paramsOf(const WheelchairModel::Geometry& g)
{
    WheelchairDynamicsParams p;
    p.mass = g.mass;
    p.halfTrack = halfTrackOf(g);
    p.linearDamping = g.linearDamping;
    p.angularDamping = g.angularDamping;
    // A positive inertia from the file is used as given. The file range allows 0, and 0 means the
    // inertia is derived from the footprint.
    if (g.inertia > 0.0) {
        p.inertia = g.inertia;
    } else {
        // Uniform rectangle over the footprint, moved to the axle middle.
        const double d = 0.5 * g.length - g.rearOverhang;
        // With the defaults (0.65 x 1.05 m, 95 kg, rear overhang 0.2 m): d = 0.325 m, the
        // rectangle gives 95 * 1.525 / 12 = 12.07 and the shift gives 95 * 0.1056 = 10.03, about
        // 22.1 kg m^2 in all.
        p.inertia = g.mass * (g.width * g.width + g.length * g.length) / 12.0 + g.mass * d * d;
    }
    return p;
}

}  // namespace

// m_geo is declared before m_dynamics, so paramsOf() reads the default geometry here. The planner
// is created before build() because build() adds it as a child and adds its OSG group.
WheelchairModel::WheelchairModel() : SimKernelNode(eWheelchairModel, "Wheelchair"), m_dynamics(paramsOf(m_geo))
{
    initOde();
    m_planner.reset(new WheelchairPlanner(this));
    build();
}

// Children are detached from the node tree before the planner is released. The world goes last,
// and dWorldDestroy() also frees its bodies and joints.
WheelchairModel::~WheelchairModel()
{
    RemoveAllChildren();
    m_planner.reset();
    destroyWorld();
}

// A read error is logged as 0150 and returns false, leaving the current chair unchanged.
bool WheelchairModel::LoadFromFile(const std::string& path)
{
    std::string data, error;
    if (!XmlTree::ReadFile(path, data, error)) {
        SimLogError("0150", error);
        return false;
    }
    return LoadFromString(data, path);
}

// Every failure below returns false before m_geo is touched, so a rejected file keeps the chair
// that was loaded before.
bool WheelchairModel::LoadFromString(const std::string& data, const std::string& fileName)
{
    XmlTree tree;
    if (!tree.Parse(data)) {
        SimLogError("0151", "wheelchair: " + tree.Error());
        return false;
    }
    const XmlTree::Element* root = tree.Root();
    if (root->name != "Wheelchair") {
        SimLogError("0152", "wheelchair: root element is not \"Wheelchair\"");
        return false;
    }
    Geometry g;
    // Each entry names a key, the Geometry field it fills, its inclusive range and the unit used
    // in the error message.
    struct Field { const char* key; double* value; double lo, hi; const char* unit; };
    const Field fields[] = {
        {"width", &g.width, 0.2, 2.0, "metres"},
        {"length", &g.length, 0.3, 3.0, "metres"},
        {"seatHeight", &g.seatHeight, 0.1, 1.5, "metres"},
        {"wheelRadius", &g.wheelRadius, 0.05, 1.0, "metres"},
        {"rearOverhang", &g.rearOverhang, 0.0, 1.0, "metres"},
        {"casterRadius", &g.casterRadius, 0.01, 0.5, "metres"},
        {"casterOffset", &g.casterOffset, 0.05, 3.0, "metres"},
        {"mass", &g.mass, 5.0, 1000.0, "kilograms"},
        {"inertia", &g.inertia, 0.0, 1000.0, "kg m^2"},
        {"forceMin", &g.forceMin, -2000.0, 0.0, "newtons"},
        {"forceMax", &g.forceMax, 1.0, 2000.0, "newtons"},
        {"linearDamping", &g.linearDamping, 0.1, 10000.0, "N s/m"},
        {"angularDamping", &g.angularDamping, 0.1, 10000.0, "N m s"},
    };
    for (const Field& f : fields) {
        // A key that is absent keeps the Geometry default.
        if (!root->has(f.key)) continue;
        // A value that is not numeric or lies outside its range stops the load and is logged, e.g.
        // "wheelchair: mass must be a number of kilograms between 5 and 1000".
        if (!root->number(f.key, *f.value) || *f.value < f.lo || *f.value > f.hi) {
            char range[96];
            std::snprintf(range, sizeof range, " must be a number of %s between %g and %g", f.unit, f.lo, f.hi);
            SimLogError("0153", std::string("wheelchair: ") + f.key + range);
            return false;
        }
    }
    // Without a casterOffset, the casters go 12 cm behind the front of the footprint, with a floor
    // of 5 cm: length 1.05 m and overhang 0.2 m give 0.73 m, not the 0.7 m default.
    if (!root->has("casterOffset")) g.casterOffset = std::max(0.05, g.length - g.rearOverhang - 0.12);
    // The axle has to lie inside the footprint, and the casters cannot be ahead of its front edge.
    if (g.rearOverhang >= g.length || g.casterOffset > g.length - g.rearOverhang) {
        SimLogError("0153", "wheelchair: rearOverhang and casterOffset must lie within the length");
        return false;
    }
    // The checks have all passed. The geometry, dynamics, file name and node name are committed
    // together, and build() remakes the bodies and graphics from them.
    m_geo = g;
    m_dynamics = WheelchairDynamics(paramsOf(g));
    m_fileName = fileName;
    SetName(root->attr("name", "Wheelchair"));
    build();
    return true;
}

void WheelchairModel::destroyWorld()
{
    if (m_world) dWorldDestroy(m_world);   // frees its bodies and joints
    m_world = nullptr;
    m_chassis = nullptr;
    // Pointers are cleared so that code checking m_world or m_chassis sees no world until
    // createWorld() runs again.
    m_wheel[0] = m_wheel[1] = m_caster[0] = m_caster[1] = nullptr;
    m_planar = m_axle[0] = m_axle[1] = m_casterMount[0] = m_casterMount[1] = nullptr;
}

// Bodies are created at the world origin in the chair's frame. placeBodies(), reached through
// build()'s SetTransform(), later moves them to the chair's pose.
void WheelchairModel::createWorld()
{
    destroyWorld();
    m_world = dWorldCreate();
    dWorldSetGravity(m_world, 0, 0, 0);   // the floor carries the weight; only the plane matters
    const WheelchairDynamicsParams p = m_dynamics.Params();
    const double b = halfTrackOf(m_geo), cx = casterHalfSpacing(m_geo), r = m_geo.wheelRadius,
                 cr = m_geo.casterRadius, cy = m_geo.casterOffset;

    // The parts' masses and inertias are taken out of the chassis so that the
    // whole chair has the mass and the turning inertia of its dynamics.
    const double wheelIzz = kWheelMass * (3.0 * r * r + kWheelWidth * kWheelWidth) / 12.0;
    const double casterIzz = kCasterMass * (3.0 * cr * cr + kCasterWidth * kCasterWidth) / 12.0;
    // With the defaults this leaves 95 - 2 - 0.4 = 92.6 kg for the chassis.
    const double chassisMass = p.mass - 2.0 * kWheelMass - 2.0 * kCasterMass;
    // The wheels' and casters' own inertias, plus their parallel-axis terms about the axle middle,
    // are subtracted from the total turning inertia. The default geometry leaves about 22.1 - 0.21
    // - 0.22 = 21.7 kg m^2. The floor at 5% of the total keeps the chassis inertia positive for
    // small chairs.
    const double chassisIzz = std::max(0.05 * p.inertia, p.inertia - 2.0 * (kWheelMass * b * b + wheelIzz) -
                                                             2.0 * (kCasterMass * (cx * cx + cy * cy) + casterIzz));
    m_chassis = dBodyCreate(m_world);
    dMass m;
    dMassSetParameters(&m, chassisMass, 0, 0, 0, chassisIzz, chassisIzz, chassisIzz, 0, 0, 0);
    dBodySetMass(m_chassis, &m);
    // Attached to the static environment (null), the plane joint keeps the chassis in the z = 0
    // plane and lets it rotate only about z.
    m_planar = dJointCreatePlane2D(m_world, nullptr);
    dJointAttach(m_planar, m_chassis, nullptr);

    for (int side = 0; side < 2; ++side) {
        const double sx = side == 0 ? -1.0 : 1.0;
        m_wheel[side] = dBodyCreate(m_world);
        dMassSetCylinderTotal(&m, kWheelMass, 1, r, kWheelWidth);   // axis along x
        dBodySetMass(m_wheel[side], &m);
        // The body is placed before the hinge anchor is set, because ODE records the anchor
        // relative to both bodies at that moment.
        dBodySetPosition(m_wheel[side], sx * b, 0, r);
        m_axle[side] = dJointCreateHinge(m_world, nullptr);
        dJointAttach(m_axle[side], m_wheel[side], m_chassis);
        dJointSetHingeAnchor(m_axle[side], sx * b, 0, r);
        // The axle runs along the chassis x axis. Step() reads the spin about +x as the wheel's
        // rolling.
        dJointSetHingeAxis(m_axle[side], 1, 0, 0);

        m_caster[side] = dBodyCreate(m_world);
        dMassSetCylinderTotal(&m, kCasterMass, 1, cr, kCasterWidth);
        dBodySetMass(m_caster[side], &m);
        dBodySetPosition(m_caster[side], sx * cx, cy, cr);
        m_casterMount[side] = dJointCreateFixed(m_world, nullptr);
        dJointAttach(m_casterMount[side], m_caster[side], m_chassis);
        // The fixed joint locks the caster in its present pose relative to the chassis, so the
        // casters follow the chassis and do not spin.
        dJointSetFixed(m_casterMount[side]);
    }
}

// Remakes the part nodes, the rigid-body world and the graphics from m_geo. The closing
// SetTransform() puts the new bodies and transform at the stored pose, which needs createWorld()
// and m_xform to come first.
void WheelchairModel::build()
{
    RemoveAllChildren();
    m_parts.clear();
    for (const char* p : kPartNames) {
        m_parts.emplace_back(new SimKernelNode(eWheelchairPart, p));
        AddChild(m_parts.back().get());
    }
    AddChild(m_planner.get());
    createWorld();
    m_graphics = new osg::Group;
    m_graphics->setName("Wheelchair");
    m_xform = new osg::MatrixTransform;
    m_graphics->addChild(m_xform.get());
    m_graphics->addChild(m_planner->GetOsgRepresentation());
    // Each shape is drawn twice and shares one osg::Shape: once solid under the wheelchair mask,
    // and once as a red wireframe under the collision mask.
    auto add = [this](osg::Shape* s, const osg::Vec4& c) {
        osg::ref_ptr<osg::ShapeDrawable> d = new osg::ShapeDrawable(s);
        d->setColor(c);
        osg::ref_ptr<osg::Geode> g = new osg::Geode;
        g->addDrawable(d.get());
        g->setNodeMask(NodeMasks::kWheelchair);
        m_xform->addChild(g.get());
        osg::ref_ptr<osg::ShapeDrawable> d2 = new osg::ShapeDrawable(s);
        d2->setColor(osg::Vec4(1, 0.3f, 0.3f, 1));
        osg::ref_ptr<osg::Geode> g2 = new osg::Geode;
        g2->addDrawable(d2.get());
        g2->setNodeMask(NodeMasks::kWheelchairCollision);
        g2->getOrCreateStateSet()->setAttributeAndModes(
            new osg::PolygonMode(osg::PolygonMode::FRONT_AND_BACK, osg::PolygonMode::LINE));
        m_xform->addChild(g2.get());
    };
    const float w = static_cast<float>(m_geo.width), l = static_cast<float>(m_geo.length),
                h = static_cast<float>(m_geo.seatHeight), r = static_cast<float>(m_geo.wheelRadius),
                back = static_cast<float>(m_geo.rearOverhang), cr = static_cast<float>(m_geo.casterRadius),
                cy = static_cast<float>(m_geo.casterOffset), b = static_cast<float>(halfTrackOf(m_geo)),
                cx = static_cast<float>(casterHalfSpacing(m_geo));
    const osg::Vec4 frame(0.2f, 0.2f, 0.25f, 1), tyre(0.1f, 0.1f, 0.1f, 1);
    // The seat is at most 0.5 m deep, and shorter when the footprint ahead of the axle, less 10
    // cm, is shorter.
    const float seatDepth = std::min(0.5f, l - back - 0.1f);
    add(new osg::Box(osg::Vec3(0, seatDepth * 0.5f - 0.05f, h), w - 2.0f * kWheelWidth - 0.04f, seatDepth, 0.06f), frame);
    // The backrest is a thin box 25 cm above the seat, centred 5 cm behind the axle.
    add(new osg::Box(osg::Vec3(0, -0.05f, h + 0.25f), w - 2.0f * kWheelWidth - 0.04f, 0.05f, 0.5f), frame);
    // Footrest at the front of the footprint.
    add(new osg::Box(osg::Vec3(0, l - back - 0.1f, cr + 0.08f), w * 0.6f, 0.2f, 0.03f), frame);
    for (float side : {-1.0f, 1.0f}) {
        osg::ref_ptr<osg::Cylinder> wheel = new osg::Cylinder(osg::Vec3(side * b, 0, r), r, static_cast<float>(kWheelWidth));
        // OSG cylinders run along z. The quarter turn about y lays them along x, like the axle
        // hinge.
        wheel->setRotation(osg::Quat(osg::PI_2, osg::Vec3(0, 1, 0)));
        add(wheel.get(), tyre);
        osg::ref_ptr<osg::Cylinder> caster = new osg::Cylinder(osg::Vec3(side * cx, cy, cr), cr, static_cast<float>(kCasterWidth));
        caster->setRotation(osg::Quat(osg::PI_2, osg::Vec3(0, 1, 0)));
        add(caster.get(), tyre);
        // Side rail from the axle to the caster fork.
        add(new osg::Box(osg::Vec3(side * cx, 0.5f * cy, h - 0.1f), 0.03f, cy, 0.03f), frame);
        // The vertical fork post runs from the caster's centre up to the side rail's height.
        add(new osg::Box(osg::Vec3(side * cx, cy, 0.5f * (h - 0.1f + cr)), 0.03f, 0.03f, h - 0.1f - cr), frame);
    }
    SetTransform(m_pos, m_rot);
}

double WheelchairModel::GetHeading() const { return headingOf(m_rot); }

// Puts every body at the chair's pose with zero velocities, so the chair is at rest. Each body
// keeps its local height above z = 0; m_pos.z() is not used here.
void WheelchairModel::placeBodies()
{
    if (!m_world) return;
    const double heading = headingOf(m_rot);
    dMatrix3 R;
    dRFromAxisAndAngle(R, 0, 0, 1, heading);
    const double c = std::cos(heading), s = std::sin(heading);
    // The rigid-body world is the floor's plane (z = 0) around the chair.
    auto put = [&](dBodyID body, double lx, double ly, double lz) {
        // Local to world rotates by the heading and then translates. At a heading of 90 degrees,
        // the caster at local (0.245, 0.7) lands at (px - 0.7, py + 0.245).
        dBodySetPosition(body, m_pos.x() + c * lx - s * ly, m_pos.y() + s * lx + c * ly, lz);
        dBodySetRotation(body, R);
        dBodySetLinearVel(body, 0, 0, 0);
        dBodySetAngularVel(body, 0, 0, 0);
    };
    put(m_chassis, 0, 0, 0);
    for (int side = 0; side < 2; ++side) {
        const double sx = side == 0 ? -1.0 : 1.0;
        put(m_wheel[side], sx * halfTrackOf(m_geo), 0, m_geo.wheelRadius);
        put(m_caster[side], sx * casterHalfSpacing(m_geo), m_geo.casterOffset, m_geo.casterRadius);
    }
}

void WheelchairModel::SetTransform(const osg::Vec3d& pos, const osg::Quat& rot)
{
    // A position or quaternion containing NaN is ignored and leaves the chair where it was.
    if (!pos.valid() || !rot.asVec4().valid()) return;
    m_pos = pos;
    m_rot = rot;
    placeBodies();
    if (m_xform) m_xform->setMatrix(osg::Matrixd::rotate(rot) * osg::Matrixd::translate(pos));
}

// Returns false only for an invalid position. Otherwise the rotation is reduced to its yaw and the
// height goes to the floor unless keepHeight.
bool WheelchairModel::ConvertTransformBaseToValid(osg::Vec3d& pos, osg::Quat& rot, bool keepHeight) const
{
    if (!pos.valid()) return false;
    if (!keepHeight) pos.z() = m_floor[4];
    rot = osg::Quat(headingOf(rot), osg::Vec3d(0, 0, 1));
    return true;
}

// Moves go through SetTransform(), so after each keypress the chair is at rest at the new pose.
bool WheelchairModel::Move(const std::string& command)
{
    const double step = 0.05, turn = osg::DegreesToRadians(5.0);
    const osg::Vec3d forward = m_rot * osg::Vec3d(0, 1, 0);
    if (command == "MoveForward") SetTransform(m_pos + forward * step, m_rot);
    else if (command == "MoveBackward") SetTransform(m_pos - forward * step, m_rot);
    else if (command == "TurnLeft") SetTransform(m_pos, m_rot * osg::Quat(turn, osg::Vec3d(0, 0, 1)));
    else if (command == "TurnRight") SetTransform(m_pos, m_rot * osg::Quat(-turn, osg::Vec3d(0, 0, 1)));
    else return false;
    return true;
}

void WheelchairModel::SetArmForces(double left, double right)
{
    const double f[2] = {left, right};
    // Each arm is clamped to its own bounds, and a non-finite request becomes 0. With bounds of
    // +-60 N, a request of 100 N gives 60 N.
    for (int i = 0; i < 2; ++i)
        m_forces[i] = std::isfinite(f[i]) ? std::min(GetControlBoundMax(i), std::max(GetControlBoundMin(i), f[i])) : 0.0;
}

double WheelchairModel::GetSpeed() const
{
    if (!m_chassis) return 0.0;
    const dReal* v = dBodyGetLinearVel(m_chassis);
    const double h = headingOf(m_rot);
    // Projects the chassis velocity onto the forward axis (-sin h, cos h). Sideways drift does not
    // count.
    return -v[0] * std::sin(h) + v[1] * std::cos(h);
}

double WheelchairModel::GetTurnRate() const { return m_chassis ? dBodyGetAngularVel(m_chassis)[2] : 0.0; }

// Does nothing without a world or for dt that is not positive and finite.
void WheelchairModel::Step(double dt)
{
    if (!m_world || !(dt > 0.0) || !std::isfinite(dt)) return;
    const double r = m_geo.wheelRadius;
    // One substep per started 0.05 s. The 1e-9 keeps an exact multiple such as 0.1 s at 2 substeps
    // instead of 3 from rounding. dt = 0.12 s gives 3 substeps of 0.04 s.
    const int n = std::max(1, static_cast<int>(std::ceil(dt / 0.05 - 1e-9)));
    // Simulated time is capped at 10 s per call: dt = 20 s gives 400 substeps of 0.025 s.
    const double h = std::min(dt, 10.0) / n;
    for (int i = 0; i < n; ++i) {
        // The wheels roll without slipping: their spin (a push, or a key that
        // spins a wheel) gives the chair's speed and turn rate. A wheel spinning
        // backwards about its axle (+x) rolls forwards.
        const double leftGround = -dJointGetHingeAngleRate(m_axle[0]) * r;
        const double rightGround = -dJointGetHingeAngleRate(m_axle[1]) * r;
        double v = 0.0, w = 0.0;
        m_dynamics.ChairMotion(leftGround, rightGround, v, w);
        const double heading = headingOf(m_rot);
        const double fx = -std::sin(heading), fy = std::cos(heading);
        // The chassis velocity is overwritten with the rolling motion, so the wheels' spin, and
        // nothing else, decides where the chair goes before the forces act.
        dBodySetLinearVel(m_chassis, v * fx, v * fy, 0);
        dBodySetAngularVel(m_chassis, 0, 0, w);
        syncFromChassis();   // every part moves with the chair before the forces act
        double force = 0.0, torque = 0.0;
        // The forces come from the arm pushes minus damping at the current v and w. The force acts
        // along the heading, and the torque acts about z.
        m_dynamics.Forces(v, w, m_forces[0], m_forces[1], force, torque);
        dBodyAddForce(m_chassis, force * fx, force * fy, 0);
        dBodyAddTorque(m_chassis, 0, 0, torque);
        dWorldStep(m_world, h);
        // A second sync after the step removes the side slip the step introduced and realigns the
        // wheels with the new velocity.
        syncFromChassis();
    }
}

// Reduces the chassis to a planar, slip-free pose and motion. It then sets each wheel and caster
// to the matching rigid motion, and gives each wheel a spin that matches its ground speed, so the
// next Step() reads consistent hinge rates.
void WheelchairModel::syncFromChassis()
{
    const dReal* p = dBodyGetPosition(m_chassis);
    const dReal* q = dBodyGetQuaternion(m_chassis);   // w, x, y, z
    // ODE stores the quaternion as w, x, y, z, while osg::Quat takes x, y, z, w.
    const double heading = headingOf(osg::Quat(q[1], q[2], q[3], q[0]));
    const double fx = -std::sin(heading), fy = std::cos(heading);
    // No side slip at the rear axle: only the forward part of the velocity stays.
    const dReal* lv = dBodyGetLinearVel(m_chassis);
    const double v = lv[0] * fx + lv[1] * fy, w = dBodyGetAngularVel(m_chassis)[2];
    // Only x and y come from ODE. The chair keeps its floor height, while the bodies live at z =
    // 0.
    m_pos.set(p[0], p[1], m_pos.z());
    m_rot = osg::Quat(heading, osg::Vec3d(0, 0, 1));
    dMatrix3 R;
    dRFromAxisAndAngle(R, 0, 0, 1, heading);
    dBodySetRotation(m_chassis, R);
    dBodySetPosition(m_chassis, p[0], p[1], 0);
    dBodySetLinearVel(m_chassis, v * fx, v * fy, 0);
    dBodySetAngularVel(m_chassis, 0, 0, w);
    double left = 0.0, right = 0.0;
    m_dynamics.WheelSpeeds(v, w, left, right);
    const double ground[2] = {left, right}, c = std::cos(heading), s = std::sin(heading);
    for (int side = 0; side < 2; ++side) {
        const double sx = side == 0 ? -1.0 : 1.0, lx = sx * halfTrackOf(m_geo);
        dBodySetPosition(m_wheel[side], p[0] + c * lx, p[1] + s * lx, m_geo.wheelRadius);
        // The point's velocity is the chassis velocity plus w x r, with r = (c lx, s lx), which
        // gives (-w s lx, w c lx).
        dBodySetLinearVel(m_wheel[side], v * fx - w * s * lx, v * fy + w * c * lx, 0);
        // Spin about the axle (the chair's x axis) plus the chair's turn.
        const double spin = -ground[side] / m_geo.wheelRadius;
        // The axle in world terms is (c, s, 0). A ground speed of 0.6 m/s on a 0.3 m wheel gives a
        // spin of -2 rad/s about it.
        dBodySetAngularVel(m_wheel[side], spin * c, spin * s, w);
        const double cxl = sx * casterHalfSpacing(m_geo), cyl = m_geo.casterOffset;
        dBodySetPosition(m_caster[side], p[0] + c * cxl - s * cyl, p[1] + s * cxl + c * cyl, m_geo.casterRadius);
        dBodySetRotation(m_caster[side], R);
        // The caster's velocity is again the chassis velocity plus w x r, with r = (c cxl - s cyl,
        // s cxl + c cyl).
        dBodySetLinearVel(m_caster[side], v * fx - w * (s * cxl + c * cyl), v * fy + w * (c * cxl - s * cyl), 0);
        dBodySetAngularVel(m_caster[side], 0, 0, w);
    }
    if (m_xform) m_xform->setMatrix(osg::Matrixd::rotate(m_rot) * osg::Matrixd::translate(m_pos));
}

double WheelchairModel::GetVolumeBoundMin(int dim) const
{
    if (dim == 0) return m_floor[0];
    if (dim == 1) return m_floor[1];
    // For z, both bounds are the floor height, so the chair's height never varies.
    return m_floor[4];
}

double WheelchairModel::GetVolumeBoundMax(int dim) const
{
    if (dim == 0) return m_floor[2];
    if (dim == 1) return m_floor[3];
    return m_floor[4];
}

void WheelchairModel::SetFloorArea(double minX, double minY, double maxX, double maxY, double z)
{
    // Rejects empty or reversed rectangles. The sum is non-finite whenever any input is, which
    // catches all five values at once.
    if (!(minX < maxX) || !(minY < maxY) || !std::isfinite(minX + minY + maxX + maxY + z)) return;
    m_floor[0] = minX;
    m_floor[1] = minY;
    m_floor[2] = maxX;
    m_floor[3] = maxY;
    m_floor[4] = z;
}

double WheelchairModel::GetControlBoundMin(int control) const
{
    const double user = m_userPushForce[control == 1 ? 1 : 0];
    // A positive user push force replaces the file's bounds with a symmetric range: 40 N gives
    // [-40, 40]. Any index other than 1 reads the left arm.
    return user > 0.0 ? -user : m_geo.forceMin;
}

double WheelchairModel::GetControlBoundMax(int control) const
{
    const double user = m_userPushForce[control == 1 ? 1 : 0];
    return user > 0.0 ? user : m_geo.forceMax;
}

void WheelchairModel::SetUserPushForce(double left, double right)
{
    // Zero, negative and non-finite forces are all stored as 0, which brings back the file's
    // bounds for that arm.
    m_userPushForce[0] = std::isfinite(left) && left > 0.0 ? left : 0.0;
    m_userPushForce[1] = std::isfinite(right) && right > 0.0 ? right : 0.0;
}

SimKernelNode* WheelchairModel::GetPart(const std::string& name) const
{
    for (const auto& p : m_parts)
        if (p->GetName() == name) return p.get();
    return nullptr;
}

dxBody* WheelchairModel::GetPartBody(const std::string& name) const
{
    // Returns null for an unknown name, or before the world exists.
    if (name == "Frame" || name == "Seat") return m_chassis;
    if (name == "LeftRearWheel") return m_wheel[0];
    if (name == "RightRearWheel") return m_wheel[1];
    if (name == "LeftCaster") return m_caster[0];
    if (name == "RightCaster") return m_caster[1];
    return nullptr;
}

osg::Group* WheelchairModel::GetOsgRepresentation() const { return m_graphics.get(); }
