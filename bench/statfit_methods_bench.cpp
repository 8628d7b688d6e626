// The estimation methods as a caller runs them: hybrid, non-parametric,
// small-sample and compare-all process() on measured-sample files, and the
// pieces the time goes to (the degree-8 normal equations, the small-sample
// pairing of X values).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "ParameterRegression.h"
#include "smallSampleRegression.h"

// The library's white-box hook, for the two figures that need private
// state: a 50-point pool histogram and the polynomial fit alone.
class MethodsProbe {
public:
    static int& binCount(ParameterRegression& r) { return r.binCount; }
    static void polynomialFit(ParameterRegression& r) { r.createPolynomialCoefficients(); }
    static void useData(ParameterRegression& r, const std::string& folder)
    {
        r.dataFolder = folder;
        r.parameterName = "P";
    }
};

namespace {

std::vector<double> gaussianSamples(int n, double mean, double sd)
{
    std::mt19937 gen(11);
    std::normal_distribution<double> dist(mean, sd);
    std::vector<double> v;
    for (int i = 0; i < n; ++i) v.push_back(dist(gen));
    return v;
}

// Evenly spread values over mean +- 2.5 sd: no empty bin even at 50 bins.
std::vector<double> flatSamples(int n, double mean, double sd)
{
    std::vector<double> v;
    for (int i = 0; i < n; ++i) v.push_back(mean - 2.5 * sd + 5.0 * sd * ((i * 7919) % n) / n);
    return v;
}

// A prepared object over a measured file (and a literature file when
// s > 0) in a fresh temporary folder.
ParameterRegression prepared(int n, double mean, double sd, double litM = 0.0, double litS = 0.0,
                             bool flat = false, const char* litDistribution = "Gaussian")
{
    char dir[] = "/tmp/statfit_bench_XXXXXX";
    if (!mkdtemp(dir)) std::abort();
    const std::string folder = dir;
    {
        std::ofstream out(folder + "/P_msp.data");
        char buf[64];
        for (double v : flat ? flatSamples(n, mean, sd) : gaussianSamples(n, mean, sd)) {
            std::snprintf(buf, sizeof buf, "%.17g\n", v);
            out << buf;
        }
    }
    if (litS > 0.0) {
        std::ofstream out(folder + "/P_literature.data");
        out << "[DATA]\ndistribution=" << litDistribution << "\nincreases=0\nm=" << litM << "\ns=" << litS
            << "\n";
    }
    ParameterRegression r;
    MethodsProbe::useData(r, folder);
    if (!r.loadData() || !r.initializeData()) std::abort();
    std::remove((folder + "/P_msp.data").c_str());
    std::remove((folder + "/P_literature.data").c_str());
    rmdir(folder.c_str());
    return r;
}

void hybrid(benchmark::State& state, int n, int bins)
{
    // For the 50-point histogram the pool must fill 50 bins: 2,000 users of
    // a flat literature distribution over the samples' range.
    ParameterRegression r =
        bins ? prepared(n, 40.0, 4.0, 30.0, 50.0, true, "Uniform") : prepared(n, 40.0, 4.0);
    r.setParameter(REGRESSION_TYPE, 3);
    r.setParameter(HYBRID_SOURCE, bins ? 0 : 1);
    r.setParameter(LITERATURE_DISTRIBUTION, bins ? 4 : 0);
    for (auto _ : state) {
        if (bins) MethodsProbe::binCount(r) = bins;
        r.process();
        benchmark::DoNotOptimize(r.getPDF());
    }
    if (r.getPDF().size() != 500u) state.SkipWithError("no hybrid curve");
    state.counters["histogram_points"] = static_cast<double>(r.getPDF_HybridSamples().size());
}

}  // namespace

// Target: <= 25 ms (150 samples, 15-point histogram), <= 31 ms (1,000
// samples, 20 points), <= 65 ms (50 points).
static void BM_HybridProcess_150(benchmark::State& s) { hybrid(s, 150, 0); }
static void BM_HybridProcess_1000(benchmark::State& s) { hybrid(s, 1000, 0); }
static void BM_HybridProcess_50Bins(benchmark::State& s) { hybrid(s, 1000, 50); }
BENCHMARK(BM_HybridProcess_150)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HybridProcess_1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HybridProcess_50Bins)->Unit(benchmark::kMillisecond);

