#pragma once

// The Qt OpenGL widget that draws an embedded OpenSceneGraph window and feeds
// it keyboard and mouse events. Qt renders into its own framebuffer object,
// whose name can change between frames, so it is read again on every paint.
#include <QOpenGLWidget>

namespace dtlite {

class Window;

class OsgGLWidget : public QOpenGLWidget {
    Q_OBJECT
public:
    explicit OsgGLWidget(Window* window, QWidget* parent = nullptr);
    ~OsgGLWidget() override;

    Window* GetWindow() const { return m_window; }
    void detachWindow() { m_window = nullptr; }
    // Frames painted since creation (tests, frame-rate report).
    unsigned long PaintCount() const { return m_paints; }

protected:
    void initializeGL() override;
    void resizeGL(int w, int h) override;
    void paintGL() override;

    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;

private:
    void contextAboutToGo();
    void setModifiers(Qt::KeyboardModifiers m);
    static int buttonOf(Qt::MouseButton b);

    Window* m_window;
    QMetaObject::Connection m_contextGone;
    unsigned long m_paints = 0;
};

// osgGA key symbol of a Qt key event (0 when it has none).
int OsgKeyOf(int qtKey, const QString& text);

}  // namespace dtlite
