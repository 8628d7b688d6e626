// One simulation step of the kitchen reach scenario (what the viewer runs once
// per frame): Update then RunStep, with the scenario restarted whenever it ends.
#include "HumanModel.h"
#include "SimKernelObject.h"
#include "Simulation.h"
#include "TaskManager.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Level and collision avoidance for one benchmark, restored afterwards.
struct Settings {
    // The level and the avoidance value are static members of SimKernelObject, so they affect
    // every simulation in the process; the destructor writes level 1 and 0.0 rather than values
    // saved beforehand.
    Settings(int level, bool avoid)
    {
        SimKernelObject::SetSimulationLevel(level);
        SimKernelObject::m_params[SimKernelObject::eParamCollisionAvoidance] = avoid ? 1.0 : 0.0;
    }
    ~Settings()
    {
        SimKernelObject::SetSimulationLevel(1);
        SimKernelObject::m_params[SimKernelObject::eParamCollisionAvoidance] = 0.0;
    }
};

void runSteps(benchmark::State& state, const char* config, int level = 1, bool avoid = false)
{
    // Declared before the Simulation, so it is destroyed after it and the settings stay in force
    // for the whole benchmark.
    const Settings settings(level, avoid);
    Simulation sim;
    const std::string path = std::string(SUITE_SOURCE_DIR) + "/Data/OrvSim-3D Configurations/" + config;
    // The task manager is only asked for when the load succeeded.
    if (!sim.LoadConfigurationFile3D(path) || !sim.GetTaskManager()) {
        state.SkipWithError("demo configuration missing");
        return;
    }
    TaskManager* tm = sim.GetTaskManager();
    // The scenario must be running before the first step, otherwise the first iteration would
    // reset it.
    tm->SetRunState(TaskManager::eRunning);
    for (auto _ : state) {
        // When the scenario has ended, it is reset and started again with the timer paused, so
        // only steps are measured.
        if (tm->GetRunState() != TaskManager::eRunning) {
            state.PauseTiming();
            sim.Reset();
            tm->SetRunState(TaskManager::eRunning);
            state.ResumeTiming();
        }
        sim.Update();
        sim.RunStep(false);
        // Reading the hand position keeps the step's result in use for the optimizer.
        benchmark::DoNotOptimize(sim.GetHumanModel()->GetHandPosition(true));
    }
}

// Default level 1 with avoidance off.
void BM_RunStepReachNormalUser(benchmark::State& state) { runSteps(state, "KitchenNormalUser.OS3Dconfig"); }
void BM_RunStepReachLimitedUser(benchmark::State& state) { runSteps(state, "KitchenLimitedShoulder.OS3Dconfig"); }

// Collision avoidance: every step checks the whole body against the scene.
void BM_RunStepAvoidKitchen(benchmark::State& state) { runSteps(state, "KitchenNormalUser.OS3Dconfig", 1, true); }
void BM_RunStepAvoidObstacle(benchmark::State& state)
{
    runSteps(state, "KitchenObstacleNormalUser.OS3Dconfig", 1, true);
}
// Dynamic level: static torques against the user's strength every step.
void BM_RunStepDynamicPots(benchmark::State& state) { runSteps(state, "KitchenPotWeakArmsUser.OS3Dconfig", 2); }
// Level 2 and avoidance together, over the same pot scenario.
void BM_RunStepDynamicAvoidPots(benchmark::State& state)
{
    runSteps(state, "KitchenPotWeakArmsUser.OS3Dconfig", 2, true);
}

}  // namespace

// Each benchmark runs five times and reports only the mean, median and spread of those runs.
BENCHMARK(BM_RunStepReachNormalUser)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_RunStepReachLimitedUser)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_RunStepAvoidKitchen)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_RunStepAvoidObstacle)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_RunStepDynamicPots)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_RunStepDynamicAvoidPots)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
