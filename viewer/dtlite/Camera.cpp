/*
 * Wraps an osg::Camera with a name and a link to the window it draws into, and gives it fixed
 * startup clear, lens and view settings. World placements (y forward, z up) are converted to
 * OpenGL eye space through one fixed rotation, in both directions. The camera also remembers the
 * focal distance of the last look-at placement, which orbit control reads. Only one post-draw
 * callback can be installed at a time.
 */
#include "dtlite/Camera.h"

#include "dtlite/Window.h"

#include <osg/Viewport>

// The axes of the world matrix convention (y forward, z up) against OpenGL's
// eye space (-z forward, y up).
static osg::Matrixd worldToGl()
{
    // A quarter turn about x sends eye-space forward (0,0,-1) to (0,1,0) and eye up (0,1,0) to
    // (0,0,1).
    return osg::Matrixd::rotate(osg::PI_2, osg::Vec3d(1, 0, 0));
}

namespace dtlite {

Camera::Camera(const std::string& name, Window* window) : m_name(name), m_camera(new osg::Camera)
{
    m_camera->setName(name);
    // What a viewer's own cameras start with: depth test, coloured material.
    m_camera->getOrCreateStateSet()->setGlobalDefaults();
    m_camera->setClearColor(osg::Vec4(0.25f, 0.28f, 0.34f, 1.0f));
    m_camera->setClearMask(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    m_camera->setProjectionMatrixAsPerspective(60.0, 1.25, 0.1, 5000.0);
    m_camera->setViewMatrix(osg::Matrixd::identity());
    SetWindow(window);
}

Camera::~Camera() = default;

void Camera::SetWindow(Window* window)
{
    m_window = window;
    // A null window also detaches the graphics context.
    m_camera->setGraphicsContext(window ? window->GetOsgWindow() : nullptr);
    // A viewport already set is kept, so moving the camera to another window does not undo
    // SetViewport.
    if (window && !m_camera->getViewport())
        m_camera->setViewport(0, 0, window->GetWidth(), window->GetHeight());
}

void Camera::SetTransformLookAt(const osg::Vec3d& eye, const osg::Vec3d& center, const osg::Vec3d& up)
{
    m_camera->setViewMatrixAsLookAt(eye, center, up);
    const double d = (center - eye).length();
    // When eye and center coincide, the distance falls back to 1.
    m_focalDistance = d > 1e-9 ? d : 1.0;
}

void Camera::SetTransform(const osg::Matrixd& world)
{
    // The view matrix inverts the camera's world placement after the axis rotation. A matrix names
    // no target point, so the focal distance resets to 1.
    m_camera->setViewMatrix(osg::Matrixd::inverse(worldToGl() * world));
    m_focalDistance = 1.0;
}

osg::Matrixd Camera::GetTransform() const
{
    // This undoes SetTransform exactly: inverse(R) * inverse(inverse(R * W)) = W.
    return osg::Matrixd::inverse(worldToGl()) * osg::Matrixd::inverse(m_camera->getViewMatrix());
}

void Camera::GetLookAt(osg::Vec3d& eye, osg::Vec3d& center, osg::Vec3d& up, double distance) const
{
    m_camera->getViewMatrixAsLookAt(eye, center, up, distance);
}

void Camera::SetPerspectiveParams(double vfovDeg, double aspect, double zNear, double zFar)
{
    m_camera->setProjectionMatrixAsPerspective(vfovDeg, aspect, zNear, zFar);
}

void Camera::SetViewport(int x, int y, int width, int height)
{
    m_camera->setViewport(x, y, width, height);
}

void Camera::GetViewport(int& x, int& y, int& width, int& height) const
{
    const osg::Viewport* vp = m_camera->getViewport();
    // A camera with no viewport reports all zeros.
    if (!vp) {
        x = y = width = height = 0;
        return;
    }
    x = static_cast<int>(vp->x());
    y = static_cast<int>(vp->y());
    width = static_cast<int>(vp->width());
    height = static_cast<int>(vp->height());
}

void Camera::SetCullMask(unsigned int mask) { m_camera->setCullMask(mask); }

unsigned int Camera::GetCullMask() const { return m_camera->getCullMask(); }

void Camera::SetClearColorAndDepth(bool on)
{
    // With the mask at 0, the camera draws over what is already in the framebuffer.
    m_camera->setClearMask(on ? (GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT) : 0);
}

void Camera::SetClearColor(const osg::Vec4& c) { m_camera->setClearColor(c); }

bool Camera::AddPostDrawCallback(osg::Camera::DrawCallback* cb)
{
    if (!cb) return false;
    // There is one slot: re-adding the installed callback succeeds, while a different one is
    // refused.
    if (m_camera->getPostDrawCallback() && m_camera->getPostDrawCallback() != cb) return false;
    m_camera->setPostDrawCallback(cb);
    return true;
}

void Camera::RemovePostDrawCallback(osg::Camera::DrawCallback* cb)
{
    // Only the installed callback can be removed; any other pointer leaves the slot alone.
    if (m_camera->getPostDrawCallback() == cb) m_camera->setPostDrawCallback(nullptr);
}

}  // namespace dtlite
