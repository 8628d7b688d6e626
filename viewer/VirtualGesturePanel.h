#pragma once

// Dock "Gestures": edits the scene's first gesture camera (pose, viewing
// volume, interaction box, what is drawn), picks a gesture, tests it on the
// avatar and opens the gesture report.
#include "GestureTestWatcher.h"
#include "SimMath.h"
#include "ViewerDock.h"

class MainWindow;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QPushButton;
class Viewer;
namespace GestureRecognition { class VirtualCamera; }

class VirtualGesturePanel : public ViewerDock {
    Q_OBJECT
public:
    explicit VirtualGesturePanel(QWidget* parent = nullptr);
    ~VirtualGesturePanel() override;

    // Takes the camera as it is (no refresh); see Attach.
    void SetGestureCamera(GestureRecognition::VirtualCamera* camera) { m_camera = camera; }
    GestureRecognition::VirtualCamera* GetGestureCamera() const { return m_camera; }
    bool HasGestureCamera() const { return m_camera != nullptr; }
    // Without a camera: cleared and disabled. With one: its gestures in the
    // combo, its values remembered for the resets, the fields filled, enabled.
    void Attach(GestureRecognition::VirtualCamera* camera);
    // The fields from the camera (nothing without one).
    void Refresh();
    void SetContentsEnabled(bool on);
    bool IsContentsEnabled() const;
    // Where the report's plots write their files (empty: the working folder).
    void SetReportFolder(const QString& folder) { m_reportFolder = folder; }

    QComboBox* GetGestureCombo() const { return m_comboGesture; }
    QCheckBox* GetShowGestureCheck() const { return m_chkShowGesture; }
    QPushButton* GetTestButton() const { return m_btnTest; }
    QPushButton* GetReportButton() const { return m_btnReport; }
    QDoubleSpinBox* GetCameraPositionSpin(int i) const { return m_camPos[i]; }
    QDoubleSpinBox* GetOrientationSpin(int i) const { return m_camOri[i]; }
    QDoubleSpinBox* GetFovSpin(int i) const { return m_fov[i]; }
    QDoubleSpinBox* GetClipSpin(int i) const { return m_clip[i]; }
    QCheckBox* GetClipRelativeCheck() const { return m_chkClipRelative; }
    QCheckBox* GetShowCameraCheck() const { return m_chkShowCamera; }
    QDoubleSpinBox* GetBoxPositionSpin(int i) const { return m_boxPos[i]; }
    QDoubleSpinBox* GetBoxSizeSpin(int i) const { return m_boxSize[i]; }
    QCheckBox* GetShowBoxCheck() const { return m_chkShowBox; }
    GestureTestWatcher& GetWatcher() { return m_watcher; }

public slots:
    void ResetCamera();
    void ResetInteractionSpace();
    void UpdateGraphics();
    void slot_setVisibleGesture(bool on);
    void slot_setVisibleCamera(bool on);
    void slot_setVisibleInteraction(bool on);
    void slot_selectGesture(int index);
    void slot_onPressTestGesture();
    void slot_onShowGestureReport();

private:
    Viewer* viewer() const;
    void clearFields();
    // False, with the panel cleared, when the camera is no longer one of the
    // loaded scene's (a scene was loaded behind the panel's back).
    bool cameraAlive();

    MainWindow* m_mainWindow = nullptr;
    GestureRecognition::VirtualCamera* m_camera = nullptr;
    bool m_ready = true;
    QString m_reportFolder;
    GestureTestWatcher m_watcher;

    // The camera as attached.
    double m_attachFov[2] = {0, 0};
    double m_attachClip[2] = {0, 0};
    bool m_attachClipRelative = true;
    SimMath::Vec3 m_attachPos;
    double m_attachQuat[4] = {1, 0, 0, 0};
    SimMath::Vec3 m_attachBoxPos, m_attachBoxSize;

    QWidget* m_contents = nullptr;
    QComboBox* m_comboGesture = nullptr;
    QCheckBox* m_chkShowGesture = nullptr;
    QPushButton* m_btnTest = nullptr;
    QPushButton* m_btnReport = nullptr;
    QDoubleSpinBox* m_camPos[3] = {nullptr, nullptr, nullptr};
    QDoubleSpinBox* m_camOri[3] = {nullptr, nullptr, nullptr};
    QDoubleSpinBox* m_fov[2] = {nullptr, nullptr};
    QDoubleSpinBox* m_clip[2] = {nullptr, nullptr};
    QCheckBox* m_chkClipRelative = nullptr;
    QCheckBox* m_chkShowCamera = nullptr;
    QPushButton* m_btnResetCamera = nullptr;
    QDoubleSpinBox* m_boxPos[3] = {nullptr, nullptr, nullptr};
    QDoubleSpinBox* m_boxSize[3] = {nullptr, nullptr, nullptr};
    QCheckBox* m_chkShowBox = nullptr;
    QPushButton* m_btnResetBox = nullptr;
};
