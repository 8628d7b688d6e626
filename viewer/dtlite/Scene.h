#pragma once

// The drawn world: one root group holding the application's objects and lights.
#include <osg/Group>
#include <osg/Referenced>
#include <osg/ref_ptr>

#include <vector>

namespace dtlite {

class InfiniteLight;
class Object;

class Scene : public osg::Referenced {
public:
    Scene();

    osg::Group* GetSceneNode() const { return m_root.get(); }

    void AddDrawable(Object* object);
    void RemoveDrawable(Object* object);
    void RemoveAllDrawables();
    int GetNumDrawables() const { return static_cast<int>(m_objects.size()); }

    void AddLight(InfiniteLight* light);
    int GetNumLights() const { return static_cast<int>(m_lights.size()); }
    InfiniteLight* GetLight(int i) const;

    // The default head light that every view would otherwise add.
    void UseSceneLight(bool on) { m_sceneLight = on; }
    bool UsesSceneLight() const { return m_sceneLight; }

protected:
    ~Scene() override;

private:
    osg::ref_ptr<osg::Group> m_root;
    osg::ref_ptr<osg::Group> m_lightGroup;
    std::vector<osg::ref_ptr<Object>> m_objects;
    std::vector<osg::ref_ptr<InfiniteLight>> m_lights;
    bool m_sceneLight = true;
};

}  // namespace dtlite
