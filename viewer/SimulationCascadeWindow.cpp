#include "SimulationCascadeWindow.h"

#include <QLabel>
#include <QVBoxLayout>

SimulationCascadeWindow::SimulationCascadeWindow(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("OrvSim-3D: Simulation Cascade"));
    QVBoxLayout* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("Choose a scene, a scenario and the virtual user models to run."), this));
    resize(600, 400);
}
