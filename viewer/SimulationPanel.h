#pragma once

// Dock "Simulation": the simulation level, collision avoidance, Run and Reset,
// and the scenario's task tree. The frame loop refreshes it every frame and
// the main window rebuilds its tree after loads.
#include "ViewerDock.h"

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QPushButton;
class Simulation;
class SimulationTaskTreeWidget;
class Viewer;

class SimulationPanel : public ViewerDock {
    Q_OBJECT
public:
    explicit SimulationPanel(QWidget* parent = nullptr);

    void SetViewer(Viewer* viewer, Simulation* simulation);
    Viewer* GetViewer() const { return m_viewer; }
    Simulation* GetSimulation() const { return m_simulation; }

    // Every frame while a scenario is loaded: Run and the options only while
    // idle with at least one task, then the task states.
    void RefreshPanel();
    // After every load with a scenario.
    void RebuildTaskTree();
    int GetTaskTreeRebuilds() const { return m_rebuilds; }

    SimulationTaskTreeWidget* GetTaskTree() const { return m_tree; }
    QPushButton* GetRunButton() const { return m_run; }
    QPushButton* GetResetButton() const { return m_reset; }
    QGroupBox* GetOptionsBox() const { return m_options; }
    QButtonGroup* GetLevelGroup() const { return m_levels; }
    QCheckBox* GetMotionPlanningBox() const { return m_motionPlanning; }

public slots:
    void slot_onPressRun();
    void slot_onPressReset();
    void slot_onClickRadioLevel(int level);
    void slot_onToggleMotionPlanning(bool on);

private:
    Viewer* m_viewer = nullptr;
    Simulation* m_simulation = nullptr;
    int m_rebuilds = 0;
    QGroupBox* m_options = nullptr;
    QButtonGroup* m_levels = nullptr;
    QCheckBox* m_motionPlanning = nullptr;
    SimulationTaskTreeWidget* m_tree = nullptr;
    QPushButton* m_run = nullptr;
    QPushButton* m_reset = nullptr;
};
