#pragma once

// A manual wheelchair as rigid bodies: a chassis (frame and seat) held upright
// on the floor, two driven rear wheels on hinges ("LeftRearWheel",
// "RightRearWheel") and two front casters. The arms push the rear wheels'
// hand rims; the chair moves by the equations of WheelchairDynamics, the
// rigid-body world keeps the parts together and the wheels rolling. The file
// format is described in README.md ("Wheelchair file").
#include "SimKernelForward.h"
#include "SimKernelNode.h"
#include "WheelchairDynamics.h"

#include <osg/Quat>
#include <osg/Vec3d>
#include <osg/ref_ptr>

#include <memory>
#include <string>
#include <vector>

namespace osg { class Group; class MatrixTransform; }
struct dxBody;
struct dxWorld;
struct dxJoint;

class SIMKERNEL_EXPORT WheelchairModel : public SimKernelNode {
public:
    // The chair's measures, all in SI units; the reference point is the floor
    // below the middle of the rear axle, +y is forward.
    struct Geometry {
        double width = 0.65, length = 1.05, seatHeight = 0.5;
        double wheelRadius = 0.3, rearOverhang = 0.2;   // footprint behind the axle
        double casterRadius = 0.075, casterOffset = 0.7;  // caster axle ahead of the rear axle
        double mass = 95.0, inertia = 0.0;   // inertia 0: from a uniform footprint
        double forceMin = -60.0, forceMax = 60.0;   // each arm's push, N
        double linearDamping = 60.0, angularDamping = 25.0;
    };

    WheelchairModel();
    ~WheelchairModel() override;

    bool LoadFromFile(const std::string& path);
    bool LoadFromString(const std::string& data, const std::string& fileName = std::string());
    const std::string& GetFileName() const { return m_fileName; }
    const Geometry& GetGeometry() const { return m_geo; }
    const WheelchairDynamics& GetDynamics() const { return m_dynamics; }

    osg::Vec3d GetPosAbs() const { return m_pos; }
    osg::Quat GetQuatAbs() const { return m_rot; }
    // Heading in radians about z (0 faces +y).
    double GetHeading() const;
    // Places the chair at rest.
    void SetTransform(const osg::Vec3d& pos, const osg::Quat& rot);
    // Keeps the base on the floor (z = floor height unless keepHeight) and only
    // the heading of the rotation.
    bool ConvertTransformBaseToValid(osg::Vec3d& pos, osg::Quat& rot, bool keepHeight) const;
    // "MoveForward", "MoveBackward" (5 cm), "TurnLeft", "TurnRight" (5 degrees); false otherwise.
    bool Move(const std::string& command);

    // Push forces of the left and right arm (N), clamped to the control bounds;
    // they act until changed.
    void SetArmForces(double left, double right);
    // Advances the rigid-body world by dt seconds (at most 0.05 s per inner step).
    void Step(double dt);
    double GetSpeed() const;
    double GetTurnRate() const;

    // Bounds of the planar state (dimension 0 x, 1 y, 2 z) in metres: the
    // floor rectangle once a scene is known, else 10 m around the origin.
    double GetVolumeBoundMin(int dim) const;
    double GetVolumeBoundMax(int dim) const;
    void SetFloorArea(double minX, double minY, double maxX, double maxY, double z);
    // Bounds of the controls (0 left arm, 1 right arm) in newtons: the file's,
    // or +-that arm's push force when a user model gives one (0 restores the
    // file's for that arm).
    double GetControlBoundMin(int control) const;
    double GetControlBoundMax(int control) const;
    void SetUserPushForce(double left, double right);

    int GetNumParts() const { return static_cast<int>(m_parts.size()); }
    SimKernelNode* GetPart(const std::string& name) const;
    // Rigid body of a part; null for an unknown name.
    dxBody* GetPartBody(const std::string& name) const;
    WheelchairPlanner* GetPlanner() const { return m_planner.get(); }

    osg::Group* GetOsgRepresentation() const;

private:
    void build();
    void createWorld();
    void destroyWorld();
    void placeBodies();
    void syncFromChassis();

    std::string m_fileName;
    Geometry m_geo;
    WheelchairDynamics m_dynamics;
    osg::Vec3d m_pos;
    osg::Quat m_rot;
    double m_forces[2] = {0.0, 0.0};
    double m_userPushForce[2] = {0.0, 0.0};
    double m_floor[5] = {-10.0, -10.0, 10.0, 10.0, 0.0};
    std::vector<std::unique_ptr<SimKernelNode>> m_parts;
    std::unique_ptr<WheelchairPlanner> m_planner;
    osg::ref_ptr<osg::Group> m_graphics;
    osg::ref_ptr<osg::MatrixTransform> m_xform;

    dxWorld* m_world = nullptr;
    dxBody* m_chassis = nullptr;
    dxBody* m_wheel[2] = {nullptr, nullptr};
    dxBody* m_caster[2] = {nullptr, nullptr};
    dxJoint* m_planar = nullptr;
    dxJoint* m_axle[2] = {nullptr, nullptr};
    dxJoint* m_casterMount[2] = {nullptr, nullptr};
};
