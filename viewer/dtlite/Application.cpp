/*
 * Runs an OpenSceneGraph composite viewer inside a Qt widget. The constructor builds the viewer,
 * the window, the scene and a main camera and view, then points the window's resize, render and
 * context-lost callbacks back at this object. Step advances the clock and runs one frame. Input
 * taken from the window's queue first goes to the virtual handlers and, unless consumed, to every
 * registered motion model; then PreFrame, Frame and PostFrame run. Render realizes the viewer on
 * its first call only. The destructor detaches the motion models and clears the window callbacks,
 * which capture this.
 */
#include "dtlite/Application.h"

#include "dtlite/Camera.h"
#include "dtlite/OrbitMotionModel.h"
#include "dtlite/Scene.h"
#include "dtlite/View.h"
#include "dtlite/Window.h"

#include <osg/GLObjects>
#include <osgGA/EventQueue>

#include <algorithm>

namespace dtlite {

Application::Application(int width, int height)
    : m_viewer(new osgViewer::CompositeViewer), m_window(new Window(width, height)), m_scene(new Scene)
{
    // Qt owns the context and calls us on its thread: no viewer threads.
    m_viewer->setThreadingModel(osgViewer::ViewerBase::SingleThreaded);
    // Key 0 turns off the viewer's quit key, and quit events are ignored, so the viewer never
    // marks itself done; the host decides when frames stop.
    m_viewer->setKeyEventSetsDone(0);
    m_viewer->setQuitEventSetsDone(false);

    m_camera = new Camera("defaultCam", m_window.get());
    m_camera->GetOSGCamera()->setRenderOrder(osg::Camera::POST_RENDER, 0);
    m_view = new View("defaultView");
    m_view->SetCamera(m_camera.get());
    m_view->SetScene(m_scene.get());
    // The main view is added first, so views from AddView are drawn after it.
    m_viewer->addView(m_view->GetOsgViewerView());
    layoutMainCamera(width, height);

    // These lambdas hold a raw this; the destructor clears all three before the object goes away.
    m_window->SetResizeHandler([this](int w, int h) { layoutMainCamera(w, h); });
    m_window->SetRenderHandler([this]() { Render(); });
    m_window->SetContextLostHandler([this]() { ReleaseGLObjects(); });
}

Application::~Application()
{
    // Detach clears each model's back-pointer, so a model destroyed later does not call
    // RemoveMotionModel on a dead application.
    for (OrbitMotionModel* mm : m_motionModels) mm->Detach();
    m_motionModels.clear();
    m_window->SetRenderHandler(nullptr);
    m_window->SetResizeHandler(nullptr);
    m_window->SetContextLostHandler(nullptr);
}

void Application::layoutMainCamera(int width, int height)
{
    m_camera->SetViewport(0, 0, width, height);
    // A zero height is treated as 1 to avoid dividing by zero: 1024x768 gives 1.333, while 800x0
    // gives 800.
    m_camera->SetPerspectiveParams(50.0, static_cast<double>(width) / static_cast<double>(height > 0 ? height : 1),
                                   0.05, 5000.0);
}

void Application::AddView(View* view)
{
    // Null, duplicate and main views are ignored, because ContainsView also matches the main view.
    if (!view || ContainsView(view)) return;
    m_views.push_back(view);
    m_viewer->addView(view->GetOsgViewerView());
}

void Application::RemoveView(View* view)
{
    // The main view is never in m_views, so removing it does nothing.
    auto it = std::find_if(m_views.begin(), m_views.end(), [view](const osg::ref_ptr<View>& v) { return v.get() == view; });
    if (it == m_views.end()) return;
    // The view is taken out of the viewer before erasing, because erasing may drop the last
    // reference and leave view dangling.
    m_viewer->removeView(view->GetOsgViewerView());
    m_views.erase(it);
}

bool Application::ContainsView(const View* view) const
{
    if (view == m_view.get()) return true;
    for (const auto& v : m_views)
        if (v.get() == view) return true;
    return false;
}

void Application::AddMotionModel(OrbitMotionModel* mm)
{
    // Pointers are not owned; null and duplicates are ignored.
    if (mm && std::find(m_motionModels.begin(), m_motionModels.end(), mm) == m_motionModels.end())
        m_motionModels.push_back(mm);
}

void Application::RemoveMotionModel(OrbitMotionModel* mm)
{
    // Removing a model that is not registered is a no-op.
    m_motionModels.erase(std::remove(m_motionModels.begin(), m_motionModels.end(), mm), m_motionModels.end());
}

void Application::Step(double dt)
{
    // Negative steps are clamped, so the simulation time never goes backwards.
    if (dt < 0.0) dt = 0.0;
    m_time += dt;
    ++m_frames;
    m_viewer->advance(m_time);
    EventTraversal();
    PreFrame(dt);
    Frame(dt);
    PostFrame(dt);
}

// With several bits set, the lowest-numbered button wins (left, then middle, then right); 0 means
// none.
static int buttonNumber(int mask)
{
    if (mask & osgGA::GUIEventAdapter::LEFT_MOUSE_BUTTON) return 1;
    if (mask & osgGA::GUIEventAdapter::MIDDLE_MOUSE_BUTTON) return 2;
    if (mask & osgGA::GUIEventAdapter::RIGHT_MOUSE_BUTTON) return 3;
    return 0;
}

void Application::EventTraversal()
{
    osgGA::EventQueue* queue = m_window->GetOsgWindow()->getEventQueue();
    // This queues a FRAME event stamped with the current time. It falls through to the motion
    // models, which use it to move their target camera each frame.
    queue->frame(m_time);
    osgGA::EventQueue::Events events;
    // takeEvents empties the queue, so each event is handled in one Step only.
    queue->takeEvents(events);
    osgViewer::View& aa = *m_view->GetOsgViewerView();
    for (const auto& ev : events) {
        osgGA::GUIEventAdapter* ea = ev->asGUIEventAdapter();
        if (!ea) continue;
        bool consumed = false;
        switch (ea->getEventType()) {
        case osgGA::GUIEventAdapter::KEYDOWN: consumed = KeyPressed(ea->getKey()); break;
        case osgGA::GUIEventAdapter::KEYUP: consumed = KeyReleased(ea->getKey()); break;
        case osgGA::GUIEventAdapter::PUSH:
            consumed = MouseButtonPressed(ea->getX(), ea->getY(), buttonNumber(ea->getButton()));
            break;
        case osgGA::GUIEventAdapter::RELEASE:
            consumed = MouseButtonReleased(ea->getX(), ea->getY(), buttonNumber(ea->getButton()));
            break;
        case osgGA::GUIEventAdapter::DOUBLECLICK:
            consumed = MouseButtonDoubleClicked(ea->getX(), ea->getY(), buttonNumber(ea->getButton()));
            break;
        case osgGA::GUIEventAdapter::MOVE: consumed = MouseMoved(ea->getX(), ea->getY()); break;
        case osgGA::GUIEventAdapter::DRAG: consumed = MouseDragged(ea->getX(), ea->getY()); break;
        case osgGA::GUIEventAdapter::SCROLL:
            // Every scroll that is not SCROLL_UP counts as -1, including sideways motion.
            consumed = MouseScrolled(ea->getScrollingMotion() == osgGA::GUIEventAdapter::SCROLL_UP ? 1 : -1);
            break;
        default: break;
        }
        // Consuming an event keeps it from the motion models, for that event only.
        if (consumed) continue;
        // A copy: handlers may hold on to the list while a model unregisters.
        const std::vector<OrbitMotionModel*> models = m_motionModels;
        // Models always get the main view as their action adapter, whichever view the event was
        // meant for.
        for (OrbitMotionModel* mm : models) mm->HandleEvent(*ea, aa);
    }
}

void Application::PreFrame(double) {}

void Application::Frame(double)
{
    m_viewer->updateTraversal();
    // The window's render handler, installed in the constructor, is Render.
    m_window->RenderNow();
}

void Application::PostFrame(double) {}

bool Application::KeyPressed(int) { return false; }
bool Application::KeyReleased(int) { return false; }
bool Application::MouseButtonPressed(float, float, int) { return false; }
bool Application::MouseButtonReleased(float, float, int) { return false; }
bool Application::MouseButtonDoubleClicked(float, float, int) { return false; }
bool Application::MouseMoved(float, float) { return false; }
bool Application::MouseDragged(float, float) { return false; }
bool Application::MouseScrolled(int) { return false; }

void Application::Render()
{
    // Realizing waits for the first render, which the window calls with its context current.
    if (!m_realized) {
        m_viewer->realize();
        m_realized = true;
    }
    m_viewer->renderingTraversals();
}

void Application::ReleaseGLObjects()
{
    osg::State* state = m_window->GetOsgWindow()->getState();
    // Without a state there is no context to release objects from.
    if (!state) return;
    m_scene->GetSceneNode()->releaseGLObjects(state);
    m_camera->GetOSGCamera()->releaseGLObjects(state);
    for (const auto& v : m_views)
        if (v->GetCamera()) v->GetCamera()->GetOSGCamera()->releaseGLObjects(state);
    // After deleting the context's objects, the state is reset so it holds no bindings to objects
    // that are gone.
    osg::deleteAllGLObjects(state->getContextID());
    state->reset();
}

}  // namespace dtlite
