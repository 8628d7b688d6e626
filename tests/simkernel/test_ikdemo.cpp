// The interactive IK demonstrator and the start posture it hands to a run.
#include "BoneIKDemo.h"
#include "HumanModel.h"
#include "LimitInvariant.h"
#include "SimTestSupport.h"
#include "Simulation.h"
#include "TaskManager.h"
#include "TestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(BoneIKDemo, HandsFollowTheirTargetsWithinLimits)
{
    Simulation sim;
    BoneIKDemo none(&sim, 0);
    none.Run();   // no human yet: nothing happens
    ASSERT_TRUE(sim.CreateHumanModel());
    BoneIKDemo demo(&sim, 0);
    EXPECT_FALSE(demo.IsActive());
    demo.Activate(true);
    const SimMath::Vec3 start = sim.GetHumanModel()->GetHandPosition(true);
    EXPECT_NEAR((demo.GetTarget(0) - start).length(), 0.0, 1e-12);
    demo.MoveTarget(0, 0.0, 0.4, 0.4);   // forward and up, within reach
    demo.MoveTarget(1, 0.0, 0.0, 0.2);
    demo.MoveTarget(5, 1, 1, 1);         // no such target: ignored
    for (int i = 0; i < 400; ++i) {
        demo.Run();
        ASSERT_TRUE(simtest::withinJointLimits(*sim.GetHumanModel())) << "step " << i;
    }
    EXPECT_LT((sim.GetHumanModel()->GetHandPosition(true) - demo.GetTarget(0)).length(), 0.01);
    EXPECT_LT((sim.GetHumanModel()->GetHandPosition(false) - demo.GetTarget(1)).length(), 0.01);

    // A run started after the demo begins from the demonstrated posture.
    const DataConfiguration cfg = demo.GetCurrentIkConfiguration();
    ASSERT_TRUE(cfg.IsValid());
    ASSERT_TRUE(sim.LoadSceneModel(simtest::kitchen()));
    sim.SetScenarioFile(simtest::reachScenario());
    ASSERT_TRUE(sim.LoadScenarioFile());
    sim.GetTaskManager()->SetInitialConfiguration(cfg);
    sim.Reset();
    std::vector<double> a, b;
    sim.GetHumanModel()->GetCurrentConfiguration().GetJointAngles("RightShoulder_joint", a);
    cfg.GetJointAngles("RightShoulder_joint", b);
    EXPECT_EQ(a, b);
    demo.Activate(false);
    EXPECT_FALSE(demo.IsActive());
}

TEST(Simulation, ScenarioSurvivesASceneThatLacksItsTargetsAndFailsClearly)
{
    QTemporaryDir dir;
    const std::string bare = dir.path().toStdString() + "/bare.xml";
    testsupport::writeFile(bare, "<SceneModel name='Kitchen'><Floor minX='-1' minY='-1' maxX='1' maxY='1'/></SceneModel>");
    Simulation sim;
    ASSERT_TRUE(sim.CreateHumanModel());
    ASSERT_TRUE(sim.LoadSceneModel(simtest::kitchen()));
    sim.SetScenarioFile(simtest::reachScenario());
    ASSERT_TRUE(sim.LoadScenarioFile());
    ASSERT_TRUE(sim.LoadSceneModel(bare));
    ASSERT_NE(sim.GetTaskManager(), nullptr);
    EXPECT_FALSE(sim.GetTaskManager()->CheckAgainstScene(sim.GetSceneModel()));
    sim.GetTaskManager()->SetRunState(TaskManager::eRunning);
    for (int i = 0; i < 10; ++i) sim.RunStep(false);
    EXPECT_EQ(sim.GetTaskManager()->GetRunState(), TaskManager::eFailed);
    EXPECT_EQ(sim.GetTaskManager()->GetCurrentFeedback(),
              "Task 'LookAtShelves' targets 'Middle shelf', which is not in the scene.\n");
}

}  // namespace