// Target: <= 0.3 ms with the six theoretical curves. A fresh copy of the
// prepared object per run, so the mixture clustering of the theoretical
// curves is included (a repeated run on one object reuses it).
static void BM_NonParametricProcess_150(benchmark::State& state)
{
    const ParameterRegression base = prepared(150, 40.0, 4.0);
    const int method = static_cast<int>(state.range(0));
    for (auto _ : state) {
        ParameterRegression r = base;
        r.setParameter(REGRESSION_TYPE, 1);
        r.setParameter(NONPARAMETRIC_METHOD, method);
        r.process();
        benchmark::DoNotOptimize(r.getPDF());
    }
}
BENCHMARK(BM_NonParametricProcess_150)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

static void BM_NonParametricProcess_150_Repeated(benchmark::State& state)
{
    ParameterRegression r = prepared(150, 40.0, 4.0);
    r.setParameter(REGRESSION_TYPE, 1);
    r.setParameter(NONPARAMETRIC_METHOD, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        r.process();
        benchmark::DoNotOptimize(r.getPDF());
    }
}
BENCHMARK(BM_NonParametricProcess_150_Repeated)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Target: <= 40 us.
static void BM_PolynomialFit_Degree8(benchmark::State& state)
{
    ParameterRegression r = prepared(150, 40.0, 4.0);
    for (auto _ : state) MethodsProbe::polynomialFit(r);
}
BENCHMARK(BM_PolynomialFit_Degree8)->Unit(benchmark::kMicrosecond);

// Target: <= 200 ms, 30 samples with a literature file. Two literature
// spreads: the pairing of X values draws until a value lands within
// 0.0001 of its target, about s / 0.0001 draws per sample.
static void BM_SmallSampleProcess_30(benchmark::State& state)
{
    const double s = static_cast<double>(state.range(0)) / 100.0;
    const ParameterRegression base = prepared(30, 1.1, 0.08, 1.12, s);
    for (auto _ : state) {
        ParameterRegression r = base;
        r.setParameter(REGRESSION_TYPE, 2);
        r.process();
        benchmark::DoNotOptimize(r.getPDF());
    }
}
BENCHMARK(BM_SmallSampleProcess_30)->Arg(7)->Arg(100)->Unit(benchmark::kMillisecond);

// Where the small-sample time goes: the pairing alone, then the estimation
// (process) alone.
static void BM_SmallSamplePairing_30(benchmark::State& state)
{
    const double s = static_cast<double>(state.range(0)) / 100.0;
    const std::vector<double> y = gaussianSamples(30, 1.1, 0.08);
    for (auto _ : state) {
        smallSampleRegression ss;
        ss.setDataSamples(y);
        ss.setXParameters(GAUSSIAN, vScalar(1.12, s, 0.0, 0.0));
    }
}
BENCHMARK(BM_SmallSamplePairing_30)->Arg(7)->Arg(100)->Unit(benchmark::kMillisecond);

static void BM_SmallSampleEstimation_30(benchmark::State& state)
{
    const std::vector<double> y = gaussianSamples(30, 1.1, 0.08);
    for (auto _ : state) {
        state.PauseTiming();
        smallSampleRegression ss;
        ss.setDataSamples(y);
        ss.setXParameters(GAUSSIAN, vScalar(1.12, 0.07, 0.0, 0.0));
        state.ResumeTiming();
        ss.process(-1);
    }
}
BENCHMARK(BM_SmallSampleEstimation_30)->Unit(benchmark::kMillisecond);

// Target: <= (hybrid + non-parametric + small sample) * 1.2.
static void BM_CompareAllProcess_150(benchmark::State& state)
{
    const ParameterRegression base = prepared(150, 1.1, 0.08, 1.12, 0.07);
    for (auto _ : state) {
        ParameterRegression r = base;
        r.setParameter(REGRESSION_TYPE, 4);
        r.process();
        benchmark::DoNotOptimize(r.getRegressionResult());
    }
}
BENCHMARK(BM_CompareAllProcess_150)->Unit(benchmark::kMillisecond);
