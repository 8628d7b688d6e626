#include "BodyCollision.h"

#include "HumanSkeleton.h"
#include "SceneModel.h"
#include "SceneObject.h"

#include <fcl/geometry/shape/box.h>
#include <fcl/geometry/shape/capsule.h>
#include <fcl/geometry/shape/cylinder.h>
#include <fcl/geometry/shape/sphere.h>
#include <fcl/narrowphase/collision.h>
#include <fcl/narrowphase/collision_object.h>
#include <fcl/narrowphase/distance.h>

#include <algorithm>
#include <cmath>
#include <map>

using SimMath::Mat3;
using SimMath::Vec3;

namespace {

fcl::Vector3d toF(const Vec3& v) { return fcl::Vector3d(v.x, v.y, v.z); }

// A rotation taking +z onto the unit direction d.
fcl::Matrix3d alignZ(const fcl::Vector3d& d)
{
    return fcl::Quaterniond::FromTwoVectors(fcl::Vector3d::UnitZ(), d).toRotationMatrix();
}

}  // namespace

struct BodyCollision::Impl {
    std::vector<std::unique_ptr<fcl::CollisionObjectd>> objects;
    std::vector<fcl::AABBd> bounds;
    // Capsules by (radius, length): a body keeps its segment sizes, so these
    // are made once and only moved afterwards.
    mutable std::map<std::pair<double, double>, std::unique_ptr<fcl::CollisionObjectd>> capsules;

    fcl::CollisionObjectd* capsule(double radius, double length) const
    {
        auto& slot = capsules[std::make_pair(radius, length)];
        if (!slot) slot.reset(new fcl::CollisionObjectd(std::make_shared<fcl::Capsuled>(radius, length)));
        return slot.get();
    }
};

BodyCollision::BodyCollision(const SceneModel* scene) : m_scene(scene), m_impl(new Impl)
{
    if (!scene) return;
    for (int i = 0; i < scene->GetNumObjects(); ++i) {
        const SceneObject* o = scene->GetObject(i);
        std::shared_ptr<fcl::CollisionGeometryd> geom;
        const Vec3& s = o->size;
        switch (o->shape) {
        case SceneObject::eCylinder: geom = std::make_shared<fcl::Cylinderd>(s.x * 0.5, s.z); break;
        case SceneObject::eSphere: geom = std::make_shared<fcl::Sphered>(s.x * 0.5); break;
        default: geom = std::make_shared<fcl::Boxd>(s.x, s.y, s.z); break;
        }
        fcl::Transform3d tf = fcl::Transform3d::Identity();
        tf.translation() = toF(o->position);
        tf.linear() = fcl::AngleAxisd(SimMath::ToRad(o->heading), fcl::Vector3d::UnitZ()).toRotationMatrix();
        std::unique_ptr<fcl::CollisionObjectd> obj(new fcl::CollisionObjectd(geom, tf));
        obj->computeAABB();
        m_impl->bounds.push_back(obj->getAABB());
        m_impl->objects.push_back(std::move(obj));
    }
}

BodyCollision::~BodyCollision() = default;

int BodyCollision::GetNumObjects() const { return static_cast<int>(m_impl->objects.size()); }

void BodyCollision::GetObjectBounds(int object, Vec3& lo, Vec3& hi) const
{
    if (object < 0 || object >= GetNumObjects()) return;
    const fcl::AABBd& b = m_impl->bounds[static_cast<size_t>(object)];
    lo = Vec3(b.min_[0], b.min_[1], b.min_[2]);
    hi = Vec3(b.max_[0], b.max_[1], b.max_[2]);
}

namespace {

struct Segment {
    fcl::Vector3d a, b;
    double radius;
};

bool segmentOf(const HumanSkeleton& skel, const std::vector<Vec3>& pos, const std::vector<Mat3>& rot, int k,
               Segment& out)
{
    const HumanSkeleton::Joint& j = skel.GetJoint(k);
    const double length = j.segment.length();
    if (length < 1e-6 || j.radius <= 0.0) return false;
    const Vec3 a = pos[static_cast<size_t>(k)];
    out.a = toF(a);
    out.b = toF(a + rot[static_cast<size_t>(k)] * j.segment);
    out.radius = j.radius;
    return true;
}

bool exempt(const BodyCollision::Exemption& e, int segment, int object)
{
    return std::find(e.objects.begin(), e.objects.end(), object) != e.objects.end() &&
           std::find(e.segments.begin(), e.segments.end(), segment) != e.segments.end();
}

// Bounding boxes of a capsule and an object, the object's grown by 'margin'.
bool boxesNear(const Segment& s, const fcl::AABBd& box, double margin)
{
    for (int i = 0; i < 3; ++i) {
        const double lo = std::min(s.a[i], s.b[i]) - s.radius, hi = std::max(s.a[i], s.b[i]) + s.radius;
        if (hi < box.min_[i] - margin || lo > box.max_[i] + margin) return false;
    }
    return true;
}

}  // namespace

