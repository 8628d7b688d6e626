#pragma once

// Dock "Wheelchair": start and goal of the loaded wheelchair, its floor
// collision graph, the estimated path, the plan with dynamics on a worker
// thread, and playback of the plan.
#include "ViewerDock.h"

#include <osg/Quat>
#include <osg/Vec3d>

#include <atomic>
#include <thread>

class MainWindow;
class QCheckBox;
class QDoubleSpinBox;
class QGroupBox;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QTimer;
class ViewerDialogs;
class WheelchairModel;
class WheelchairPlanner;

class WheelchairPanel : public ViewerDock {
    Q_OBJECT
public:
    explicit WheelchairPanel(QWidget* parent = nullptr);
    ~WheelchairPanel() override;

    // The loaded wheelchair or null; the panel is usable only with one.
    void Attach(WheelchairModel* wheelchair);
    WheelchairModel* GetWheelchair() const { return m_wheelchair; }
    void Refresh();
    // Boxes go here; by default the main window's.
    void SetDialogs(ViewerDialogs* dialogs) { m_dialogs = dialogs; }

    bool IsPlanning() const { return m_planning.load(); }
    double GetRemainingTime() const { return m_remaining; }
    int GetProgress() const;
    QTimer* GetProgressTimer() const { return m_progressTimer; }
    QTimer* GetSolutionTimer() const { return m_solutionTimer; }

public slots:
    void slot_onChangeStartConfiguration();
    void slot_onClickedButtonReset();
    void slot_onChangeGoalConfiguration();
    void slot_onClickedUpdateCollisionGraph();
    void slot_onToggleShowGraph(bool on);
    void slot_onClickedComputePath();
    void slot_onToggleShowPath(bool on);
    void slot_onToggleShowSpaceOccupancy(bool on);
    void slot_onClickedCompute();
    void slot_onProgressTimerTimeout();
    void slot_onSolutionTimerTimeout();
    void slot_onFinishedPlannerThread();
    void slot_onClickedSolutionPlay();
    void slot_onClickedSolutionStop();

protected:
    // Starts the worker that runs the planner; false when it cannot start.
    // Tests replace it to drive the progress steps by hand.
    virtual bool startPlannerThread();
    void setPlanningFlag(bool on) { m_planning.store(on); }

private:
    void workerMain(WheelchairPlanner* planner, double timeLimit);
    ViewerDialogs* dialogs() const;
    void setRunEnabled(bool on);

    MainWindow* m_mainWindow = nullptr;
    ViewerDialogs* m_dialogs = nullptr;
    WheelchairModel* m_wheelchair = nullptr;
    bool m_updating = false;
    osg::Vec3d m_startPos;
    osg::Quat m_startRot;
    std::atomic<bool> m_planning{false};
    double m_remaining = 0.0, m_total = 0.0;
    std::thread m_worker;
    QTimer* m_progressTimer = nullptr;
    QTimer* m_solutionTimer = nullptr;

public:
    // The widgets, open to tests.
    QDoubleSpinBox* m_start[3] = {nullptr, nullptr, nullptr};
    QDoubleSpinBox* m_goal[3] = {nullptr, nullptr, nullptr};
    QDoubleSpinBox* m_tolerance = nullptr;
    QDoubleSpinBox* m_density = nullptr;
    QPushButton* m_updateGraph = nullptr;
    QDoubleSpinBox* m_timeLimit = nullptr;
    QDoubleSpinBox* m_pathDeviation = nullptr;
    QDoubleSpinBox* m_directionDeviation = nullptr;
    QCheckBox* m_showGraph = nullptr;
    QCheckBox* m_showPath = nullptr;
    QCheckBox* m_showOccupancy = nullptr;
    QPushButton* m_computePath = nullptr;
    QPushButton* m_compute = nullptr;
    QProgressBar* m_progress = nullptr;
    QGroupBox* m_solutionGroup = nullptr;
    QPushButton* m_play = nullptr;
    QPushButton* m_stop = nullptr;
    QTableWidget* m_table = nullptr;
};
