/*
 * Builds the Simulation dock and turns its controls into calls on the simulation. The level
 * buttons and the motion-planning box write kernel-wide settings. Run hands a hand-set IK posture
 * to the task manager and starts a fresh session report, and Reset rewinds the simulation.
 * SetViewer must supply the viewer and the simulation first: Run and Reset return early while
 * either is null, and the option slots while the simulation is null. RefreshPanel gates Run and
 * the options on the task manager's state, and RebuildTaskTree repopulates the tree and counts how
 * often it does so.
 */
#include "SimulationPanel.h"

#include "SimulationTaskTreeWidget.h"
#include "Viewer.h"

#include "BoneIKDemo.h"
#include "SimKernelObject.h"
#include "Simulation.h"
#include "TaskManager.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

SimulationPanel::SimulationPanel(QWidget* parent) : ViewerDock(tr("Simulation"), parent)
{
    setObjectName("SimulationPanel");
    QWidget* body = new QWidget(this);
    QVBoxLayout* layout = new QVBoxLayout(body);

    m_options = new QGroupBox(tr("Simulation Options"), body);
    QGridLayout* grid = new QGridLayout(m_options);
    grid->addWidget(new QLabel(tr("Simulation Type:"), m_options), 0, 0, Qt::AlignTop);
    // The group is parented to the panel, not the options box; the button ids 0 to 2 reach
    // slot_onClickRadioLevel unchanged as the level.
    m_levels = new QButtonGroup(this);
    const char* const names[3] = {"level 0: Compare", "level 1: Kinematic", "level 2: Dynamic"};
    QVBoxLayout* radios = new QVBoxLayout;
    for (int id = 0; id < 3; ++id) {
        QRadioButton* radio = new QRadioButton(tr(names[id]), m_options);
        m_levels->addButton(radio, id);
        radios->addWidget(radio);
    }
    // Checking a button in code emits no idClicked, so the kernel level is not written until the
    // user clicks one.
    m_levels->button(1)->setChecked(true);
    grid->addLayout(radios, 0, 1);
    grid->addWidget(new QLabel(tr("Collision Avoidance:"), m_options), 1, 0);
    m_motionPlanning = new QCheckBox(tr("Enable motion planning"), m_options);
    // No toggled signal results here, and the connection is only made below, so the collision
    // parameter keeps whatever value the kernel holds.
    m_motionPlanning->setChecked(false);
    grid->addWidget(m_motionPlanning, 1, 1);
    // Labels and their choices side by side; spare width goes to the right.
    grid->setColumnStretch(2, 1);
    grid->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(m_options);

    QGroupBox* tasksBox = new QGroupBox(tr("Simulation Tasks"), body);
    QVBoxLayout* tasksLayout = new QVBoxLayout(tasksBox);
    m_tree = new SimulationTaskTreeWidget(tasksBox);
    tasksLayout->addWidget(m_tree);
    // Stretch factor 1 gives the task tree all spare height.
    layout->addWidget(tasksBox, 1);

    QHBoxLayout* buttons = new QHBoxLayout;
    m_run = new QPushButton(tr("Run Simulation"), body);
    m_run->setMinimumSize(120, 30);
    m_reset = new QPushButton(tr("Reset Simulation"), body);
    buttons->addWidget(m_run);
    buttons->addWidget(m_reset);
    layout->addLayout(buttons);
    setWidget(body);

    connect(m_run, &QPushButton::clicked, this, &SimulationPanel::slot_onPressRun);
    connect(m_reset, &QPushButton::clicked, this, &SimulationPanel::slot_onPressReset);
    connect(m_levels, &QButtonGroup::idClicked, this,
            &SimulationPanel::slot_onClickRadioLevel);
    connect(m_motionPlanning, &QCheckBox::toggled, this, &SimulationPanel::slot_onToggleMotionPlanning);
}

void SimulationPanel::SetViewer(Viewer* viewer, Simulation* simulation)
{
    m_viewer = viewer;
    m_simulation = simulation;
}

void SimulationPanel::slot_onPressRun()
{
    // The viewer is needed for the IK demo and the session report, the simulation for its task
    // manager.
    if (!m_simulation || !m_viewer) return;
    BoneIKDemo* demo = m_viewer->GetIKDemo();
    TaskManager* tasks = m_simulation->GetTaskManager();
    if (demo && demo->IsActive()) {
        // The posture set by hand becomes where the run starts.
        if (tasks) tasks->SetInitialConfiguration(demo->GetCurrentIkConfiguration());
        // Turned off once its posture is copied; later runs skip this branch while it stays
        // inactive, so the task manager keeps the initial configuration it already has.
        demo->Activate(false);
    }
    // The previous report is dropped before a new one starts, so each run records its own report.
    m_viewer->ForgetSessionReport();
    m_viewer->StartSessionReport();
    // Without a task manager the report still restarts, but nothing is set running.
    if (tasks) tasks->SetRunState(TaskManager::eRunning);
}

void SimulationPanel::slot_onPressReset()
{
    if (!m_simulation || !m_viewer) return;
    m_simulation->Reset();
    m_viewer->ForgetSessionReport();
    // Refreshed at once, so the buttons and task states match the reset simulation without waiting
    // for the frame loop.
    RefreshPanel();
}

void SimulationPanel::slot_onClickRadioLevel(int level)
{
    // The button id is the level; the value is static on SimKernelObject, so it is shared by every
    // user of the kernel, and it is written only while a simulation is attached.
    if (m_simulation) SimKernelObject::SetSimulationLevel(level);
}

void SimulationPanel::slot_onToggleMotionPlanning(bool on)
{
    // Stored in the kernel's shared parameter array as 1.0 when checked and 0.0 when not.
    if (m_simulation) SimKernelObject::m_params[SimKernelObject::eParamCollisionAvoidance] = on ? 1.0 : 0.0;
}

void SimulationPanel::RefreshPanel()
{
    const TaskManager* tasks = m_simulation ? m_simulation->GetTaskManager() : nullptr;
    // With no simulation or task manager nothing is touched, so the buttons keep their last
    // enabled state.
    if (!tasks) return;
    // Example: idle with three tasks enables Run and the options; running, or idle with no tasks,
    // disables both, so the level and motion planning cannot change during a run.
    const bool idle = tasks->GetRunState() == TaskManager::eIdle && tasks->GetNumTasks() > 0;
    m_run->setEnabled(idle);
    m_options->setEnabled(idle);
    // Task states are refreshed whatever the run state.
    m_tree->RefreshStates(tasks);
}

void SimulationPanel::RebuildTaskTree()
{
    // Counted even when no simulation is attached; the tree is then rebuilt from null.
    ++m_rebuilds;
    m_tree->Rebuild(m_simulation ? m_simulation->GetTaskManager() : nullptr);
}
