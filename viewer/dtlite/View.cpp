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
    if (camera) m_view->setCamera(camera->GetOSGCamera());
}

void View::SetScene(Scene* scene)
{
    m_scene = scene;
    m_view->setSceneData(scene ? scene->GetSceneNode() : nullptr);
    if (scene)
        m_view->setLightingMode(scene->UsesSceneLight() ? osg::View::HEADLIGHT : osg::View::NO_LIGHT);
}

}  // namespace dtlite
