#pragma once

// Dock "Gait": walking start, goal and path for gait scenarios.
#include "ViewerDock.h"

class GaitModule;
class MainWindow;
class Simulation;

class GaitPanel : public ViewerDock {
    Q_OBJECT
public:
    explicit GaitPanel(MainWindow* mainWindow, QWidget* parent = nullptr);

    // Takes the simulation when its scenario is a gait scenario with a human
    // and a scene; otherwise drops it and disables the panel.
    void Attach(Simulation* simulation);
    Simulation* GetSimulation() const { return m_simulation; }
    GaitModule* GetGaitModule() const { return m_gait; }

private:
    MainWindow* m_mainWindow;
    Simulation* m_simulation = nullptr;
    GaitModule* m_gait = nullptr;
};
