#include "dtlite/View.h"

#include "dtlite/Camera.h"
#include "dtlite/Scene.h"

namespace dtlite {

View::View(const std::string& name) : m_name(name), m_view(new osgViewer::View)
{
    m_view->setName(name);
}

View::~View() = default;

void View::SetCamera(Camera* camera)
{
    m_camera = camera;
    if (!camera) return;
    m_view->setCamera(camera->GetOSGCamera());
    attachSceneToCamera();
}

// osgViewer hangs the scene under the view's camera only when the scene
// changes; a camera set later (or the same scene set again) needs it here.
void View::attachSceneToCamera()
{
    if (!m_camera.valid()) return;
    osg::Camera* cam = m_camera->GetOSGCamera();
    osg::Node* node = m_scene.valid() ? m_scene->GetSceneNode() : nullptr;
    if (cam->getNumChildren() == 1 && cam->getChild(0) == node) return;
    cam->removeChildren(0, cam->getNumChildren());
    if (node) cam->addChild(node);
}

void View::SetScene(Scene* scene)
{
    m_scene = scene;
    m_view->setSceneData(scene ? scene->GetSceneNode() : nullptr);
    if (scene)
        m_view->setLightingMode(scene->UsesSceneLight() ? osg::View::HEADLIGHT : osg::View::NO_LIGHT);
    attachSceneToCamera();
}

}  // namespace dtlite
