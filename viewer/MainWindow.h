#pragma once

// The viewer's one top-level window: the 3D view, the load commands, the dock
// panels and the visibility switches of the main camera.
#include <QMainWindow>
#include <QString>

class DependencyTreePanel;
class DesignReporterWindow;
class GaitPanel;
class QAction;
class QActionGroup;
class QToolBar;
class SimulationCascadeWindow;
class SimulationPanel;
class Viewer;
class ViewerDialogs;
class VirtualGesturePanel;
class WheelchairPanel;
namespace dtlite { class OsgGLWidget; }

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    void SetViewer(Viewer* viewer);
    Viewer* GetViewer() const { return m_viewer; }
    // Mirrors what the simulation holds after a load.
    void RefreshFromSimulation();

    // Dialogs and boxes (tests put their own in).
    void SetDialogs(ViewerDialogs* dialogs) { m_dialogs = dialogs; }
    ViewerDialogs* GetDialogs() const;

    SimulationPanel* GetSimulationPanel() const { return m_simulationPanel; }
    VirtualGesturePanel* GetGesturePanel() const { return m_gesturePanel; }
    DependencyTreePanel* GetDependencyTreePanel() const { return m_treePanel; }
    WheelchairPanel* GetWheelchairPanel() const { return m_wheelchairPanel; }
    GaitPanel* GetGaitPanel() const { return m_gaitPanel; }
    SimulationCascadeWindow* GetCascadeWindow() const { return m_cascadeWindow; }
    DesignReporterWindow* GetDesignReporterWindow() const { return m_designReporterWindow; }
    dtlite::OsgGLWidget* GetGLWidget() const { return m_glWidget; }
    QToolBar* GetVisibilityToolbar() const { return m_visibilityToolbar; }
    QToolBar* GetIKToolbar() const { return m_ikToolbar; }

    // Actions other parts check.
    QAction* GetGaitPanelAction() const { return m_actGaitPanel; }
    QAction* GetGaitGraphicsAction() const { return m_actShowGait; }
    QAction* GetGesturePanelAction() const { return m_actGesturePanel; }
    QAction* GetWheelchairPanelAction() const { return m_actWheelchairPanel; }
    QAction* GetIKDemoOnAction() const { return m_actIKDemoOn; }
    QAction* GetIKDemoOffAction() const { return m_actIKDemoOff; }
    // An action of the menus or toolbars by its text (tests).
    QAction* FindAction(const QString& text) const;

    // Folder a file dialog opens in: the path as given when it exists, else the
    // same path matched without regard to case (the data folders are named
    // "Data" but some commands say "data").
    static QString ResolveFolder(const QString& path);
    // Shows a session report file in a modal report window; false (with a
    // warning naming the file) when it cannot be read.
    bool OpenSessionReport(const QString& path);

public slots:
    void slot_onOpenAvatarModelFile();
    void slot_onOpenUserModelFile();
    void slot_onOpenSceneModelFile();
    void slot_onOpenWheelchairModelFile();
    void slot_onOpenScenarioFile();
    void slot_onOpenConfigurationFile();
    // Opens a saved session report in the report window.
    void slot_onOpenSessionReport();
    void slot_onExit();
    void slot_onSaveSceneModelFile();
    void slot_onSaveScenarioFile();
    void slot_onRemoveWheelchairModel();

    void slot_onToggleVisibilityToolbar();
    void slot_onToggleIKDemoToolbar();
    void slot_onToggleSimulationPanel(bool on);
    void slot_onToggleDependencyTreePanel(bool on);
    void slot_onToggleGaitPanel(bool on);
    void slot_onToggleWheelchairPanel(bool on);
    void slot_onToggleGesturePanel(bool on);

    void slot_onShowDesignReporter();
    void slot_onCreateSimulationCascade();
    void slot_onLoadPostureFile();

    void slot_onToggleDisplayHumanMesh(bool on);
    void slot_onToggleDisplayHumanCollision(bool on);
    void slot_onToggleDisplaySceneMesh(bool on);
    void slot_onToggleDisplaySceneCollision(bool on);
    void slot_onToggleDisplayWheelchairMesh(bool on);
    void slot_onToggleDisplayWheelchairCollision(bool on);
    void slot_onToggleDisplayRRET(bool on);
    void slot_onToggleDisplayLineOfSight(bool on);
    void slot_onToggleDisplayTorqueVectors(bool on);
    void slot_onToggleDisplayPoi(bool on);
    void slot_onToggleDisplayHumanPoi(bool on);
    void slot_onToggleDisplayJointSphereNearLimits(bool on);
    void slot_onToggleDisplayGaitModuleGraphics(bool on);
    void slot_onToggleDisplayDofChains(bool on);
    void slot_onToggleDisplayGestureCameras(bool on);
    void slot_onToggleDisplayLabels(bool on);
    void slot_onToggleDisplayExtraDebugElements(bool on);

    void slot_onToggleIKDemoOn(bool on);
    void slot_onToggleIKDemoOff(bool on);

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void createActions();
    void createToolbars();
    void createDocks();
    void setCullBits(unsigned int bits, bool on);
    void toggleDock(QDockWidget* dock, bool on);
    // Status-bar text for a load, and a warning box naming the file when it failed.
    void reportLoad(bool ok, const QString& success, const QString& kind, const QString& path, int ms);
    QString askOpen(const QString& caption, const QString& filter, const QString& dir);
    QString askSave(const QString& caption, const QString& filter, const QString& dir);

    Viewer* m_viewer = nullptr;
    ViewerDialogs* m_dialogs = nullptr;
    dtlite::OsgGLWidget* m_glWidget = nullptr;

    QAction* m_actVisibilityToolbar = nullptr;
    QAction* m_actIKToolbar = nullptr;
    QAction* m_actSimulationPanel = nullptr;
    QAction* m_actTreePanel = nullptr;
    QAction* m_actGaitPanel = nullptr;
    QAction* m_actWheelchairPanel = nullptr;
    QAction* m_actGesturePanel = nullptr;
    QAction* m_actShowHuman = nullptr;
    QAction* m_actShowScene = nullptr;
    QAction* m_actShowWheelchair = nullptr;
    QAction* m_actShowGestureCameras = nullptr;
    QAction* m_actShowGait = nullptr;
    QAction* m_actIKDemoOff = nullptr;
    QAction* m_actIKDemoOn = nullptr;
    QActionGroup* m_ikGroup = nullptr;
    QToolBar* m_visibilityToolbar = nullptr;
    QToolBar* m_ikToolbar = nullptr;

    SimulationPanel* m_simulationPanel = nullptr;
    VirtualGesturePanel* m_gesturePanel = nullptr;
    DependencyTreePanel* m_treePanel = nullptr;
    WheelchairPanel* m_wheelchairPanel = nullptr;
    GaitPanel* m_gaitPanel = nullptr;
    SimulationCascadeWindow* m_cascadeWindow = nullptr;
    DesignReporterWindow* m_designReporterWindow = nullptr;
};
