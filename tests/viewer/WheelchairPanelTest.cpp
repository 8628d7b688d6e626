// The wheelchair panel: progress steps, the thread-start failure, the
// visibility rules of graph and path, refreshes that must not reach the core,
// and one real planning run through the worker thread.
#include "WheelchairPanel.h"

#include "Simulation.h"
#include "ViewerTestSupport.h"
#include "WheelchairModel.h"
#include "WheelchairPlanner.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// A panel whose worker never runs: the test plays the worker's part.
class HandDrivenPanel : public WheelchairPanel {
public:
    // Chooses what startPlannerThread reports; false drives the panel's failure branch without any
    // real thread.
    bool startSucceeds = true;
    // Clears the planning flag as a finished worker would. Until then, timer ticks keep the run
    // open.
    void finishWorker() { setPlanningFlag(false); }

protected:
    // Starts nothing, so IsPlanning stays true until finishWorker, and the planner never produces
    // a solution.
    bool startPlannerThread() override { return startSucceeds; }
};

std::unique_ptr<Simulation> door90()
{
    std::unique_ptr<Simulation> sim(new Simulation);
    // EXPECT rather than ASSERT, because gtest's ASSERT macros only work in functions returning
    // void.
    EXPECT_TRUE(sim->LoadConfigurationFile3D(std::string(SUITE_SOURCE_DIR) +
                                             "/Data/OrvSim-3D Configurations/KitchenWheelchairDoor90.OS3Dconfig"));
    return sim;
}

}  // namespace

TEST(WheelchairPanel, OneSecondLimitShowsFiftyThenNinetyNineAndHundredOnlyWhenFinished)
{
    auto sim = door90();
    RecordingDialogs dialogs;
    HandDrivenPanel panel;
    panel.SetDialogs(&dialogs);
    panel.Attach(sim->GetWheelchairModel());
    // One second with a 500 ms timer: each tick takes 0.5 s off, giving 0.5 s left and 50 %, then
    // 0.0 s left, where the panel holds at 99 while the flag is still set.
    panel.m_timeLimit->setValue(1);
    panel.m_compute->click();
    EXPECT_TRUE(panel.IsPlanning());
    EXPECT_FALSE(panel.widget()->isEnabled());
    EXPECT_TRUE(panel.GetProgressTimer()->isActive());
    EXPECT_EQ(panel.GetProgressTimer()->interval(), 500);
    EXPECT_TRUE(panel.m_showPath->isChecked());
    EXPECT_TRUE(panel.m_showOccupancy->isChecked());

    struct Tick { double remaining; int progress; };
    // Even past the limit (-0.5 s) progress stays at 99, and no dialog appears while the worker is
    // still flagged.
    const Tick ticks[] = {{0.5, 50}, {0.0, 99}, {-0.5, 99}};
    for (const Tick& t : ticks) {
        panel.slot_onProgressTimerTimeout();
        EXPECT_DOUBLE_EQ(panel.GetRemainingTime(), t.remaining);
        EXPECT_EQ(panel.GetProgress(), t.progress);
    }
    EXPECT_TRUE(dialogs.log.isEmpty());
    panel.finishWorker();
    // The first tick after the flag clears gives 100, stops the timer and re-enables the widget.
    // Since nothing was planned, it warns, disables the solution group and leaves the planner
    // status at 0.
    panel.slot_onProgressTimerTimeout();
    EXPECT_EQ(panel.GetProgress(), 100);
    EXPECT_FALSE(panel.GetProgressTimer()->isActive());
    EXPECT_TRUE(panel.widget()->isEnabled());
    EXPECT_FALSE(panel.m_solutionGroup->isEnabled());
    ASSERT_EQ(dialogs.log.size(), 1);
    EXPECT_TRUE(dialogs.log[0].startsWith("warning|Wheelchair Planner|The wheelchair planner could not find a solution."))
        << dialogs.log[0].toStdString();
    EXPECT_EQ(sim->GetWheelchairModel()->GetPlanner()->GetStatus(), 0);
}

TEST(WheelchairPanel, ThreadThatCannotStartWarnsAndStaysPaused)
{
    auto sim = door90();
    RecordingDialogs dialogs;
    HandDrivenPanel panel;
    panel.startSucceeds = false;
    panel.SetDialogs(&dialogs);
    panel.Attach(sim->GetWheelchairModel());
    panel.m_compute->click();
    EXPECT_FALSE(panel.IsPlanning());
    EXPECT_FALSE(panel.GetProgressTimer()->isActive());
    // After the failed start the panel neither plans nor runs its timer, and its widget stays
    // disabled.
    EXPECT_FALSE(panel.widget()->isEnabled());
    ASSERT_EQ(dialogs.log.size(), 1);
    // The warning text is compared whole, so a change in the panel's wording must be repeated
    // here.
    EXPECT_EQ(dialogs.log[0], "warning|Motion Planning Warning!|Could not start plannig thread. There is not enough "
                              "memory.\nPlease restart the application.");
}

TEST(WheelchairPanel, WithoutAWheelchairNothingHappens)
{
    RecordingDialogs dialogs;
    HandDrivenPanel panel;
    panel.SetDialogs(&dialogs);
    panel.Attach(nullptr);
    // Without a chair, the path button does not check the path box, and compute does nothing;
    // density keeps its starting 1.0.
    panel.m_computePath->click();
    EXPECT_FALSE(panel.m_showPath->isChecked());
    panel.slot_onClickedCompute();
    EXPECT_FALSE(panel.IsPlanning());
    EXPECT_FALSE(panel.GetProgressTimer()->isActive());
    EXPECT_TRUE(dialogs.log.isEmpty());
    EXPECT_FALSE(panel.widget()->isEnabled());
    EXPECT_EQ(panel.m_density->value(), 1.0);
}

