#pragma once

// Dock "Gait": the avatar's start and the walking goal of a gait scenario,
// the floor graph and path of the human model's gait module, the footsteps
// and the walking run.
#include "ViewerDock.h"

class GaitModule;
class MainWindow;
class QCheckBox;
class QDoubleSpinBox;
class QPushButton;
class Simulation;
class ViewerDialogs;

class GaitPanel : public ViewerDock {
    Q_OBJECT
public:
    explicit GaitPanel(MainWindow* mainWindow, QWidget* parent = nullptr);

    // Takes the simulation when its scenario is a gait scenario with a human
    // and a scene; otherwise drops it and disables the panel. Writing the
    // boxes here never reaches the core.
    void Attach(Simulation* simulation);
    Simulation* GetSimulation() const { return m_simulation; }
    GaitModule* GetGaitModule() const { return m_gait; }
    // Boxes go here; by default the main window's.
    void SetDialogs(ViewerDialogs* dialogs) { m_dialogs = dialogs; }

public slots:
    void slot_onChangeStartPosition();
    void slot_onChangeGoalPosition();
    void slot_onPressComputePath();
    void slot_onToggleShowGraph(bool on);
    void slot_onToggleShowPath(bool on);
    void slot_onPressComputeSteps();
    void slot_onPressSimulate();

private:
    ViewerDialogs* dialogs() const;
    void warnNoPath();

    MainWindow* m_mainWindow;
    ViewerDialogs* m_dialogs = nullptr;
    Simulation* m_simulation = nullptr;
    GaitModule* m_gait = nullptr;

public:
    // Widgets, open to tests.
    QDoubleSpinBox* m_start[3] = {nullptr, nullptr, nullptr};
    QDoubleSpinBox* m_goal[3] = {nullptr, nullptr, nullptr};
    QCheckBox* m_showGraph = nullptr;
    QCheckBox* m_showPath = nullptr;
    QPushButton* m_computePath = nullptr;
    QPushButton* m_computeSteps = nullptr;
    QPushButton* m_simulate = nullptr;
};
