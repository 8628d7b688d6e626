/*
 * Wraps an embedded OpenSceneGraph graphics window whose size and event queue follow a Qt widget.
 * The widget is made only when widgets were enabled process-wide and a QApplication exists;
 * without it the window keeps its size and RenderNow returns false. The destructor tells any
 * remaining widget to detach from this window.
 */
#include "dtlite/Window.h"

#include "dtlite/OsgGLWidget.h"

#include <QApplication>

namespace dtlite {

// A function-local static, so the flag exists before any Window is built, whatever the order of
// static initialisation.
static bool& qtWidgetsFlag()
{
    static bool on = false;
    return on;
}

void Window::EnableQtWidgets(bool on) { qtWidgetsFlag() = on; }

bool Window::QtWidgetsEnabled() { return qtWidgetsFlag(); }

Window::Window(int width, int height)
{
    osg::ref_ptr<osg::GraphicsContext::Traits> traits = new osg::GraphicsContext::Traits;
    traits->x = 0;
    traits->y = 0;
    traits->width = width;
    traits->height = height;
    traits->doubleBuffer = true;
    traits->depth = 24;
    m_gw = new osgViewer::GraphicsWindowEmbedded(traits.get());
    m_gw->getEventQueue()->getCurrentEventState()->setWindowRectangle(0, 0, width, height);
    // Qt gives mouse positions from the top edge.
    m_gw->getEventQueue()->getCurrentEventState()->setMouseYOrientation(osgGA::GUIEventAdapter::Y_INCREASING_DOWNWARDS);
    m_gw->getEventQueue()->windowResize(0, 0, width, height);
    // Drops the resize event just queued, so a new window starts with an empty event queue.
    m_gw->getEventQueue()->clear();
    if (QtWidgetsEnabled() && qobject_cast<QApplication*>(QCoreApplication::instance())) CreateQtWidget();
}

Window::~Window()
{
    if (m_widget) m_widget->detachWindow();
}

void Window::CreateQtWidget()
{
    if (!m_widget) m_widget = new OsgGLWidget(this);
}

int Window::GetWidth() const { return m_gw->getTraits()->width; }

int Window::GetHeight() const { return m_gw->getTraits()->height; }

void Window::Resized(int width, int height)
{
    // Clamps to at least one pixel, so a collapsed widget of 0 by 0 becomes 1 by 1.
    if (width < 1) width = 1;
    if (height < 1) height = 1;
    m_gw->resized(0, 0, width, height);
    m_gw->getEventQueue()->windowResize(0, 0, width, height);
    if (m_onResize) m_onResize(width, height);
}

bool Window::RenderNow()
{
    if (!m_widget || !m_widget->isVisible()) return false;
    m_widget->repaint();
    return true;
}

}  // namespace dtlite
