/*
 * Connects a Qt OpenGL widget to the OSG window. Each paint sets Qt's framebuffer as OSG's default
 * and runs the window's render handler. Resizes are forwarded in device pixels. Qt key and mouse
 * events are translated into osgGA events and pushed onto the window's event queue, with the
 * modifier state copied first for keys and buttons. When the context is about to be destroyed,
 * either by the signal connected in initializeGL or in the destructor, the window's context-lost
 * handler runs with the context made current.
 */
#include "dtlite/OsgGLWidget.h"

#include "dtlite/Window.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QWheelEvent>

#include <osgGA/GUIEventAdapter>

namespace dtlite {

OsgGLWidget::OsgGLWidget(Window* window, QWidget* parent) : QOpenGLWidget(parent), m_window(window)
{
    // Strong focus lets the widget receive keys after a click or tab; mouse tracking delivers
    // moves with no button held.
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setMinimumSize(64, 64);
}

OsgGLWidget::~OsgGLWidget()
{
    // The base class destroys the context after this part is gone: no callback then.
    disconnect(m_contextGone);
    // Release the scene's GL objects while our context still exists.
    if (context()) {
        // The context is made current so the handler's GL deletions reach the right context.
        makeCurrent();
        contextAboutToGo();
        doneCurrent();
    }
    if (m_window) m_window->widgetGone();
}

void OsgGLWidget::contextAboutToGo()
{
    if (m_window && m_window->m_onContextLost) m_window->m_onContextLost();
}

void OsgGLWidget::initializeGL()
{
    // initializeGL can run again with a new context, so the old connection is dropped before
    // making a new one.
    disconnect(m_contextGone);
    m_contextGone = connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, [this]() {
        makeCurrent();
        contextAboutToGo();
        doneCurrent();
    });
}

void OsgGLWidget::resizeGL(int w, int h)
{
    if (!m_window) return;
    // Sizes become device pixels: 800x600 at ratio 2.0 is sent as 1600x1200.
    const qreal dpr = devicePixelRatioF();
    m_window->Resized(static_cast<int>(w * dpr), static_cast<int>(h * dpr));
}

void OsgGLWidget::paintGL()
{
    if (!m_window) return;
    m_window->GetOsgWindow()->setDefaultFboId(defaultFramebufferObject());
    if (m_window->m_onRender) m_window->m_onRender();
    // Only paints that had a window are counted.
    ++m_paints;
}

int OsgKeyOf(int qtKey, const QString& text)
{
    typedef osgGA::GUIEventAdapter E;
    switch (qtKey) {
    case Qt::Key_Left: return E::KEY_Left;
    case Qt::Key_Right: return E::KEY_Right;
    case Qt::Key_Up: return E::KEY_Up;
    case Qt::Key_Down: return E::KEY_Down;
    case Qt::Key_PageUp: return E::KEY_Page_Up;
    case Qt::Key_PageDown: return E::KEY_Page_Down;
    case Qt::Key_Home: return E::KEY_Home;
    case Qt::Key_End: return E::KEY_End;
    case Qt::Key_Escape: return E::KEY_Escape;
    case Qt::Key_Return: return E::KEY_Return;
    case Qt::Key_Enter: return E::KEY_KP_Enter;
    case Qt::Key_Tab: return E::KEY_Tab;
    case Qt::Key_Backspace: return E::KEY_BackSpace;
    case Qt::Key_Delete: return E::KEY_Delete;
    case Qt::Key_Space: return E::KEY_Space;
    case Qt::Key_Shift: return E::KEY_Shift_L;
    case Qt::Key_Control: return E::KEY_Control_L;
    case Qt::Key_Alt: return E::KEY_Alt_L;
    default: break;
    }
    // F-keys map by offset: F5 becomes KEY_F1 + 4.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12) return E::KEY_F1 + (qtKey - Qt::Key_F1);
    // Printable ASCII text takes precedence, so Shift+a gives 'A' and shifted punctuation keeps
    // its symbol.
    if (text.size() == 1 && text.at(0).unicode() < 128 && text.at(0).unicode() >= 32) return text.at(0).unicode();
    // Letters whose text is not printable, such as Ctrl+A with text 0x01, become lower case: 'a'.
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return 'a' + (qtKey - Qt::Key_A);
    if (qtKey >= 32 && qtKey < 127) return qtKey;
    // A result of 0 makes the event handlers pass the key to the base class.
    return 0;
}

