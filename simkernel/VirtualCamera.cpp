#include "VirtualCamera.h"

#include "NodeMasks.h"

#include <osg/Geode>
#include <osg/Geometry>
#include <osg/Group>
#include <osg/LineWidth>

#include <algorithm>
#include <cmath>

using SimMath::Vec3;

namespace GestureRecognition {

VirtualCamera::VirtualCamera(const std::string& name) : SimKernelNode(eGestureCamera, name), m_graphics(new osg::Group)
{
    m_graphics->setName(name);
    m_graphics->setNodeMask(NodeMasks::kGestureCameras);
    Repaint();
}

VirtualCamera::~VirtualCamera()
{
    RemoveAllChildren();
}

void VirtualCamera::GetQuatRel(double q[4]) const
{
    for (int i = 0; i < 4; ++i) q[i] = m_quat[i];
}

void VirtualCamera::SetQuatRel(const double q[4])
{
    const double n = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]);
    if (!std::isfinite(n) || n < 1e-12) return;
    for (int i = 0; i < 4; ++i) m_quat[i] = q[i] / n;
}

void VirtualCamera::SetFOV(int i, double radians)
{
    if ((i == 0 || i == 1) && std::isfinite(radians)) m_fov[i] = std::max(0.0, std::min(SimMath::kPi, radians));
}

void VirtualCamera::SetClip(int i, double metres)
{
    if ((i == 0 || i == 1) && std::isfinite(metres)) m_clip[i] = std::max(0.0, metres);
}

Vec3 VirtualCamera::CameraToWorld(const Vec3& local) const
{
    return m_pos + SimMath::QuaternionToMatrix(m_quat) * local;
}

Vec3 VirtualCamera::BoxToWorld(const Vec3& share) const
{
    return CameraToWorld(m_boxPos + Vec3(share.x * m_boxSize.x, share.y * m_boxSize.y, share.z * m_boxSize.z));
}

VirtualGesture* VirtualCamera::GetGesture(int i) const
{
    return i >= 0 && i < GetNumGestures() ? m_gestures[static_cast<size_t>(i)].get() : nullptr;
}

VirtualGesture* VirtualCamera::FindGesture(const std::string& name) const
{
    for (const auto& g : m_gestures)
        if (g->GetName() == name) return g.get();
    return nullptr;
}

VirtualGesture* VirtualCamera::AddGesture(std::unique_ptr<VirtualGesture> gesture)
{
    if (!gesture) return nullptr;
    gesture->SetCamera(this);
    AddChild(gesture.get());
    m_gestures.push_back(std::move(gesture));
    return m_gestures.back().get();
}

osg::Group* VirtualCamera::GetOsgRepresentation() const { return m_graphics.get(); }

namespace {
osg::Vec3 toOsg(const Vec3& v) { return osg::Vec3(static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z)); }

// Line segments (pairs of points) in one colour.
osg::Geode* lines(const std::vector<Vec3>& points, GLenum mode, const osg::Vec4& color, float width)
{
    osg::ref_ptr<osg::Vec3Array> v = new osg::Vec3Array;
    for (const Vec3& p : points) v->push_back(toOsg(p));
    osg::ref_ptr<osg::Vec4Array> c = new osg::Vec4Array;
    c->push_back(color);
    osg::ref_ptr<osg::Geometry> g = new osg::Geometry;
    g->setVertexArray(v.get());
    g->setColorArray(c.get(), osg::Array::BIND_OVERALL);
    g->addPrimitiveSet(new osg::DrawArrays(mode, 0, static_cast<int>(v->size())));
    osg::Geode* geode = new osg::Geode;
    geode->addDrawable(g.get());
    geode->getOrCreateStateSet()->setAttributeAndModes(new osg::LineWidth(width));
    geode->getOrCreateStateSet()->setMode(GL_LIGHTING, osg::StateAttribute::OFF);
    return geode;
}
}  // namespace

void VirtualCamera::Repaint()
{
    m_graphics->removeChildren(0, m_graphics->getNumChildren());
    if (m_showCamera) {
        // The viewing volume: rays through the four corners from the near to the far clip.
        const double tx = std::tan(m_fov[0] / 2.0), tz = std::tan(m_fov[1] / 2.0);
        std::vector<Vec3> corner[2];
        const double signs[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (int k = 0; k < 2; ++k)
            for (const auto& s : signs) {
                Vec3 ray(s[0] * tx, 1.0, s[1] * tz);
                // Along the axis the clip is the ray's y; from the centre, its length.
                const double scale = m_clipRelative ? m_clip[k] : m_clip[k] / ray.length();
                corner[k].push_back(CameraToWorld(ray * scale));
            }
        std::vector<Vec3> segs;
        for (int i = 0; i < 4; ++i) {
            for (int k = 0; k < 2; ++k) {
                segs.push_back(corner[k][static_cast<size_t>(i)]);
                segs.push_back(corner[k][static_cast<size_t>((i + 1) % 4)]);
            }
            segs.push_back(m_pos);
            segs.push_back(corner[1][static_cast<size_t>(i)]);
        }
        m_graphics->addChild(lines(segs, GL_LINES, osg::Vec4(1.0f, 1.0f, 0.2f, 1.0f), 1.0f));
    }
    if (m_showBox) {
        std::vector<Vec3> segs;
        for (int a = 0; a < 3; ++a)
            for (double u : {-0.5, 0.5})
                for (double v : {-0.5, 0.5}) {
                    double from[3], to[3];
                    from[a] = -0.5;
                    to[a] = 0.5;
                    from[(a + 1) % 3] = to[(a + 1) % 3] = u;
                    from[(a + 2) % 3] = to[(a + 2) % 3] = v;
                    segs.push_back(BoxToWorld(Vec3(from[0], from[1], from[2])));
                    segs.push_back(BoxToWorld(Vec3(to[0], to[1], to[2])));
                }
        m_graphics->addChild(lines(segs, GL_LINES, osg::Vec4(0.2f, 0.8f, 1.0f, 1.0f), 1.0f));
    }
    if (m_showGestures) {
        for (const auto& g : m_gestures) {
            if (!g->IsVisible()) continue;
            const SimTimePath path = g->GetWorldPath();
            std::vector<Vec3> pts;
            for (int i = 0; i < path.GetNumPoints(); ++i) pts.push_back(path.GetPoint(i));
            m_graphics->addChild(lines(pts, GL_LINE_STRIP, osg::Vec4(1.0f, 0.3f, 0.1f, 1.0f), 3.0f));
        }
    }
    RequestRender();
}

}  // namespace GestureRecognition
