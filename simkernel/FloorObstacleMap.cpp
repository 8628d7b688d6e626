#include "FloorObstacleMap.h"

#include "SceneModel.h"
#include "SceneObject.h"

#include <algorithm>
#include <cmath>

namespace {

struct Rect {
    double cx, cy, hx, hy, c, s;   // centre, half extents, axes (cos, sin of heading)
};

// Separating-axis test of two rectangles.
bool rectsOverlap(const Rect& a, const Rect& b)
{
    const double dx = b.cx - a.cx, dy = b.cy - a.cy;
    const double axes[4][2] = {{a.c, a.s}, {-a.s, a.c}, {b.c, b.s}, {-b.s, b.c}};
    for (const auto& ax : axes) {
        const double ra = a.hx * std::fabs(a.c * ax[0] + a.s * ax[1]) + a.hy * std::fabs(-a.s * ax[0] + a.c * ax[1]);
        const double rb = b.hx * std::fabs(b.c * ax[0] + b.s * ax[1]) + b.hy * std::fabs(-b.s * ax[0] + b.c * ax[1]);
        if (std::fabs(dx * ax[0] + dy * ax[1]) > ra + rb) return false;
    }
    return true;
}

bool discOverlapsRect(double px, double py, double r, const Rect& a)
{
    const double dx = px - a.cx, dy = py - a.cy;
    const double lx = dx * a.c + dy * a.s, ly = -dx * a.s + dy * a.c;
    const double qx = std::max(-a.hx, std::min(a.hx, lx)), qy = std::max(-a.hy, std::min(a.hy, ly));
    return (lx - qx) * (lx - qx) + (ly - qy) * (ly - qy) < r * r;
}

}  // namespace

void FloorObstacleMap::SetFloor(double minX, double minY, double maxX, double maxY)
{
    m_hasFloor = minX < maxX && minY < maxY;
    m_floor[0] = minX;
    m_floor[1] = minY;
    m_floor[2] = maxX;
    m_floor[3] = maxY;
}

void FloorObstacleMap::Build(const SceneModel* scene, const Footprint& footprint, double height, double clearance)
{
    m_outlines.clear();
    m_hasFloor = false;
    m_footprint = footprint;
    m_footprint.minX -= clearance;
    m_footprint.minY -= clearance;
    m_footprint.maxX += clearance;
    m_footprint.maxY += clearance;
    if (!scene) return;
    if (scene->HasFloor()) {
        const osg::BoundingBox f = scene->ComputeFloorAABB();
        SetFloor(f.xMin(), f.yMin(), f.xMax(), f.yMax());
    }
    const double z0 = scene->GetFloorHeight() + 0.02, z1 = scene->GetFloorHeight() + height;
    for (int i = 0; i < scene->GetNumObjects(); ++i) {
        const SceneObject* o = scene->GetObject(i);
        const double sx = std::fabs(o->size.x), sy = std::fabs(o->size.y), sz = std::fabs(o->size.z);
        const double halfZ = o->shape == SceneObject::eSphere ? 0.5 * sx : 0.5 * sz;
        if (o->position.z + halfZ < z0 || o->position.z - halfZ > z1) continue;
        Outline out;
        out.cx = o->position.x;
        out.cy = o->position.y;
        if (o->shape == SceneObject::eCylinder || o->shape == SceneObject::eSphere) {
            out.disc = true;
            out.radius = 0.5 * sx;
        } else {   // boxes, and meshes by their box
            out.halfX = 0.5 * sx;
            out.halfY = 0.5 * sy;
            out.heading = o->heading * M_PI / 180.0;
        }
        m_outlines.push_back(out);
    }
}

bool FloorObstacleMap::IsFree(double x, double y, double heading) const
{
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(heading)) return false;
    const double c = std::cos(heading), s = std::sin(heading);
    const Footprint& f = m_footprint;
    // Footprint corners: local (lx, ly) -> world, the chair's +y being (-s, c).
    const double mx = 0.5 * (f.minX + f.maxX), my = 0.5 * (f.minY + f.maxY);
    Rect chair{x + c * mx - s * my, y + s * mx + c * my, 0.5 * (f.maxX - f.minX), 0.5 * (f.maxY - f.minY), c, s};
    if (m_hasFloor) {
        const double ex = chair.hx * std::fabs(c) + chair.hy * std::fabs(s);
        const double ey = chair.hx * std::fabs(s) + chair.hy * std::fabs(c);
        if (chair.cx - ex < m_floor[0] || chair.cx + ex > m_floor[2] || chair.cy - ey < m_floor[1] ||
            chair.cy + ey > m_floor[3])
            return false;
    }
    for (const Outline& o : m_outlines) {
        if (o.disc) {
            if (discOverlapsRect(o.cx, o.cy, o.radius, chair)) return false;
        } else {
            const Rect r{o.cx, o.cy, o.halfX, o.halfY, std::cos(o.heading), std::sin(o.heading)};
            if (rectsOverlap(chair, r)) return false;
        }
    }
    return true;
}
