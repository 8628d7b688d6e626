#include "GaitPanel.h"

#include "MainWindow.h"

#include "HumanModel.h"
#include "Simulation.h"

#include <QAction>
#include <QLabel>

GaitPanel::GaitPanel(MainWindow* mainWindow, QWidget* parent) : ViewerDock(tr("Gait"), parent), m_mainWindow(mainWindow)
{
    setObjectName("GaitPanel");
    QLabel* placeholder = new QLabel(tr("The scenario has no walking task."), this);
    placeholder->setAlignment(Qt::AlignCenter);
    setWidget(placeholder);
    widget()->setEnabled(false);
}

void GaitPanel::Attach(Simulation* simulation)
{
    if (simulation && simulation->ContainsGaitTypeScenario() && simulation->GetHumanModel() &&
        simulation->GetSceneModel()) {
        m_simulation = simulation;
        m_gait = simulation->GetHumanModel()->GetGaitModule();
        if (m_mainWindow) {
            if (m_mainWindow->GetGaitPanelAction()) m_mainWindow->GetGaitPanelAction()->setChecked(true);
            if (m_mainWindow->GetGaitGraphicsAction()) m_mainWindow->GetGaitGraphicsAction()->setChecked(true);
        }
        widget()->setEnabled(true);
    } else {
        m_simulation = nullptr;
        m_gait = nullptr;
        widget()->setEnabled(false);
    }
}
