/*
 * Dock panel for setting the gait's start and goal positions and running path planning, step
 * computation and gait simulation on the attached Simulation. Until Attach is given a simulation
 * with a gait-type scenario, a human model and a scene model, the panel stays disabled and the
 * gait and simulation pointers stay null, so the slots do nothing except the path button's
 * warning. The start boxes move the human model, the goal boxes set the gait module's target, and
 * the buttons call the gait module and report results through ViewerDialogs.
 */
#include "GaitPanel.h"

#include "MainWindow.h"
#include "ViewerDialogs.h"

#include "GaitModule.h"
#include "HumanModel.h"
#include "SceneModel.h"
#include "Simulation.h"
#include "TaskManager.h"

#include <QAction>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <memory>
#include <sstream>
#include <vector>

GaitPanel::GaitPanel(MainWindow* mainWindow, QWidget* parent) : ViewerDock(tr("Gait"), parent), m_mainWindow(mainWindow)
{
    setObjectName("GaitPanel");
    QWidget* body = new QWidget;
    QVBoxLayout* column = new QVBoxLayout(body);

    QGroupBox* setup = new QGroupBox(tr("Gait Start and Goal Setup"));
    QGridLayout* g = new QGridLayout(setup);
    g->addWidget(new QLabel(tr("Start Position:")), 0, 0, 1, 3);
    g->addWidget(new QLabel(tr("Goal Position:")), 2, 0, 1, 3);
    for (int i = 0; i < 3; ++i) {
        // Start and goal boxes share their settings: three decimals, steps of 0.1 and a range of
        // -100 to 100 until Attach narrows it to the floor.
        for (QDoubleSpinBox** box : {&m_start[i], &m_goal[i]}) {
            *box = new QDoubleSpinBox;
            (*box)->setDecimals(3);
            (*box)->setSingleStep(0.1);
            (*box)->setRange(-100.0, 100.0);
        }
        g->addWidget(m_start[i], 1, i);
        g->addWidget(m_goal[i], 3, i);
        // Any of the three boxes changing sends all three current values.
        connect(m_start[i], QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
                &GaitPanel::slot_onChangeStartPosition);
        connect(m_goal[i], QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
                &GaitPanel::slot_onChangeGoalPosition);
    }
    column->addWidget(setup);

    QGroupBox* planning = new QGroupBox(tr("Gait Planning"));
    QVBoxLayout* p = new QVBoxLayout(planning);
    m_showGraph = new QCheckBox(tr("Show Floor Collision Graph"));
    m_showPath = new QCheckBox(tr("Show Path"));
    m_computePath = new QPushButton(tr("Compute Path"));
    m_computeSteps = new QPushButton(tr("Compute Steps"));
    m_simulate = new QPushButton(tr("Simulate Gait"));
    for (QWidget* w : std::vector<QWidget*>{m_showGraph, m_showPath, m_computePath, m_computeSteps, m_simulate})
        p->addWidget(w);
    column->addWidget(planning);
    column->addStretch(1);
    connect(m_showGraph, &QCheckBox::toggled, this, &GaitPanel::slot_onToggleShowGraph);
    connect(m_showPath, &QCheckBox::toggled, this, &GaitPanel::slot_onToggleShowPath);
    connect(m_computePath, &QPushButton::clicked, this, &GaitPanel::slot_onPressComputePath);
    connect(m_computeSteps, &QPushButton::clicked, this, &GaitPanel::slot_onPressComputeSteps);
    connect(m_simulate, &QPushButton::clicked, this, &GaitPanel::slot_onPressSimulate);

    setWidget(body);
    // Disabled until Attach finds a simulation it can use.
    widget()->setEnabled(false);
}

ViewerDialogs* GaitPanel::dialogs() const
{
    // A ViewerDialogs given to the panel wins, then the main window's, then the shared default.
    if (m_dialogs) return m_dialogs;
    return m_mainWindow ? m_mainWindow->GetDialogs() : QtViewerDialogs::Default();
}