void OsgGLWidget::setModifiers(Qt::KeyboardModifiers m)
{
    if (!m_window) return;
    unsigned int mask = 0;
    if (m & Qt::ShiftModifier) mask |= osgGA::GUIEventAdapter::MODKEY_SHIFT;
    if (m & Qt::ControlModifier) mask |= osgGA::GUIEventAdapter::MODKEY_CTRL;
    if (m & Qt::AltModifier) mask |= osgGA::GUIEventAdapter::MODKEY_ALT;
    // The whole mask is replaced, so released modifiers clear.
    m_window->GetOsgWindow()->getEventQueue()->getCurrentEventState()->setModKeyMask(mask);
}

int OsgGLWidget::buttonOf(Qt::MouseButton b)
{
    switch (b) {
    case Qt::LeftButton: return 1;
    case Qt::MiddleButton: return 2;
    case Qt::RightButton: return 3;
    default: return 0;
    }
}

void OsgGLWidget::keyPressEvent(QKeyEvent* e)
{
    const int key = OsgKeyOf(e->key(), e->text());
    if (!m_window || !key) return QOpenGLWidget::keyPressEvent(e);
    setModifiers(e->modifiers());
    m_window->GetOsgWindow()->getEventQueue()->keyPress(key);
}

void OsgGLWidget::keyReleaseEvent(QKeyEvent* e)
{
    const int key = OsgKeyOf(e->key(), e->text());
    // Auto-repeat releases are dropped, so a held key yields repeated presses but a single
    // release.
    if (!m_window || !key || e->isAutoRepeat()) return QOpenGLWidget::keyReleaseEvent(e);
    setModifiers(e->modifiers());
    m_window->GetOsgWindow()->getEventQueue()->keyRelease(key);
}

void OsgGLWidget::mousePressEvent(QMouseEvent* e)
{
    if (!m_window) return;
    const qreal dpr = devicePixelRatioF();
    setModifiers(e->modifiers());
    // Positions are scaled by the same device pixel ratio as resizeGL, so they match the viewport.
    m_window->GetOsgWindow()->getEventQueue()->mouseButtonPress(static_cast<float>(e->x() * dpr),
                                                                static_cast<float>(e->y() * dpr),
                                                                buttonOf(e->button()));
}

void OsgGLWidget::mouseReleaseEvent(QMouseEvent* e)
{
    if (!m_window) return;
    const qreal dpr = devicePixelRatioF();
    setModifiers(e->modifiers());
    m_window->GetOsgWindow()->getEventQueue()->mouseButtonRelease(static_cast<float>(e->x() * dpr),
                                                                  static_cast<float>(e->y() * dpr),
                                                                  buttonOf(e->button()));
}

void OsgGLWidget::mouseDoubleClickEvent(QMouseEvent* e)
{
    if (!m_window) return;
    const qreal dpr = devicePixelRatioF();
    setModifiers(e->modifiers());
    m_window->GetOsgWindow()->getEventQueue()->mouseDoubleButtonPress(static_cast<float>(e->x() * dpr),
                                                                      static_cast<float>(e->y() * dpr),
                                                                      buttonOf(e->button()));
}

void OsgGLWidget::mouseMoveEvent(QMouseEvent* e)
{
    if (!m_window) return;
    const qreal dpr = devicePixelRatioF();
    // Moves do not update the modifier state; it stays as the last key or button event left it.
    m_window->GetOsgWindow()->getEventQueue()->mouseMotion(static_cast<float>(e->x() * dpr),
                                                           static_cast<float>(e->y() * dpr));
}

void OsgGLWidget::wheelEvent(QWheelEvent* e)
{
    if (!m_window) return;
    const int dy = e->angleDelta().y();
    // Events with no vertical delta, such as purely sideways scrolling, are dropped; only the sign
    // of the delta is kept, not its size.
    if (!dy) return;
    m_window->GetOsgWindow()->getEventQueue()->mouseScroll(dy > 0 ? osgGA::GUIEventAdapter::SCROLL_UP
                                                                   : osgGA::GUIEventAdapter::SCROLL_DOWN);
}

}  // namespace dtlite
