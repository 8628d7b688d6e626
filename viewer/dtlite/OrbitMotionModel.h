#pragma once

// Orbit camera control on the application's keyboard and mouse: left drag
// rotates about the focal point, right drag zooms, middle drag pans, the wheel
// zooms. The target camera follows the model every frame.
#include <osg/Referenced>
#include <osg/ref_ptr>
#include <osgGA/OrbitManipulator>

namespace dtlite {

class Application;
class Camera;

class OrbitMotionModel : public osg::Referenced {
public:
    explicit OrbitMotionModel(Application* app);

    // Takes the target's current placement as the starting orbit.
    void SetTarget(Camera* camera);
    Camera* GetTarget() const { return m_target.get(); }
    osgGA::OrbitManipulator* GetManipulator() const { return m_orbit.get(); }
    void SetEnabled(bool on) { m_enabled = on; }
    bool IsEnabled() const { return m_enabled; }

    // Called by the application with every input event and once per frame.
    void HandleEvent(const osgGA::GUIEventAdapter& ea, osgGA::GUIActionAdapter& aa);
    // Puts the target camera where the model says.
    void UpdateTarget();

    void Detach() { m_app = nullptr; }

protected:
    ~OrbitMotionModel() override;

private:
    Application* m_app;
    osg::ref_ptr<osgGA::OrbitManipulator> m_orbit;
    osg::ref_ptr<Camera> m_target;
    bool m_enabled = true;
};

}  // namespace dtlite
