#pragma once

// A wheelchair body: named box and wheel parts around a base placed on the
// floor. Driving is kinematic for now; the motion planner arrives later.
//   <Wheelchair name="Manual" width="0.65" length="1.05" seatHeight="0.5"
//               wheelRadius="0.3"/>
#include "SimKernelForward.h"
#include "SimKernelNode.h"

#include <osg/Quat>
#include <osg/Vec3d>
#include <osg/ref_ptr>

#include <memory>
#include <string>
#include <vector>

namespace osg { class Group; class MatrixTransform; }
struct dxBody;

class SIMKERNEL_EXPORT WheelchairModel : public SimKernelNode {
public:
    WheelchairModel();
    ~WheelchairModel() override;

    bool LoadFromFile(const std::string& path);
    bool LoadFromString(const std::string& data, const std::string& fileName = std::string());
    const std::string& GetFileName() const { return m_fileName; }

    osg::Vec3d GetPosAbs() const { return m_pos; }
    osg::Quat GetQuatAbs() const { return m_rot; }
    void SetTransform(const osg::Vec3d& pos, const osg::Quat& rot);
    // Keeps the base on the floor (z = 0) and only the heading of the rotation.
    bool ConvertTransformBaseToValid(osg::Vec3d& pos, osg::Quat& rot, bool keepHeight) const;
    // "MoveForward", "MoveBackward", "TurnLeft", "TurnRight"; false otherwise.
    bool Move(const std::string& command);

    int GetNumParts() const { return static_cast<int>(m_parts.size()); }
    SimKernelNode* GetPart(const std::string& name) const;
    // Rigid body of a part for dynamics; none until the dynamic level exists.
    dxBody* GetPartBody(const std::string&) const { return nullptr; }
    WheelchairPlanner* GetPlanner() const { return nullptr; }

    osg::Group* GetOsgRepresentation() const;

private:
    void build();
    std::string m_fileName;
    double m_width = 0.65, m_length = 1.05, m_seatHeight = 0.5, m_wheelRadius = 0.3;
    osg::Vec3d m_pos;
    osg::Quat m_rot;
    std::vector<std::unique_ptr<SimKernelNode>> m_parts;
    osg::ref_ptr<osg::Group> m_graphics;
    osg::ref_ptr<osg::MatrixTransform> m_xform;
};
