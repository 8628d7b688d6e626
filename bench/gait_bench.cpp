// Walking path search: the kitchen detour round the shelf (about 6300 grid
// cells) and a detour round a wall on a floor large enough to hit the cell cap.
#include "GaitModule.h"
#include "HumanModel.h"
#include "SceneModel.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

void walk(benchmark::State& state, const SceneModel& scene, double sx, double sy, double gx, double gy)
{
    HumanModel human(nullptr, nullptr);
    human.SetTranslation(osg::Vec3d(sx, sy, 0.0));
    GaitModule* gait = human.GetGaitModule();
    gait->SetScene(&scene);
    gait->SetTargetPos(gx, gy, 0.0);
    for (auto _ : state) {
        bool ok = gait->ComputePath();
        benchmark::DoNotOptimize(ok);
    }
}

void BM_KitchenDetour(benchmark::State& state)
{
    SceneModel scene;
    if (!scene.LoadXML(std::string(SUITE_SOURCE_DIR) + "/Data/SceneModels/Kitchen.xml")) {
        state.SkipWithError("kitchen scene missing");
        return;
    }
    walk(state, scene, 0.2, 1.4, 0.2, -0.6);
}
BENCHMARK(BM_KitchenDetour)->Unit(benchmark::kMillisecond);

void BM_LargeFloorWall(benchmark::State& state)
{
    SceneModel scene;
    scene.LoadXMLFromString("<SceneModel name='Hall'><Floor minX='-100' minY='-100' maxX='100' maxY='100'/>"
                            "<Object name='Wall' shape='box' position='-10 0 1' size='150 0.2 2'/></SceneModel>");
    walk(state, scene, 0.0, -20.0, 0.0, 20.0);
}
BENCHMARK(BM_LargeFloorWall)->Unit(benchmark::kMillisecond);

}  // namespace