static fcl::CollisionObjectd* placeCapsule(const BodyCollision* self, const Segment& s,
                                           fcl::CollisionObjectd* (*make)(const BodyCollision*, double, double))
{
    const fcl::Vector3d d = s.b - s.a;
    const double length = d.norm();
    fcl::CollisionObjectd* c = make(self, s.radius, length);
    fcl::Transform3d tf = fcl::Transform3d::Identity();
    tf.translation() = (s.a + s.b) * 0.5;
    tf.linear() = alignZ(d / length);
    c->setTransform(tf);
    c->computeAABB();
    return c;
}

bool BodyCollision::FindPenetration(const HumanSkeleton& skel, const std::vector<Vec3>& pos,
                                    const std::vector<Mat3>& rot, const Exemption& exemption, Contact* contact,
                                    double slack) const
{
    const int n = std::min(skel.GetNumJoints(), static_cast<int>(std::min(pos.size(), rot.size())));
    auto make = [](const BodyCollision* self, double r, double l) { return self->m_impl->capsule(r, l); };
    for (int k = 0; k < n; ++k) {
        Segment s;
        if (!segmentOf(skel, pos, rot, k, s)) continue;
        fcl::CollisionObjectd* cap = nullptr;
        for (int o = 0; o < GetNumObjects(); ++o) {
            if (exempt(exemption, k, o) || !boxesNear(s, m_impl->bounds[static_cast<size_t>(o)], 0.0)) continue;
            if (!cap) cap = placeCapsule(this, s, make);
            fcl::CollisionRequestd request;
            fcl::CollisionResultd result;
            if (slack > 0.0) {
                // Overlap deeper than the slack only.
                fcl::DistanceRequestd dr;
                dr.enable_signed_distance = true;
                dr.enable_nearest_points = false;
                fcl::DistanceResultd res;
                fcl::distance(cap, m_impl->objects[static_cast<size_t>(o)].get(), dr, res);
                if (res.min_distance >= -slack) continue;
                if (contact) *contact = Contact{k, o, res.min_distance};
                return true;
            }
            if (fcl::collide(cap, m_impl->objects[static_cast<size_t>(o)].get(), request, result) == 0) continue;
            if (contact) *contact = Contact{k, o, 0.0};
            return true;
        }
    }
    return false;
}

BodyCollision::Contact BodyCollision::Closest(const HumanSkeleton& skel, const std::vector<Vec3>& pos,
                                              const std::vector<Mat3>& rot, const Exemption& exemption,
                                              double range) const
{
    Contact best;
    best.distance = range;
    const int n = std::min(skel.GetNumJoints(), static_cast<int>(std::min(pos.size(), rot.size())));
    auto make = [](const BodyCollision* self, double r, double l) { return self->m_impl->capsule(r, l); };
    for (int k = 0; k < n; ++k) {
        Segment s;
        if (!segmentOf(skel, pos, rot, k, s)) continue;
        fcl::CollisionObjectd* cap = nullptr;
        for (int o = 0; o < GetNumObjects(); ++o) {
            if (exempt(exemption, k, o) || !boxesNear(s, m_impl->bounds[static_cast<size_t>(o)], range)) continue;
            if (!cap) cap = placeCapsule(this, s, make);
            fcl::DistanceRequestd dr;
            dr.enable_signed_distance = true;
            fcl::DistanceResultd res;
            fcl::distance(cap, m_impl->objects[static_cast<size_t>(o)].get(), dr, res);
            if (res.min_distance < best.distance) best = Contact{k, o, res.min_distance};
        }
    }
    if (best.segment < 0) best.distance = 1e300;
    return best;
}
