// A simulation cascade of the three motor demo users over the kitchen reach
// scenario, headless, for each design of the demo: what one press of "Run
// Cascade" (or one "--batch cascade") costs. "per_user" is CPU seconds per
// virtual user model (the target is under one second).
#include "SimKernelObject.h"
#include "Simulation.h"
#include "SimulationCascade.h"

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <string>

namespace {

std::string data(const std::string& rel) { return std::string(SUITE_SOURCE_DIR) + "/Data/" + rel; }

void cascade(benchmark::State& state, const char* scene)
{
    SimKernelObject::SetSimulationLevel(1);
    SimKernelObject::m_params[SimKernelObject::eParamCollisionAvoidance] = 0.0;
    QTemporaryDir tmp;
    const char* users[] = {"NormalUser", "LimitedShoulderUser", "WeakArmsUser"};
    Simulation sim;
    for (auto _ : state) {
        SimulationCascade c(&sim);
        c.SetSceneModel(data(std::string("SceneModels/") + scene));
        c.SetScenarioModel(data("TaskModels/ReachShelves.xml"));
        for (const char* u : users) c.AddVirtualUserModel(data(std::string("UserModels/") + u + ".usi"));
        c.SetDesignReportFolder(tmp.path().toStdString());
        if (!c.Run() || c.GetWrittenReportFile().empty()) {
            state.SkipWithError("the cascade did not run");
            return;
        }
        benchmark::DoNotOptimize(c.GetStates().data());
    }
    state.counters["per_user"] =
        benchmark::Counter(3.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_CascadeReachKitchen(benchmark::State& state) { cascade(state, "Kitchen.xml"); }
void BM_CascadeReachKitchenLowerShelves(benchmark::State& state) { cascade(state, "KitchenLowerShelves.xml"); }

}  // namespace

BENCHMARK(BM_CascadeReachKitchen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CascadeReachKitchenLowerShelves)->Unit(benchmark::kMillisecond);
