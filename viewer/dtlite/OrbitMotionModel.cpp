/*
 * Couples an osgGA orbit manipulator to a target camera. The model registers with the application
 * when built and unregisters when destroyed, unless it was detached first. SetTarget seeds the
 * manipulator from the camera's current view. HandleEvent forwards mouse input and, on each frame
 * event, copies the manipulator's inverse matrix into the camera's view matrix.
 */
#include "dtlite/OrbitMotionModel.h"

#include "dtlite/Application.h"
#include "dtlite/Camera.h"

namespace dtlite {

OrbitMotionModel::OrbitMotionModel(Application* app) : m_app(app), m_orbit(new osgGA::OrbitManipulator)
{
    // The home position stays the one SetTarget gives, the view stops when the mouse does, and the
    // up axis stays fixed.
    m_orbit->setAutoComputeHomePosition(false);
    m_orbit->setAllowThrow(false);
    m_orbit->setVerticalAxisFixed(true);
    if (m_app) m_app->AddMotionModel(this);
}

OrbitMotionModel::~OrbitMotionModel()
{
    if (m_app) m_app->RemoveMotionModel(this);
}

void OrbitMotionModel::SetTarget(Camera* camera)
{
    m_target = camera;
    if (!camera) return;
    osg::Vec3d eye, center, up;
    const osg::Matrixd view = camera->GetOSGCamera()->getViewMatrix();
    view.getLookAt(eye, center, up, 1.0);
    osg::Vec3d dir = center - eye;
    // The look-at center lies at distance 1 from the eye, so only its direction is used before
    // scaling by the focal distance.
    dir.normalize();
    // Orbit about the point the camera was last pointed at.
    center = eye + dir * camera->GetFocalDistance();
    m_orbit->setHomePosition(eye, center, up, false);
    m_orbit->setTransformation(eye, center, up);
}

void OrbitMotionModel::HandleEvent(const osgGA::GUIEventAdapter& ea, osgGA::GUIActionAdapter& aa)
{
    if (!m_enabled || !m_target) return;
    if (ea.getEventType() == osgGA::GUIEventAdapter::FRAME) {
        UpdateTarget();
        return;
    }
    // The space key would jump home; keep the keyboard for the application.
    if (ea.getEventType() == osgGA::GUIEventAdapter::KEYDOWN || ea.getEventType() == osgGA::GUIEventAdapter::KEYUP)
        return;
    // The camera moves at once only when the manipulator took the event; otherwise it waits for
    // the next frame event.
    if (m_orbit->handle(ea, aa)) UpdateTarget();
}

void OrbitMotionModel::UpdateTarget()
{
    if (m_target) m_target->GetOSGCamera()->setViewMatrix(m_orbit->getInverseMatrix());
}

}  // namespace dtlite
