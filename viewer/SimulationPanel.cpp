#include "SimulationPanel.h"

#include <QLabel>

SimulationPanel::SimulationPanel(QWidget* parent) : ViewerDock(tr("Simulation"), parent)
{
    setObjectName("SimulationPanel");
    QLabel* placeholder = new QLabel(tr("Load a scene and a scenario to run a simulation."), this);
    placeholder->setAlignment(Qt::AlignCenter);
    placeholder->setMinimumHeight(120);
    setWidget(placeholder);
}

void SimulationPanel::SetViewer(Viewer* viewer, Simulation* simulation)
{
    m_viewer = viewer;
    m_simulation = simulation;
}

void SimulationPanel::RefreshPanel() {}

void SimulationPanel::RebuildTaskTree() { ++m_rebuilds; }
