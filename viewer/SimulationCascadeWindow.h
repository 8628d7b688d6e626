#pragma once

// Window that runs several virtual user models one after another through one
// scene and scenario.
#include <QDialog>

class Simulation;

class SimulationCascadeWindow : public QDialog {
    Q_OBJECT
public:
    explicit SimulationCascadeWindow(QWidget* parent = nullptr);

    void SetSimulation(Simulation* simulation) { m_simulation = simulation; }
    Simulation* GetSimulation() const { return m_simulation; }

private:
    Simulation* m_simulation = nullptr;
};
