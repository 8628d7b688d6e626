#pragma once

// The application's drawing surface: an OpenSceneGraph graphics window embedded
// in a Qt OpenGL widget. Without a widget (no GUI) it still has a size, so the
// frame loop runs without drawing.
#include <osg/Referenced>
#include <osg/ref_ptr>
#include <osgViewer/GraphicsWindow>

#include <functional>

namespace dtlite {

class OsgGLWidget;

class Window : public osg::Referenced {
public:
    Window(int width, int height);

    // Qt widgets for new windows (program start; tests that want a widget).
    static void EnableQtWidgets(bool on = true);
    static bool QtWidgetsEnabled();

    osgViewer::GraphicsWindowEmbedded* GetOsgWindow() const { return m_gw.get(); }
    // The Qt widget drawing this window, or nullptr.
    OsgGLWidget* GetQtWidget() const { return m_widget; }
    void CreateQtWidget();

    int GetWidth() const;
    int GetHeight() const;
    // Called by the widget (pixels, already scaled by the device pixel ratio).
    void Resized(int width, int height);
    void SetResizeHandler(std::function<void(int, int)> fn) { m_onResize = std::move(fn); }
    // What drawing a frame means (the application's rendering traversals);
    // runs with the widget's context current and its framebuffer bound.
    void SetRenderHandler(std::function<void()> fn) { m_onRender = std::move(fn); }
    // Before the widget's context goes away (release GL objects).
    void SetContextLostHandler(std::function<void()> fn) { m_onContextLost = std::move(fn); }

    // Draws the current frame now when a visible widget exists; false otherwise.
    bool RenderNow();

protected:
    ~Window() override;

private:
    friend class OsgGLWidget;
    void widgetGone() { m_widget = nullptr; }

    osg::ref_ptr<osgViewer::GraphicsWindowEmbedded> m_gw;
    OsgGLWidget* m_widget = nullptr;
    std::function<void(int, int)> m_onResize;
    std::function<void()> m_onRender;
    std::function<void()> m_onContextLost;
};

}  // namespace dtlite
