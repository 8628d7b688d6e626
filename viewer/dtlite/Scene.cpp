/*
 * Builds and keeps the scene graph root: a named group whose state turns on lighting, normal
 * rescaling, a two-sided light model with dim ambient light and a material taking its colour from
 * the vertices. The root holds a lights subgroup plus one child node per added object. Objects and
 * lights are kept by reference-counted pointers beside their nodes, so adding and removing keeps
 * both in step.
 */
#include "dtlite/Scene.h"

#include "dtlite/InfiniteLight.h"
#include "dtlite/Object.h"

#include <osg/LightModel>
#include <osg/Material>

#include <algorithm>

namespace dtlite {

Scene::Scene() : m_root(new osg::Group), m_lightGroup(new osg::Group)
{
    m_root->setName("Scene");
    m_lightGroup->setName("Lights");
    // The lights subgroup is the root's first child, ahead of every object node added later.
    m_root->addChild(m_lightGroup.get());
    osg::StateSet* ss = m_root->getOrCreateStateSet();
    ss->setMode(GL_LIGHTING, osg::StateAttribute::ON);
    ss->setMode(GL_NORMALIZE, osg::StateAttribute::ON);
    osg::ref_ptr<osg::LightModel> model = new osg::LightModel;
    model->setAmbientIntensity(osg::Vec4(0.15f, 0.15f, 0.15f, 1.0f));
    model->setTwoSided(true);
    ss->setAttributeAndModes(model.get());
    // Drawables carry their colour per vertex: let it be the lit material colour.
    osg::ref_ptr<osg::Material> material = new osg::Material;
    material->setColorMode(osg::Material::AMBIENT_AND_DIFFUSE);
    material->setSpecular(osg::Material::FRONT_AND_BACK, osg::Vec4(0.05f, 0.05f, 0.05f, 1.0f));
    ss->setAttributeAndModes(material.get());
}

Scene::~Scene() = default;

void Scene::AddDrawable(Object* object)
{
    if (!object) return;
    // A repeated add is ignored, so an object's node is never under the root twice.
    for (const auto& o : m_objects)
        if (o.get() == object) return;
    m_objects.push_back(object);
    m_root->addChild(object->GetOSGNode());
}

void Scene::RemoveDrawable(Object* object)
{
    auto it = std::find_if(m_objects.begin(), m_objects.end(),
                           [object](const osg::ref_ptr<Object>& o) { return o.get() == object; });
    if (it == m_objects.end()) return;
    m_root->removeChild((*it)->GetOSGNode());
    m_objects.erase(it);
}

void Scene::RemoveAllDrawables()
{
    for (const auto& o : m_objects) m_root->removeChild(o->GetOSGNode());
    m_objects.clear();
}

void Scene::AddLight(InfiniteLight* light)
{
    if (!light) return;
    m_lights.push_back(light);
    m_lightGroup->addChild(light->GetLightSource());
    // Turns this light's mode on in the root's state set, so every node under the root is lit by
    // it.
    light->GetLightSource()->setStateSetModes(*m_root->getOrCreateStateSet(), osg::StateAttribute::ON);
}

InfiniteLight* Scene::GetLight(int i) const
{
    // Any out-of-range index, negative or too large, gives nullptr.
    return i >= 0 && i < GetNumLights() ? m_lights[static_cast<size_t>(i)].get() : nullptr;
}

}  // namespace dtlite
