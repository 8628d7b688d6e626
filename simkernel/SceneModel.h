#pragma once

// The scene: a rectangular floor, objects and named points of interest. Files
// are XML of the core's own (see README.md); SaveXML writes what LoadXML reads.
#include "SceneObject.h"
#include "SimKernelForward.h"
#include "SimKernelNode.h"
#include "SimMath.h"

#include <osg/BoundingBox>
#include <osg/ref_ptr>

#include <memory>
#include <string>
#include <vector>

namespace osg { class Group; }

class SIMKERNEL_EXPORT SceneModel : public SimKernelNode {
public:
    struct PointOfInterest {
        std::string name;
        SimMath::Vec3 position;
        std::string object;   // object it belongs to, may be empty
    };

    SceneModel();
    ~SceneModel() override;

    bool LoadXML(const std::string& path);
    bool LoadXMLFromString(const std::string& data, const std::string& fileName = std::string());
    // Writes through a temporary file beside the target; false when it cannot.
    bool SaveXML(const std::string& path) const;
    std::string ToXmlString() const;

    const std::string& GetFileName() const { return m_fileName; }
    const std::string& GetSceneName() const { return m_sceneName; }

    // Floor rectangle (x, y) at height z.
    osg::BoundingBox ComputeFloorAABB() const;
    double GetFloorHeight() const { return m_floorZ; }
    bool HasFloor() const { return m_hasFloor; }

    int GetNumObjects() const { return static_cast<int>(m_objects.size()); }
    SceneObject* GetObject(int i) const;
    SceneObject* FindObject(const std::string& name) const;
    std::vector<SceneObject*> GetObjectsWithInterfaces() const;

    int GetNumPointsOfInterest() const { return static_cast<int>(m_points.size()); }
    const PointOfInterest& GetPointOfInterest(int i) const { return m_points[static_cast<size_t>(i)]; }
    // A point of interest by name, else the centre of an object by name.
    bool FindTarget(const std::string& name, SimMath::Vec3& out) const;
    // An interface of any object by name, and where it is (its own position,
    // else its object's centre). Null when no object has it.
    const SceneObject::Interface* FindInterface(const std::string& name, SimMath::Vec3* position = nullptr) const;

    // Gesture cameras, in file order; null out of range.
    int GetNumGestureCameras() const { return static_cast<int>(m_cameras.size()); }
    GestureRecognition::VirtualCamera* GetGestureCamera(int i) const;
    // A gesture of any camera by name (names are unique in a scene).
    GestureRecognition::VirtualGesture* FindGesture(const std::string& name) const;

    osg::Group* GetOsgRepresentation() const;

private:
    void clear();
    void buildGraphics();

    std::string m_fileName;
    std::string m_sceneName;
    bool m_hasFloor = false;
    double m_floor[4] = {0, 0, 0, 0};   // minX, minY, maxX, maxY
    double m_floorZ = 0.0;
    std::vector<std::unique_ptr<SceneObject>> m_objects;
    std::vector<PointOfInterest> m_points;
    std::vector<std::unique_ptr<GestureRecognition::VirtualCamera>> m_cameras;
    std::unique_ptr<SimKernelNode> m_floorNode;
    std::vector<std::unique_ptr<SimKernelNode>> m_extraNodes;
    osg::ref_ptr<osg::Group> m_graphics;
};
