#pragma once

// Contact between the body and the scene: every body segment is a capsule
// (from its joint along the segment, the segment's radius) and every scene
// object a box, cylinder or sphere (a mesh object by its size box). Queries
// run on FCL with a bounding-box test first, so the many far pairs cost
// almost nothing.
#include "SimMath.h"
#include "simkernel_global.h"

#include <memory>
#include <string>
#include <vector>

class HumanSkeleton;
class SceneModel;

class SIMKERNEL_EXPORT BodyCollision {
public:
    struct Contact {
        int segment = -1;   // skeleton joint whose segment touches
        int object = -1;    // scene object index
        double distance = 1e300;   // signed, metres (negative: depth of penetration)
    };

    // The shapes of a scene's objects (null: none).
    explicit BodyCollision(const SceneModel* scene);
    ~BodyCollision();
    BodyCollision(const BodyCollision&) = delete;
    BodyCollision& operator=(const BodyCollision&) = delete;

    const SceneModel* GetScene() const { return m_scene; }
    int GetNumObjects() const;

    // Segments that may touch some objects (the object carrying a reach
    // target: the hand has to touch it there).
    struct Exemption {
        std::vector<int> objects;
        std::vector<int> segments;
    };

    // True when a segment capsule, in the pose given by world joint positions
    // and rotations, overlaps an object by more than 'slack' metres; the first
    // such pair goes to 'contact'.
    bool FindPenetration(const HumanSkeleton& skel, const std::vector<SimMath::Vec3>& pos,
                         const std::vector<SimMath::Mat3>& rot, const Exemption& exemption, Contact* contact,
                         double slack = 0.0) const;
    // The closest segment/object pair within 'range' metres (contact.segment
    // -1 when none is that close).
    Contact Closest(const HumanSkeleton& skel, const std::vector<SimMath::Vec3>& pos,
                    const std::vector<SimMath::Mat3>& rot, const Exemption& exemption, double range) const;

    // World bounding box of an object.
    void GetObjectBounds(int object, SimMath::Vec3& lo, SimMath::Vec3& hi) const;

private:
    struct Impl;
    const SceneModel* m_scene;
    std::unique_ptr<Impl> m_impl;
};
