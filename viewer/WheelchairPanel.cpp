/*
 * Builds and runs the wheelchair dock. Spin boxes write the start position to the model and the
 * goal to its planner, buttons rebuild the collision graph or recompute the path, and check boxes
 * toggle the planner's drawings. Computing with dynamics runs Solve on a std::thread while a 500
 * ms timer advances the progress bar and polls the atomic m_planning flag; once it drops, the GUI
 * thread joins the worker, reports the result and, on success, plays the solution frame by frame
 * on a second timer. Refresh fills the boxes under m_updating so their signals do not write back.
 */
#include "WheelchairPanel.h"

#include "MainWindow.h"
#include "SimMath.h"
#include "Viewer.h"
#include "ViewerDialogs.h"
#include "WheelchairModel.h"
#include "WheelchairPlanner.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTableWidget>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <chrono>
#include <cmath>
#include <system_error>

namespace {

// Returns an unparented spin box set up in the order decimals, step, range, value, so the value is
// clamped to the range just set.
QDoubleSpinBox* spinBox(int decimals, double step, double lo, double hi, double value)
{
    QDoubleSpinBox* s = new QDoubleSpinBox;
    s->setDecimals(decimals);
    s->setSingleStep(step);
    s->setRange(lo, hi);
    s->setValue(value);
    return s;
}

}  // namespace

