// The gait panel: disabled and without effect outside gait scenarios, an
// attach that moves nothing in the core, the boxes' effect on the avatar and
// the goal, the path and step messages, and the walk started from the panel.
#include "GaitPanel.h"

#include "ViewerTestSupport.h"

#include "GaitModule.h"
#include "HumanModel.h"
#include "Simulation.h"
#include "TaskManager.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

std::unique_ptr<Simulation> load(const char* config)
{
    std::unique_ptr<Simulation> sim(new Simulation);
    EXPECT_TRUE(sim->LoadConfigurationFile3D(std::string(SUITE_SOURCE_DIR) + "/Data/OrvSim-3D Configurations/" + config));
    return sim;
}

std::unique_ptr<Simulation> walkDemo() { return load("KitchenWalkToDoor.OS3Dconfig"); }

}  // namespace

TEST(GaitPanel, NonGaitScenarioLeavesThePanelDisabledAndItsButtonsWithoutEffect)
{
    auto sim = load("KitchenNormalUser.OS3Dconfig");
    ASSERT_FALSE(sim->ContainsGaitTypeScenario());
    RecordingDialogs dialogs;
    GaitPanel panel(nullptr);
    panel.SetDialogs(&dialogs);
    panel.Attach(sim.get());
    EXPECT_FALSE(panel.widget()->isEnabled());
    EXPECT_EQ(panel.GetSimulation(), nullptr);
    EXPECT_EQ(panel.GetGaitModule(), nullptr);

    const osg::Vec3d before = sim->GetHumanModel()->GetTranslation();
    for (QPushButton* b : {panel.m_computePath, panel.m_computeSteps, panel.m_simulate}) b->click();
    // The slots themselves, called directly, touch nothing either.
    panel.slot_onPressComputeSteps();
    panel.slot_onPressSimulate();
    panel.m_start[0]->setValue(1.0);
    panel.m_goal[0]->setValue(1.0);
    EXPECT_EQ(sim->GetHumanModel()->GetTranslation(), before);
    EXPECT_EQ(sim->GetTaskManager()->GetRunState(), TaskManager::eIdle);
    EXPECT_TRUE(dialogs.log.isEmpty()) << dialogs.log.join("\n").toStdString();
}

TEST(GaitPanel, AttachShowsTheCoreAndMovesNothingInIt)
{
    auto sim = walkDemo();
    ASSERT_TRUE(sim->ContainsGaitTypeScenario());
    GaitModule* gait = sim->GetHumanModel()->GetGaitModule();
    // A target beyond the floor (x up to 2.5, y up to 2): the goal boxes clamp
    // what they show, and still nothing may reach the module.
    gait->SetTargetPos(4.0, -7.0, 0.0);
    const osg::Vec3d here = sim->GetHumanModel()->GetTranslation();
    RecordingDialogs dialogs;
    GaitPanel panel(nullptr);
    panel.SetDialogs(&dialogs);
    panel.Attach(sim.get());
    EXPECT_TRUE(panel.widget()->isEnabled());
    EXPECT_EQ(panel.GetGaitModule(), gait);
    EXPECT_TRUE(panel.m_showPath->isChecked());
    EXPECT_FALSE(panel.m_showGraph->isChecked());
    EXPECT_TRUE(gait->IsPathVisible());
    EXPECT_FALSE(gait->IsGraphVisible());

    EXPECT_EQ(sim->GetHumanModel()->GetTranslation(), here);
    EXPECT_EQ(gait->GetTargetPos(), osg::Vec3d(4.0, -7.0, 0.0));
    // The scenario starts the user at (0.2, 1.4); the kitchen floor runs from
    // (-2, -1.5) to (2.5, 2).
    EXPECT_DOUBLE_EQ(panel.m_start[0]->value(), 0.2);
    EXPECT_DOUBLE_EQ(panel.m_start[1]->value(), 1.4);
    EXPECT_DOUBLE_EQ(panel.m_start[0]->minimum(), -2.0);
    EXPECT_DOUBLE_EQ(panel.m_start[0]->maximum(), 2.5);
    EXPECT_DOUBLE_EQ(panel.m_goal[1]->minimum(), -1.5);
    EXPECT_DOUBLE_EQ(panel.m_goal[0]->value(), 2.5);
    EXPECT_DOUBLE_EQ(panel.m_goal[1]->value(), -1.5);
    EXPECT_TRUE(dialogs.log.isEmpty());
}

