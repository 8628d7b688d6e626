// One simulation step of the kitchen reach scenario (what the viewer runs once
// per frame): Update then RunStep, with the scenario restarted whenever it ends.
#include "HumanModel.h"
#include "Simulation.h"
#include "TaskManager.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

void runSteps(benchmark::State& state, const char* config)
{
    Simulation sim;
    const std::string path = std::string(SUITE_SOURCE_DIR) + "/Data/OrvSim-3D Configurations/" + config;
    if (!sim.LoadConfigurationFile3D(path) || !sim.GetTaskManager()) {
        state.SkipWithError("demo configuration missing");
        return;
    }
    TaskManager* tm = sim.GetTaskManager();
    tm->SetRunState(TaskManager::eRunning);
    for (auto _ : state) {
        if (tm->GetRunState() != TaskManager::eRunning) {
            state.PauseTiming();
            sim.Reset();
            tm->SetRunState(TaskManager::eRunning);
            state.ResumeTiming();
        }
        sim.Update();
        sim.RunStep(false);
        benchmark::DoNotOptimize(sim.GetHumanModel()->GetHandPosition(true));
    }
}

void BM_RunStepReachNormalUser(benchmark::State& state) { runSteps(state, "KitchenNormalUser.OS3Dconfig"); }
void BM_RunStepReachLimitedUser(benchmark::State& state) { runSteps(state, "KitchenLimitedShoulder.OS3Dconfig"); }

}  // namespace

BENCHMARK(BM_RunStepReachNormalUser)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_RunStepReachLimitedUser)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
