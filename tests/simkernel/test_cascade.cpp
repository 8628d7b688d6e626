// A cascade runs the kitchen scenario for several users in turn.
#include "LimitInvariant.h"
#include "SimTestSupport.h"
#include "Simulation.h"
#include "SimulationCascade.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct Log {
    Simulation* sim = nullptr;   // checked for joint limits at every report
    std::vector<int> events;
    std::vector<int> lastStates;
    double lastProgress = -1.0;
};

void record(void* w, int event, double progress, const std::vector<int>& states)
{
    Log* log = static_cast<Log*>(w);
    log->events.push_back(event);
    log->lastStates = states;
    EXPECT_GE(progress, log->lastProgress - 1e-12);   // progress never goes back
    log->lastProgress = progress;
    if (log->sim && log->sim->GetHumanModel()) {
        EXPECT_TRUE(simtest::withinJointLimits(*log->sim->GetHumanModel()));
    }
}

TEST(Cascade, RunsEachUserAndReportsStates)
{
    Simulation sim;
    SimulationCascade c(&sim);
    Log log;
    log.sim = &sim;
    c.SetGuiCallback(&log, record);
    c.SetSceneModel(simtest::kitchen());
    c.SetScenarioModel(simtest::reachScenario());
    c.AddVirtualUserModel(simtest::normalUser());
    c.AddVirtualUserModel(simtest::limitedUser());
    c.AddVirtualUserModel(simtest::data("UserModels/missing.usi"));
    // The design report goes beside the test, not among the shipped ones.
    QTemporaryDir tmp;
    c.SetDesignReportFolder(tmp.path().toStdString());
    ASSERT_TRUE(c.Run());
    EXPECT_EQ(c.GetStates(), (std::vector<int>{2, 3, 3}));
    EXPECT_EQ(log.events.back(), SimulationCascade::eEventFinished);
    EXPECT_EQ(log.lastStates, c.GetStates());
    EXPECT_DOUBLE_EQ(log.lastProgress, 1.0);
    EXPECT_EQ(c.GetFeedback()[1].rfind("Right hand cannot reach 'Top shelf'", 0), 0u);
}

TEST(Cascade, ScenarioThatDoesNotFitStopsWithEvent6)
{
    Simulation sim;
    SimulationCascade c(&sim);
    Log log;
    c.SetGuiCallback(&log, record);
    c.SetSceneModel(simtest::kitchen());
    c.SetScenarioModel(simtest::data("TaskModels/none.xml"));
    c.AddVirtualUserModel(simtest::normalUser());
    EXPECT_FALSE(c.Run());
    EXPECT_EQ(log.events, (std::vector<int>{6}));
    EXPECT_EQ(c.GetStates(), (std::vector<int>{0}));
}

}  // namespace
