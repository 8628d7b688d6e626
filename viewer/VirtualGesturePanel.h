#pragma once

// Dock "Gestures": virtual gesture tests with the scene's gesture camera.
#include "ViewerDock.h"

namespace GestureRecognition { class VirtualCamera; }

class VirtualGesturePanel : public ViewerDock {
    Q_OBJECT
public:
    explicit VirtualGesturePanel(QWidget* parent = nullptr);

    void SetGestureCamera(GestureRecognition::VirtualCamera* camera) { m_camera = camera; }
    GestureRecognition::VirtualCamera* GetGestureCamera() const { return m_camera; }
    bool HasGestureCamera() const { return m_camera != nullptr; }
    void Refresh() {}
    void SetContentsEnabled(bool on);

private:
    GestureRecognition::VirtualCamera* m_camera = nullptr;
};