WheelchairPanel::WheelchairPanel(QWidget* parent) : ViewerDock(tr("Wheelchair"), parent)
{
    setObjectName("WheelchairPanel");
    // m_mainWindow is set only when the parent is a MainWindow; otherwise it stays null, dialogs
    // fall back to the default ones and the run toggle does nothing.
    m_mainWindow = qobject_cast<MainWindow*>(parent);
    QWidget* body = new QWidget;
    QVBoxLayout* column = new QVBoxLayout(body);

    QGroupBox* setup = new QGroupBox(tr("Start and Goal Configuration Setup"));
    QGridLayout* g = new QGridLayout(setup);
    g->addWidget(new QLabel(tr("Start Position (meters):")), 0, 0, 1, 3);
    g->addWidget(new QLabel(tr("Goal Center (meters):")), 2, 0, 1, 3);
    for (int i = 0; i < 3; ++i) {
        m_start[i] = spinBox(3, 0.2, -100.0, 100.0, 0.0);
        m_goal[i] = spinBox(3, 0.2, -100.0, 100.0, 0.0);
        g->addWidget(m_start[i], 1, i);
        g->addWidget(m_goal[i], 3, i);
        // Any of the three start boxes moves the model; any goal box or the tolerance rewrites the
        // whole goal.
        connect(m_start[i], QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
                &WheelchairPanel::slot_onChangeStartConfiguration);
        connect(m_goal[i], QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
                &WheelchairPanel::slot_onChangeGoalConfiguration);
    }
    g->addWidget(new QLabel(tr("Goal Tolerance Radius (meters):")), 4, 0, 1, 2);
    m_tolerance = spinBox(3, 0.05, -0.2, 10.0, 0.5);
    g->addWidget(m_tolerance, 4, 2);
    connect(m_tolerance, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            &WheelchairPanel::slot_onChangeGoalConfiguration);
    column->addWidget(setup);

    QGroupBox* planning = new QGroupBox(tr("Motion Planning"));
    QGridLayout* m = new QGridLayout(planning);
    m->addWidget(new QLabel(tr("Floor Graph Density:")), 0, 0);
    // Density is a whole count from 1 to 20 shown with one decimal; it is rounded to int when the
    // graph is built.
    m_density = spinBox(1, 1.0, 1.0, 20.0, 1.0);
    m->addWidget(m_density, 0, 1);
    m_updateGraph = new QPushButton(tr("Update Graph"));
    m->addWidget(m_updateGraph, 0, 2);
    connect(m_updateGraph, &QPushButton::clicked, this, &WheelchairPanel::slot_onClickedUpdateCollisionGraph);
    m->addWidget(new QLabel(tr("Computation Time Limit (seconds):")), 1, 0, 1, 2);
    // The time limit, 60 s by default, is both the planner's budget and the progress bar's
    // countdown.
    m_timeLimit = spinBox(0, 1.0, 1.0, 1000.0, 60.0);
    m->addWidget(m_timeLimit, 1, 2);
    m->addWidget(new QLabel(tr("Max allowed path deviation (meters):")), 2, 0, 1, 2);
    m_pathDeviation = spinBox(3, 0.1, 0.0, 10.0, 0.0);
    m->addWidget(m_pathDeviation, 2, 2);
    QLabel* dirLabel = new QLabel(tr("Max allowed deviation from path direction (degrees):"));
    dirLabel->setWordWrap(true);
    m->addWidget(dirLabel, 3, 0, 1, 2);
    m_directionDeviation = spinBox(0, 1.0, 0.0, 180.0, 0.0);
    m->addWidget(m_directionDeviation, 3, 2);
    m_showGraph = new QCheckBox(tr("Show Wheelchair Collision Graph"));
    m_showPath = new QCheckBox(tr("Show Estimated Path"));
    m_showOccupancy = new QCheckBox(tr("Show State-Space Occupancy"));
    m->addWidget(m_showGraph, 4, 0, 1, 3);
    m->addWidget(m_showPath, 5, 0, 1, 3);
    m->addWidget(m_showOccupancy, 6, 0, 1, 3);
    connect(m_showGraph, &QCheckBox::toggled, this, &WheelchairPanel::slot_onToggleShowGraph);
    connect(m_showPath, &QCheckBox::toggled, this, &WheelchairPanel::slot_onToggleShowPath);
    connect(m_showOccupancy, &QCheckBox::toggled, this, &WheelchairPanel::slot_onToggleShowSpaceOccupancy);
    m_computePath = new QPushButton(tr("Compute Only Path"));
    m_compute = new QPushButton(tr("Compute Path with Dynamics"));
    m->addWidget(m_computePath, 7, 0, 1, 3);
    m->addWidget(m_compute, 8, 0, 1, 3);
    connect(m_computePath, &QPushButton::clicked, this, &WheelchairPanel::slot_onClickedComputePath);
    connect(m_compute, &QPushButton::clicked, this, &WheelchairPanel::slot_onClickedCompute);
    m_progress = new QProgressBar;
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    m->addWidget(m_progress, 9, 0, 1, 3);
    column->addWidget(planning);

    m_solutionGroup = new QGroupBox(tr("Planning Solution"));
    QHBoxLayout* play = new QHBoxLayout(m_solutionGroup);
    play->addWidget(new QLabel(tr("Playback controls:")));
    m_play = new QPushButton(tr("Play"));
    m_stop = new QPushButton(tr("Stop"));
    play->addWidget(m_play);
    play->addWidget(m_stop);
    connect(m_play, &QPushButton::clicked, this, &WheelchairPanel::slot_onClickedSolutionPlay);
    connect(m_stop, &QPushButton::clicked, this, &WheelchairPanel::slot_onClickedSolutionStop);
    m_solutionGroup->setEnabled(false);
    column->addWidget(m_solutionGroup);

    QGroupBox* info = new QGroupBox(tr("General Information"));
    QVBoxLayout* infoLayout = new QVBoxLayout(info);
    // Five fixed rows (x, y, z volume bounds, then the two control bounds) by Min and Max; the
    // items are made once here so Refresh can set their texts directly.
    m_table = new QTableWidget(5, 2);
    m_table->setHorizontalHeaderLabels({tr("Min"), tr("Max")});
    m_table->setVerticalHeaderLabels({tr("State space 'x' (meters)"), tr("State space 'y' (meters)"),
                                      tr("State space 'z' (meters)"), tr("Control space 'left arm' (N)"),
                                      tr("Control space 'right arm' (N)")});
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setColumnWidth(0, 60);
    m_table->setColumnWidth(1, 60);
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 2; ++c) m_table->setItem(r, c, new QTableWidgetItem);
    infoLayout->addWidget(m_table);
    column->addWidget(info);
    column->addStretch(1);

    QScrollArea* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setWidget(body);
    setWidget(scroll);

    m_progressTimer = new QTimer(this);
    m_solutionTimer = new QTimer(this);
    connect(m_progressTimer, &QTimer::timeout, this, &WheelchairPanel::slot_onProgressTimerTimeout);
    connect(m_solutionTimer, &QTimer::timeout, this, &WheelchairPanel::slot_onSolutionTimerTimeout);
    // The contents start disabled and filled with defaults until Attach gives a wheelchair.
    widget()->setEnabled(false);
    Refresh();
}

