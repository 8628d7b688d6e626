// Wheelchair planning on the 0.9 m door kitchen: the plan with dynamics for
// seeds 1 to 10 (one benchmark per seed, a single run each, 10 s limit; the
// counter "found" is 1 when it reached the goal), the graph path, and the
// playback step the panel's 1 ms timer calls.
#include "Simulation.h"
#include "WheelchairModel.h"
#include "WheelchairPlanner.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

// Loads the wheelchair kitchen configuration; returns null when the file does not load or has no
// wheelchair model, so every benchmark can skip instead of dereferencing a missing model.
std::unique_ptr<Simulation> door90()
{
    std::unique_ptr<Simulation> sim(new Simulation);
    const std::string path = std::string(SUITE_SOURCE_DIR) + "/Data/OrvSim-3D Configurations/KitchenWheelchairDoor90.OS3Dconfig";
    if (!sim->LoadConfigurationFile3D(path) || !sim->GetWheelchairModel()) return nullptr;
    return sim;
}

void BM_SolveWithDynamicsDoor90(benchmark::State& state)
{
    auto sim = door90();
    if (!sim) {
        state.SkipWithError("demo configuration missing");
        return;
    }
    WheelchairPlanner* p = sim->GetWheelchairModel()->GetPlanner();
    const osg::Vec3d start = sim->GetWheelchairModel()->GetPosAbs();
    const osg::Quat rot = sim->GetWheelchairModel()->GetQuatAbs();
    double found = 0.0;
    for (auto _ : state) {
        // Puts the chair back at the pose read before the loop, so each solve starts from the
        // position the configuration loaded.
        sim->GetWheelchairModel()->SetTransform(start, rot);
        p->SetSeed(static_cast<std::uint32_t>(state.range(0)));
        p->PrepareForSolving(10.0);
        found = p->Solve(10.0) ? 1.0 : 0.0;
    }
    // The counters hold the outcome of the last iteration: found is 1.0 or 0.0, and plan_s is what
    // GetSolutionDuration reports for that plan.
    state.counters["found"] = found;
    state.counters["plan_s"] = p->GetSolutionDuration();
}
// DenseRange(1, 10) registers one benchmark per seed from 1 to 10, state.range(0) being the seed;
// Iterations(1) makes each a single solve, timed on the wall clock.
BENCHMARK(BM_SolveWithDynamicsDoor90)->DenseRange(1, 10)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GraphPathDoor90(benchmark::State& state)
{
    auto sim = door90();
    if (!sim) {
        state.SkipWithError("demo configuration missing");
        return;
    }
    WheelchairPlanner* p = sim->GetWheelchairModel()->GetPlanner();
    double found = 0.0;
    for (auto _ : state) {
        p->SetSeed(static_cast<std::uint32_t>(state.range(0)));
        // The && short-circuits: UpdatePath runs only when CreateCollisionGraph succeeds, and
        // found is 1 only when both do.
        found = p->CreateCollisionGraph(1) && p->UpdatePath() ? 1.0 : 0.0;
    }
    state.counters["found"] = found;
    state.counters["nodes"] = p->GetGraphNodeCount();
}
BENCHMARK(BM_GraphPathDoor90)->DenseRange(1, 10)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PlaybackFrame(benchmark::State& state)
{
    auto sim = door90();
    if (!sim) {
        state.SkipWithError("demo configuration missing");
        return;
    }
    WheelchairPlanner* p = sim->GetWheelchairModel()->GetPlanner();
    // The plan is solved once, before timing, with whatever seed the planner has.
    p->PrepareForSolving(10.0);
    if (!p->Solve(10.0)) {
        state.SkipWithError("no plan to play");
        return;
    }
    p->PlaySolutionStart();
    for (auto _ : state)
        if (!p->PlaySolutionNextFrame()) p->PlaySolutionStart();
}
BENCHMARK(BM_PlaybackFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
