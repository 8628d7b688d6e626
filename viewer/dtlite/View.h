/*
 * Declares a reference-counted view that keeps its camera and scene alive and wraps an osgViewer
 * view; setting either one hangs the scene node under the camera again.
 */
#pragma once

// One rendered view: a camera looking at a scene, drawn by the application.
#include <osg/Referenced>
#include <osg/ref_ptr>
#include <osgViewer/View>

#include <string>

namespace dtlite {

class Camera;
class Scene;

class View : public osg::Referenced {
public:
    explicit View(const std::string& name);

    const std::string& GetName() const { return m_name; }
    void SetCamera(Camera* camera);
    Camera* GetCamera() const { return m_camera.get(); }
    void SetScene(Scene* scene);
    Scene* GetScene() const { return m_scene.get(); }
    osgViewer::View* GetOsgViewerView() const { return m_view.get(); }

protected:
    ~View() override;

private:
    void attachSceneToCamera();

    std::string m_name;
    osg::ref_ptr<osgViewer::View> m_view;
    // Kept so that a scene set before the camera can still be attached once the camera arrives.
    osg::ref_ptr<Camera> m_camera;
    osg::ref_ptr<Scene> m_scene;
};

}  // namespace dtlite