void GaitPanel::Attach(Simulation* simulation)
{
    if (!simulation || !simulation->ContainsGaitTypeScenario() || !simulation->GetHumanModel() ||
        !simulation->GetSceneModel()) {
        m_simulation = nullptr;
        m_gait = nullptr;
        widget()->setEnabled(false);
        return;
    }
    m_simulation = simulation;
    m_gait = simulation->GetHumanModel()->GetGaitModule();
    if (m_mainWindow) {
        // A successful Attach checks the main window's gait panel and gait graphics actions when
        // it has them.
        if (m_mainWindow->GetGaitPanelAction()) m_mainWindow->GetGaitPanelAction()->setChecked(true);
        if (m_mainWindow->GetGaitGraphicsAction()) m_mainWindow->GetGaitGraphicsAction()->setChecked(true);
    }
    widget()->setEnabled(true);
    // These boxes are not blocked, so a changed state reaches the gait module through the toggle
    // slots.
    m_showPath->setChecked(true);
    m_showGraph->setChecked(false);
    // The boxes' own signals stay blocked: neither a new range nor the values
    // written here may move the avatar or the target.
    std::vector<std::unique_ptr<QSignalBlocker>> blockers;
    // The blockers live in the vector so all six stay active until Attach returns.
    for (int i = 0; i < 3; ++i) {
        blockers.emplace_back(new QSignalBlocker(m_start[i]));
        blockers.emplace_back(new QSignalBlocker(m_goal[i]));
    }
    const osg::BoundingBox floor = simulation->GetSceneModel()->ComputeFloorAABB();
    // An invalid floor box leaves the ranges the boxes already had.
    if (floor.valid()) {
        for (int i = 0; i < 3; ++i) {
            m_start[i]->setRange(floor._min[i], floor._max[i]);
            m_goal[i]->setRange(floor._min[i], floor._max[i]);
        }
    }
    const osg::Vec3d here = simulation->GetHumanModel()->GetTranslation();
    const osg::Vec3d target = m_gait->GetTargetPos();
    for (int i = 0; i < 3; ++i) {
        // A spin box clamps a value outside its range to the nearest end.
        m_start[i]->setValue(here[i]);
        m_goal[i]->setValue(target[i]);
    }
}

void GaitPanel::slot_onChangeStartPosition()
{
    if (!m_simulation || !m_simulation->GetHumanModel()) return;
    HumanModel* human = m_simulation->GetHumanModel();
    osg::Vec3d pos(m_start[0]->value(), m_start[1]->value(), m_start[2]->value());
    osg::Quat rot;
    // The typed position passes through ConvertTransformToFloorValid before it becomes the
    // translation; the rotation it fills is not applied.
    human->ConvertTransformToFloorValid(m_simulation->GetSceneModel(), pos, rot, false);
    human->SetTranslation(pos);
}

void GaitPanel::slot_onChangeGoalPosition()
{
    if (m_gait) m_gait->SetTargetPos(m_goal[0]->value(), m_goal[1]->value(), m_goal[2]->value());
}

void GaitPanel::warnNoPath()
{
    dialogs()->warning(this, tr("Path Not Found"), tr("Could not found a valid path to the target!"));
}

void GaitPanel::slot_onPressComputePath()
{
    // A panel without a gait module warns as if no path had been found.
    if (m_gait && m_gait->ComputePath())
        dialogs()->information(this, tr("Path Found"), tr("Path found!"));
    else
        warnNoPath();
}

void GaitPanel::slot_onToggleShowGraph(bool on)
{
    if (m_gait) m_gait->SetVisibleGraph(on);
}

void GaitPanel::slot_onToggleShowPath(bool on)
{
    if (m_gait) m_gait->SetVisiblePath(on);
}

void GaitPanel::slot_onPressComputeSteps()
{
    if (!m_gait || !m_simulation) return;
    // The simulation is reset before the steps are computed, even when computing them then fails.
    m_simulation->Reset();
    if (!m_gait->ComputeSteps()) {
        warnNoPath();
        return;
    }
    std::ostringstream count;
    count << m_gait->GetStepCount();
    // The step count is formatted through a stream and shown in the message, e.g. "Path requires
    // 12 steps."
    dialogs()->information(this, tr("Path Found!"),
                           tr("Path requires ") + QString::fromStdString(count.str()) + tr(" steps."));
}

void GaitPanel::slot_onPressSimulate()
{
    if (!m_gait || !m_simulation) return;
    m_simulation->Reset();
    // Without a task manager the simulation is only reset.
    if (m_simulation->GetTaskManager()) m_simulation->GetTaskManager()->SetRunState(TaskManager::eRunning);
}