TEST(GaitPanel, BoxesMoveTheAvatarOntoTheFloorAndSetTheGoal)
{
    auto sim = walkDemo();
    GaitPanel panel(nullptr);
    panel.Attach(sim.get());
    panel.m_start[0]->setValue(-1.0);
    panel.m_start[1]->setValue(-1.0);
    EXPECT_NEAR(sim->GetHumanModel()->GetTranslation().x(), -1.0, 1e-12);
    EXPECT_NEAR(sim->GetHumanModel()->GetTranslation().y(), -1.0, 1e-12);
    panel.m_goal[0]->setValue(2.0);
    panel.m_goal[1]->setValue(1.4);
    EXPECT_EQ(panel.GetGaitModule()->GetTargetPos(), osg::Vec3d(2.0, 1.4, 0.0));
    panel.m_showGraph->setChecked(true);
    panel.m_showPath->setChecked(false);
    EXPECT_TRUE(panel.GetGaitModule()->IsGraphVisible());
    EXPECT_FALSE(panel.GetGaitModule()->IsPathVisible());
}

TEST(GaitPanel, ComputeStepsResetsAndReportsTheCountOfAStraightWalk)
{
    auto sim = walkDemo();
    RecordingDialogs dialogs;
    GaitPanel panel(nullptr);
    panel.SetDialogs(&dialogs);
    panel.Attach(sim.get());
    // Moved away first: Compute Steps resets the user to the scenario's start
    // (0.2, 1.4). From there to (2.0, 1.4) runs clear of the shelf (0.76 m
    // away) and the door (0.65 m): 1.8 m / 0.70 m = 2.57 -> 3 steps.
    panel.m_start[0]->setValue(-1.0);
    panel.m_goal[0]->setValue(2.0);
    panel.m_goal[1]->setValue(1.4);
    panel.m_computeSteps->click();
    EXPECT_NEAR(sim->GetHumanModel()->GetTranslation().x(), 0.2, 1e-12);
    ASSERT_EQ(dialogs.log.size(), 1);
    EXPECT_EQ(dialogs.log[0], "information|Path Found!|Path requires 3 steps.");
    EXPECT_EQ(panel.GetGaitModule()->GetPath().size(), 2u);
}

struct PathCase {
    const char* name;
    double goal[2];
    const char* message;
};

class GaitPanelPath : public ::testing::TestWithParam<PathCase> {};

TEST_P(GaitPanelPath, ComputePathMessage)
{
    auto sim = walkDemo();
    RecordingDialogs dialogs;
    GaitPanel panel(nullptr);
    panel.SetDialogs(&dialogs);
    panel.Attach(sim.get());
    panel.m_goal[0]->setValue(GetParam().goal[0]);
    panel.m_goal[1]->setValue(GetParam().goal[1]);
    panel.m_computePath->click();
    ASSERT_EQ(dialogs.log.size(), 1);
    EXPECT_EQ(dialogs.log[0], GetParam().message);
    EXPECT_EQ(panel.GetGaitModule()->HasPath(), GetParam().message[0] == 'i');
}

INSTANTIATE_TEST_SUITE_P(
    Table, GaitPanelPath,
    ::testing::Values(PathCase{"DoorReachable", {1.2, 0.3}, "information|Path Found|Path found!"},
                      // On the middle of the shelf boards.
                      PathCase{"OnTheShelf", {0.2, 0.45}, "warning|Path Not Found|Could not found a valid path to the target!"},
                      // Against the door.
                      PathCase{"AgainstTheDoor", {1.5, 0.3}, "warning|Path Not Found|Could not found a valid path to the target!"}),
    [](const ::testing::TestParamInfo<PathCase>& i) { return std::string(i.param.name); });

TEST(GaitPanel, SimulateResetsAndStartsTheRunThatWalks)
{
    auto sim = walkDemo();
    GaitPanel panel(nullptr);
    panel.Attach(sim.get());
    // The goal boxes show the scenario's first goal, the door's (1.2, 0.3).
    EXPECT_DOUBLE_EQ(panel.m_goal[0]->value(), 1.2);
    EXPECT_DOUBLE_EQ(panel.m_goal[1]->value(), 0.3);
    panel.m_start[0]->setValue(-1.0);
    panel.m_simulate->click();
    EXPECT_EQ(sim->GetTaskManager()->GetRunState(), TaskManager::eRunning);
    EXPECT_NEAR(sim->GetHumanModel()->GetTranslation().x(), 0.2, 1e-12);
    // A second of walking carries the user away from the start.
    for (int i = 0; i < 60; ++i) sim->RunStep(false);
    const osg::Vec3d p = sim->GetHumanModel()->GetTranslation();
    EXPECT_GT((p - osg::Vec3d(0.2, 1.4, 0.0)).length(), 0.5);
    EXPECT_TRUE(sim->GetHumanModel()->GetGaitModule()->IsWalking());
}