TEST(WheelchairPanel, GraphPathShowsOnlyWithGraphAndPathBoth)
{
    auto sim = door90();
    HandDrivenPanel panel;
    panel.Attach(sim->GetWheelchairModel());
    WheelchairPlanner* p = sim->GetWheelchairModel()->GetPlanner();
    // Each step sets one box, then names the three visibilities the planner must report
    // afterwards.
    struct Step { const char* name; QCheckBox* box; bool on; bool graph, graphPath, path; };
    const Step steps[] = {
        {"graph on, path off", panel.m_showGraph, true, true, false, false},
        {"path on too", panel.m_showPath, true, true, true, true},
        {"graph off", panel.m_showGraph, false, false, false, true},
        {"graph on again", panel.m_showGraph, true, true, true, true},
        {"path off", panel.m_showPath, false, true, false, false},
    };
    // The steps build on each other: the graph path shows only with both boxes checked, while the
    // path follows the path box alone. For example, "graph off" keeps the path but hides the graph
    // path.
    for (const Step& s : steps) {
        s.box->setChecked(s.on);
        EXPECT_EQ(p->IsVisibleCollisionGraph(), s.graph) << s.name;
        EXPECT_EQ(p->IsVisibleGraphPath(), s.graphPath) << s.name;
        EXPECT_EQ(p->IsVisiblePath(), s.path) << s.name;
    }
}

TEST(WheelchairPanel, RefreshShowsTheCoreAndWritesNothingBack)
{
    auto sim = door90();
    WheelchairModel* chair = sim->GetWheelchairModel();
    WheelchairPlanner* p = chair->GetPlanner();
    // Set before Attach so that the refresh reads it: π/4 rad appears as 45.0 degrees in the box.
    p->SetMaxDirectionDeviation(M_PI / 4);
    HandDrivenPanel panel;
    panel.Attach(chair);
    // The refresh set the start boxes; had the start slot run, it would have
    // turned the chair to heading 0 (identity rotation).
    EXPECT_NEAR(chair->GetHeading(), -M_PI / 2, 1e-12);
    EXPECT_DOUBLE_EQ(panel.m_start[0]->value(), -2.3);
    EXPECT_DOUBLE_EQ(panel.m_goal[1]->value(), 1.8);
    EXPECT_DOUBLE_EQ(panel.m_tolerance->value(), 0.3);
    EXPECT_DOUBLE_EQ(panel.m_directionDeviation->value(), 45.0);
    // The five table rows as the refresh writes them, row by row, in two columns.
    const char* table[5][2] = {{"-3", "3"}, {"-1", "3"}, {"0", "0"}, {"-60", "60"}, {"-60", "60"}};
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 2; ++c) EXPECT_EQ(panel.m_table->item(r, c)->text().toStdString(), table[r][c]) << r << c;
    EXPECT_EQ(panel.m_table->columnWidth(0), 60);

    // A change by the user does reach the core.
    panel.m_goal[0]->setValue(1.5);
    EXPECT_DOUBLE_EQ(p->GetGoal().GetX(), 1.5);
    // Editing a start box rewrites the pose: y becomes -0.4 and the heading becomes 0, unlike the
    // refresh that filled the same box.
    panel.m_start[1]->setValue(-0.4);
    EXPECT_DOUBLE_EQ(chair->GetPosAbs().y(), -0.4);
    EXPECT_NEAR(chair->GetHeading(), 0.0, 1e-12);
    // Reset restores the configuration's start, y -0.5 and heading -π/2.
    panel.slot_onClickedButtonReset();
    EXPECT_DOUBLE_EQ(chair->GetPosAbs().y(), -0.5);
    EXPECT_NEAR(chair->GetHeading(), -M_PI / 2, 1e-12);
}

TEST(WheelchairPanel, PlanningThreadFindsTheDoorAndPlaysIt)
{
    auto sim = door90();
    RecordingDialogs dialogs;
    // The real panel, so the planner runs on its worker thread.
    WheelchairPanel panel;
    panel.SetDialogs(&dialogs);
    panel.Attach(sim->GetWheelchairModel());
    panel.m_timeLimit->setValue(20);
    panel.m_compute->click();
    QElapsedTimer clock;
    clock.start();
    while (panel.GetProgress() < 100 && clock.elapsed() < 60000) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    // ASSERT so that a timed-out run does not go on to check the solution.
    ASSERT_EQ(panel.GetProgress(), 100);
    ASSERT_EQ(dialogs.log.size(), 1);
    EXPECT_EQ(dialogs.log[0], "information|Wheelchair Planner|Motion Planning Finished!");
    EXPECT_TRUE(panel.m_solutionGroup->isEnabled());
    // Playback is driven by a 1 ms timer, and Stop halts both the timer and the planner's
    // playback.
    EXPECT_TRUE(panel.GetSolutionTimer()->isActive());
    EXPECT_EQ(panel.GetSolutionTimer()->interval(), 1);
    EXPECT_TRUE(sim->GetWheelchairModel()->GetPlanner()->IsPlayingSolution());
    panel.m_stop->click();
    EXPECT_FALSE(panel.GetSolutionTimer()->isActive());
    EXPECT_FALSE(sim->GetWheelchairModel()->GetPlanner()->IsPlayingSolution());
}