WheelchairPanel::~WheelchairPanel()
{
    // The worker holds the planner until Solve returns (at most its time limit).
    if (m_worker.joinable()) m_worker.join();
}

// Dialogs set by SetDialogs win; otherwise the main window's are used, or the default ones when
// there is no main window.
ViewerDialogs* WheelchairPanel::dialogs() const
{
    if (m_dialogs) return m_dialogs;
    return m_mainWindow ? m_mainWindow->GetDialogs() : QtViewerDialogs::Default();
}

// Blocks or allows the viewer's run; does nothing without a main window or viewer.
void WheelchairPanel::setRunEnabled(bool on)
{
    if (m_mainWindow && m_mainWindow->GetViewer()) m_mainWindow->GetViewer()->SetRunEnabled(on);
}

int WheelchairPanel::GetProgress() const { return m_progress->value(); }

void WheelchairPanel::Attach(WheelchairModel* wheelchair)
{
    if (wheelchair) {
        widget()->setEnabled(true);
        m_wheelchair = wheelchair;
        // The absolute pose at attach time is what the reset button restores.
        m_startPos = wheelchair->GetPosAbs();
        m_startRot = wheelchair->GetQuatAbs();
        Refresh();
        m_showPath->setChecked(false);
        m_showGraph->setChecked(false);
        // A box already unchecked sends no signal; the planner starts hidden too.
        slot_onToggleShowPath(false);
        slot_onToggleShowGraph(false);
    } else {
        // With null, the fields go to defaults and the panel is disabled; no planner visibility is
        // touched because there is no planner.
        widget()->setEnabled(false);
        m_wheelchair = nullptr;
        Refresh();
    }
}

void WheelchairPanel::Refresh()
{
    // m_updating makes the start and goal slots return early while the boxes are set from the
    // model, so filling them cannot move the wheelchair or rewrite the goal.
    m_updating = true;
    if (m_wheelchair) {
        WheelchairPlanner* planner = m_wheelchair->GetPlanner();
        const double values[5][2] = {
            {m_wheelchair->GetVolumeBoundMin(0), m_wheelchair->GetVolumeBoundMax(0)},
            {m_wheelchair->GetVolumeBoundMin(1), m_wheelchair->GetVolumeBoundMax(1)},
            {m_wheelchair->GetVolumeBoundMin(2), m_wheelchair->GetVolumeBoundMax(2)},
            {m_wheelchair->GetControlBoundMin(0), m_wheelchair->GetControlBoundMax(0)},
            {m_wheelchair->GetControlBoundMin(1), m_wheelchair->GetControlBoundMax(1)}};
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 2; ++c) m_table->item(r, c)->setText(QString::number(values[r][c], 'g', 6));
        m_table->resizeRowsToContents();
        osg::Vec3d pos = m_wheelchair->GetPosAbs();
        osg::Quat rot = m_wheelchair->GetQuatAbs();
        // The start fields show the pose after ConvertTransformBaseToValid, the same conversion
        // the start slot applies before SetTransform.
        m_wheelchair->ConvertTransformBaseToValid(pos, rot, false);
        for (int i = 0; i < 3; ++i) m_start[i]->setValue(pos[i]);
        m_density->setValue(planner->GetCollisionGraphDensity());
        m_goal[0]->setValue(planner->GetGoal().GetX());
        m_goal[1]->setValue(planner->GetGoal().GetY());
        m_goal[2]->setValue(planner->GetGoal().GetZ());
        m_tolerance->setValue(planner->GetGoal().GetToleranceRadius());
        m_pathDeviation->setValue(planner->GetMaxPathDeviation());
        m_directionDeviation->setValue(planner->GetMaxDirectionDeviation() * 180.0 / M_PI);
    } else {
        // Without a wheelchair only start and density are reset; goal, tolerance and limits keep
        // their last values.
        for (int i = 0; i < 3; ++i) m_start[i]->setValue(0.0);
        m_density->setValue(1.0);
    }
    m_updating = false;
}

