#pragma once

// The application frame the viewer is built on: one window, one scene, a main
// view and camera, optional further views drawn into the same window, the
// motion models listening to the window's keyboard and mouse, and the per-frame
// hooks. A frame is: input events, PreFrame, Frame (scene update and drawing),
// PostFrame.
#include <osg/Referenced>
#include <osg/ref_ptr>
#include <osgViewer/CompositeViewer>

#include <string>
#include <vector>

namespace dtlite {

class Camera;
class OrbitMotionModel;
class Scene;
class View;
class Window;

class Application : public osg::Referenced {
public:
    // Window size in pixels until a widget says otherwise.
    explicit Application(int width = 1024, int height = 768);

    Scene* GetScene() const { return m_scene.get(); }
    View* GetView() const { return m_view.get(); }
    Camera* GetCamera() const { return m_camera.get(); }
    Window* GetWindow() const { return m_window.get(); }
    osgViewer::CompositeViewer* GetCompositeViewer() const { return m_viewer.get(); }

    // Further views drawn after the main one, in the order added.
    void AddView(View* view);
    void RemoveView(View* view);
    bool ContainsView(const View* view) const;
    int GetNumViews() const { return static_cast<int>(m_views.size()); }

    void AddMotionModel(OrbitMotionModel* mm);
    void RemoveMotionModel(OrbitMotionModel* mm);

    // One whole frame with the elapsed time in seconds.
    void Step(double dt);
    void EventTraversal();
    virtual void PreFrame(double dt);
    // Scene update and drawing (drawing only when a visible widget exists).
    virtual void Frame(double dt);
    virtual void PostFrame(double dt);

    // Input handlers; true marks the event as consumed (motion models skip it).
    virtual bool KeyPressed(int key);
    virtual bool KeyReleased(int key);
    virtual bool MouseButtonPressed(float x, float y, int button);
    virtual bool MouseButtonReleased(float x, float y, int button);
    virtual bool MouseButtonDoubleClicked(float x, float y, int button);
    virtual bool MouseMoved(float x, float y);
    virtual bool MouseDragged(float x, float y);
    virtual bool MouseScrolled(int delta);

    unsigned int GetFrameNumber() const { return m_frames; }
    double GetSimulationTime() const { return m_time; }

    // The rendering traversals; the window calls it with its context current.
    void Render();
    void ReleaseGLObjects();

protected:
    ~Application() override;

private:
    void layoutMainCamera(int width, int height);

    osg::ref_ptr<osgViewer::CompositeViewer> m_viewer;
    osg::ref_ptr<Window> m_window;
    osg::ref_ptr<Scene> m_scene;
    osg::ref_ptr<Camera> m_camera;
    osg::ref_ptr<View> m_view;
    std::vector<osg::ref_ptr<View>> m_views;
    std::vector<OrbitMotionModel*> m_motionModels;
    bool m_realized = false;
    unsigned int m_frames = 0;
    double m_time = 0.0;
};

}  // namespace dtlite
