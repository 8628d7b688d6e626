// A sampled population of the demo "Stroke" users (every other modality
// "Normal", the shipped Stroke correlations): 1,000 users written as
// documents with their table, and the sampling alone (levels through the
// copula and the curves, no documents). Processing the curves happens once,
// outside the timing.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <unistd.h>

#include <memory>

#include "GeneratorWorkflow.h"
#include "PopulationRun.h"
#include "ScriptedGeneratorPrompt.h"
#include "VUMGeneratorEngine.h"

namespace {

// Members are built in declaration order, so the prompt exists before the workflow that stores the
// factory and is destroyed after it; each generator the factory makes is handed a pointer to this
// one prompt.
struct StrokeFlow {
    ScriptedGeneratorPrompt prompt;
    GeneratorWorkflow flow;
    bool ready = false;

    StrokeFlow()
        : flow([this](VUM_TYPE) {
              std::unique_ptr<VUMGeneratorEngine> g(new VUMGeneratorEngine());
              g->setPrompt(&prompt);
              return g;
          })
    {
        // Changing the process working folder lasts for the rest of the run, and the relative
        // correlation path in settings() depends on it; any failed step returns early with ready
        // still false.
        if (chdir(SUITE_SOURCE_DIR) != 0 || !flow.readDisk() || !flow.selectByName(VUM_MOTOR, "Stroke")) return;
        flow.initialize();
        // All four modalities are processed here, once per StrokeFlow, so the curve work stays
        // outside the timed loops.
        for (VUM_TYPE type : {VUM_MOTOR, VUM_VISION, VUM_COGNITIVE, VUM_HEARING}) flow.process(type, 0.75);
        ready = true;
    }
};

// The fixed seed means every iteration samples the same population; outputDir is the only value
// that changes between calls.
PopulationRun::Settings settings(const QString& dir, int count)
{
    PopulationRun::Settings s;
    s.count = count;
    s.seed = 2026;
    s.correlationFile = QStringLiteral("Data/Correlations/Stroke.correlation");
    s.outputDir = dir;
    s.percent = 75;
    return s;
}

void BM_StrokePopulationDocuments(benchmark::State& state)
{
    // The workflow is built and processed before the loop, so its cost is not in the timing.
    StrokeFlow stroke;
    if (!stroke.ready) {
        state.SkipWithError("cannot set up the Stroke generator from the demo data");
        return;
    }
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        // Each iteration writes into its own empty folder, and the folder is removed when it goes
        // out of scope at the end of the iteration, inside the timing.
        QTemporaryDir dir;
        PopulationRun run;
        if (!run.prepare(stroke.flow, settings(dir.path(), count)) || !run.run()) {
            state.SkipWithError(run.error().c_str());
            return;
        }
        benchmark::DoNotOptimize(run.written());
    }
    // With one iteration of 1,000 users this reports 1,000 items over the measured time.
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_StrokePopulationDocuments)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_StrokePopulationSamplingOnly(benchmark::State& state)
{
    StrokeFlow stroke;
    if (!stroke.ready) {
        state.SkipWithError("cannot set up the Stroke generator from the demo data");
        return;
    }
    VUMGeneratorEngine* motor = stroke.flow.generator(VUM_MOTOR);
    const std::vector<int> indices = motor->populationIndices();
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        // The sampler is rebuilt each iteration with the same seed and population size, so every
        // iteration draws the same 1,000 level sets.
        PopulationSampler sampler(2026, static_cast<int>(indices.size()));
        for (int u = 0; u < count; ++u) benchmark::DoNotOptimize(motor->applyPopulationLevels(sampler.next()));
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_StrokePopulationSamplingOnly)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
