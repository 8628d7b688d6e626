#pragma once

// Dock "Simulation": run controls and the scenario's task tree. The frame loop
// refreshes it and the main window rebuilds its tree after loads.
#include "ViewerDock.h"

class Simulation;
class Viewer;

class SimulationPanel : public ViewerDock {
    Q_OBJECT
public:
    explicit SimulationPanel(QWidget* parent = nullptr);

    void SetViewer(Viewer* viewer, Simulation* simulation);
    Viewer* GetViewer() const { return m_viewer; }
    Simulation* GetSimulation() const { return m_simulation; }

    // Every frame while a scenario is loaded.
    void RefreshPanel();
    // After every load with a scenario.
    void RebuildTaskTree();
    int GetTaskTreeRebuilds() const { return m_rebuilds; }

private:
    Viewer* m_viewer = nullptr;
    Simulation* m_simulation = nullptr;
    int m_rebuilds = 0;
};