void WheelchairPanel::slot_onChangeStartConfiguration()
{
    if (m_updating || !m_wheelchair) return;
    // Only position comes from the fields; the rotation is built from SetZeroQuatWXYZ, not taken
    // from the model's current one.
    osg::Vec3d pos(m_start[0]->value(), m_start[1]->value(), m_start[2]->value());
    double wxyz[4];
    SimMath::SetZeroQuatWXYZ(wxyz);
    // The buffer is ordered w, x, y, z while osg::Quat takes x, y, z, w, hence the reordered
    // indices.
    osg::Quat rot(wxyz[1], wxyz[2], wxyz[3], wxyz[0]);
    m_wheelchair->ConvertTransformBaseToValid(pos, rot, false);
    m_wheelchair->SetTransform(pos, rot);
}

// Restores the pose remembered by Attach; Refresh then shows it without the guarded slots writing
// it back.
void WheelchairPanel::slot_onClickedButtonReset()
{
    if (!m_wheelchair) return;
    osg::Vec3d pos = m_startPos;
    osg::Quat rot = m_startRot;
    m_wheelchair->ConvertTransformBaseToValid(pos, rot, false);
    m_wheelchair->SetTransform(pos, rot);
    Refresh();
}

void WheelchairPanel::slot_onChangeGoalConfiguration()
{
    if (m_updating || !m_wheelchair) return;
    WheelchairGoal& goal = m_wheelchair->GetPlanner()->GetGoal();
    goal.SetPos(m_goal[0]->value(), m_goal[1]->value(), m_goal[2]->value());
    goal.SetToleranceRadius(m_tolerance->value());
}

// Rebuilds the graph at the rounded density (2.6 gives 3), then recomputes the path on it.
void WheelchairPanel::slot_onClickedUpdateCollisionGraph()
{
    if (!m_wheelchair) return;
    WheelchairPlanner* planner = m_wheelchair->GetPlanner();
    planner->CreateCollisionGraph(static_cast<int>(std::lround(m_density->value())));
    planner->UpdatePath();
}

// The graph's path is shown only while both the graph and path boxes are on; the path toggle
// applies the same rule.
void WheelchairPanel::slot_onToggleShowGraph(bool on)
{
    if (!m_wheelchair) return;
    m_wheelchair->GetPlanner()->SetVisibleCollisionGraph(on);
    m_wheelchair->GetPlanner()->SetVisibleGraphPath(on && m_showPath->isChecked());
}

// Checking the path box shows the new path through the toggled slot only if it was unchecked; the
// path is recomputed either way.
void WheelchairPanel::slot_onClickedComputePath()
{
    if (!m_wheelchair) return;
    m_wheelchair->GetPlanner()->UpdatePath();
    m_showPath->setChecked(true);
}

void WheelchairPanel::slot_onToggleShowPath(bool on)
{
    if (!m_wheelchair) return;
    m_wheelchair->GetPlanner()->SetVisiblePath(on);
    m_wheelchair->GetPlanner()->SetVisibleGraphPath(on && m_showGraph->isChecked());
}

void WheelchairPanel::slot_onToggleShowSpaceOccupancy(bool on)
{
    if (!m_wheelchair) return;
    m_wheelchair->GetPlanner()->SetVisibleSpaceOccupancy(on);
}

// Ignored without a wheelchair or while a plan runs. The run is blocked, the widgets disabled and
// the planner prepared before the worker starts, and the flag is raised first so IsPlanning and a
// second click see a plan under way at once.
void WheelchairPanel::slot_onClickedCompute()
{
    if (!m_wheelchair || m_planning.load()) return;
    WheelchairPlanner* planner = m_wheelchair->GetPlanner();
    setRunEnabled(false);
    // Both counters start at the limit; each 500 ms tick lowers m_remaining by 0.5.
    m_remaining = m_total = m_timeLimit->value();
    m_progress->setValue(0);
    planner->SetMaxPathDeviation(m_pathDeviation->value());
    planner->SetMaxDirectionDeviation(SimMath::ToRad(m_directionDeviation->value()));
    m_showPath->setChecked(true);
    m_showOccupancy->setChecked(true);
    widget()->setEnabled(false);
    planner->PrepareForSolving(m_timeLimit->value());
    m_planning.store(true);
    const bool started = startPlannerThread();
    QThread::msleep(10);
    if (started) {
        m_progressTimer->start(500);
    } else {
        m_planning.store(false);
        planner->CancelPreparation();
        dialogs()->warning(this, tr("Motion Planning Warning!"),
                           tr("Could not start plannig thread. There is not enough memory.\nPlease restart the application."));
    }
}

