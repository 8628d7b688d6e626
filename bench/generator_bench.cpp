// A full motor processing run of the largest demo disability ("Stroke"):
// every motor parameter its generic model enables, the measured ones through
// the default (hybrid) regression, one ParameterRegression reused for the
// whole run. Target: well under a second.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QString>
#include <QXmlStreamReader>

#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "VUMGeneratorEngine.h"

namespace {

std::vector<PARAMETER_STATUS> configuredParameters()
{
    std::vector<PARAMETER_STATUS> list;
    QFile f(QStringLiteral("./Config/Orvane_Parameters.xml"));
    if (!f.open(QIODevice::ReadOnly)) return list;
    QXmlStreamReader xml(&f);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("Parameter")) {
            PARAMETER_STATUS s;
            s.name = xml.readElementText().trimmed().toStdString();
            list.push_back(s);
        }
    }
    return list;
}

std::unique_ptr<VUMGeneratorEngine> strokeGenerator(const std::vector<PARAMETER_STATUS>& configured,
                                                    bool everyMotorParameter)
{
    std::unique_ptr<VUMGeneratorEngine> g(new VUMGeneratorEngine());
    g->setDisability("Stroke");
    g->loadGenericVUM(QStringLiteral("./Data/Generic VUM Repository/Motor/GVUM_Stroke.usi"));
    std::vector<PARAMETER_STATUS> list = configured;
    for (PARAMETER_STATUS& s : list) s.active = everyMotorParameter;
    g->setParametersList(list);
    if (!everyMotorParameter) g->setEnabledParameters();
    g->setUserPercentage(0.75);
    g->setProcessingType(1);
    return g;
}

void runProcessing(benchmark::State& state, bool everyMotorParameter)
{
    if (chdir(SUITE_SOURCE_DIR) != 0) {
        state.SkipWithError("cannot enter the source folder");
        return;
    }
    const std::vector<PARAMETER_STATUS> configured = configuredParameters();
    int enabled = 0, processed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<VUMGeneratorEngine> g = strokeGenerator(configured, everyMotorParameter);
        state.ResumeTiming();
        benchmark::DoNotOptimize(g->startDataProcessing());
        state.PauseTiming();
        enabled = g->getEnabledCount();
        processed = g->lastProcessingSummary().processed;
        g.reset();
        state.ResumeTiming();
    }
    state.counters["generated"] = enabled;
    state.counters["curves"] = processed;
}

void BM_MotorProcessingStroke(benchmark::State& state)
{
    runProcessing(state, false);
}

// Every configured name enabled: the names without data are tried and
// dropped, so this is the upper bound of a run.
void BM_MotorProcessingStrokeAllConfigured(benchmark::State& state)
{
    runProcessing(state, true);
}

}  // namespace

BENCHMARK(BM_MotorProcessingStroke)->Unit(benchmark::kMillisecond)->Iterations(15)->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_MotorProcessingStrokeAllConfigured)->Unit(benchmark::kMillisecond)->Iterations(5)
    ->Repetitions(3)->ReportAggregatesOnly(true);