bool WheelchairPanel::startPlannerThread()
{
    // A previous worker is joined first because assigning to a joinable std::thread terminates the
    // program.
    if (m_worker.joinable()) m_worker.join();
    try {
        // The limit is read here, on the GUI thread: the worker touches no widget.
        // The planner is taken now: the panel may be given another wheelchair
        // meanwhile, and a removed one stays alive until its planner returns.
        m_worker = std::thread(&WheelchairPanel::workerMain, this, m_wheelchair->GetPlanner(), m_timeLimit->value());
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

// Runs on the worker thread: waits 200 ms, then blocks in Solve; lowering m_planning is the only
// signal back to the GUI thread, which polls it.
void WheelchairPanel::workerMain(WheelchairPlanner* planner, double timeLimit)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    m_planning.store(true);
    planner->Solve(timeLimit);
    m_planning.store(false);
}

// Progress is elapsed over total: with 60 s and 45 s remaining, (60-45)*100/60 = 25; once the
// countdown reaches zero it holds at 99 until the worker ends. The flag is checked after the
// update, so the finish slot's 100 replaces it.
void WheelchairPanel::slot_onProgressTimerTimeout()
{
    m_remaining -= 0.5;
    const int progress = m_remaining <= 0.0 ? 99 : static_cast<int>((m_total - m_remaining) * 100.0 / m_total);
    m_progress->setValue(progress);
    if (!m_planning.load()) slot_onFinishedPlannerThread();
}

// Advances one playback frame per tick while the planner reports playing; the timer stops itself
// once playback ends or the wheelchair is gone.
void WheelchairPanel::slot_onSolutionTimerTimeout()
{
    if (m_wheelchair && m_wheelchair->GetPlanner()->IsPlayingSolution())
        m_wheelchair->GetPlanner()->PlaySolutionNextFrame();
    else
        m_solutionTimer->stop();
}

// Reached from the progress timer once the flag is down, so the join returns when workerMain
// exits. Widgets and run are re-enabled on every path, even when the wheelchair was detached
// meanwhile.
void WheelchairPanel::slot_onFinishedPlannerThread()
{
    m_progressTimer->stop();
    if (m_worker.joinable()) m_worker.join();
    m_progress->setValue(100);
    widget()->setEnabled(true);
    if (!m_wheelchair) {
        setRunEnabled(true);
        return;
    }
    WheelchairPlanner* planner = m_wheelchair->GetPlanner();
    planner->CancelPreparation();   // nothing left pending once the worker is done
    planner->UpdateDrawings();
    // Only eStatusSolved enables and starts playback; any other status disables it and shows the
    // planner's status text as details. Both paths then reset the status to 0.
    if (planner->GetStatus() == WheelchairPlanner::eStatusSolved) {
        m_solutionGroup->setEnabled(true);
        dialogs()->information(this, tr("Wheelchair Planner"), tr("Motion Planning Finished!"));
        planner->SetStatus(0);
        planner->PlaySolutionStart();
        m_solutionTimer->start(1);
    } else {
        m_solutionGroup->setEnabled(false);
        dialogs()->warningWithDetails(this, tr("Wheelchair Planner"), tr("The wheelchair planner could not find a solution."),
                                      QString::fromStdString(planner->ConvertStatusToString(planner->GetStatus())));
        planner->SetStatus(0);
    }
    setRunEnabled(true);
}

// Play restarts the solution from its start on the 1 ms timer; Stop halts the planner's playback
// and the timer.
void WheelchairPanel::slot_onClickedSolutionPlay()
{
    if (!m_wheelchair) return;
    m_wheelchair->GetPlanner()->PlaySolutionStart();
    m_solutionTimer->start(1);
}

void WheelchairPanel::slot_onClickedSolutionStop()
{
    if (m_wheelchair) m_wheelchair->GetPlanner()->PlaySolutionStop();
    m_solutionTimer->stop();
}
