// Data loading, k-means search and parametric regression of the estimation
// library.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "KMdata.h"
#include "KMfilterCenters.h"
#include "KMlocalEZ_Hybrid.h"
#include "KMlocalHybrid.h"
#include "KMlocalLloyds.h"
#include "KMlocalSwap.h"
#include "KMrand.h"
#include "ParameterRegression.h"

namespace {

// Samples from three overlapping normal groups, the same on every run.
std::vector<double> makeSamples(long n)
{
    // The fixed seed makes every call with the same n return the same values; index i picks its
    // group by i % 3, so i = 0, 3, 6 come from the group around 40.
    std::mt19937 gen(12345);
    std::normal_distribution<double> a(40.0, 6.0), b(70.0, 8.0), c(110.0, 12.0);
    std::vector<double> v;
    v.reserve(static_cast<size_t>(n));
    for (long i = 0; i < n; ++i) v.push_back(i % 3 == 0 ? a(gen) : (i % 3 == 1 ? b(gen) : c(gen)));
    return v;
}

// A folder "<tmp>/Data/MSP Data/Bench" with one measured file per size.
const std::string& benchRoot()
{
    static const std::string root = [] {
        // mkdtemp fills in the X characters in place; if it fails, the root falls back to /tmp.
        // The lambda runs once, on the first call, and the folder is shared by every benchmark
        // after that.
        char tmpl[] = "/tmp/statfit_bench_XXXXXX";
        const char* d = mkdtemp(tmpl);
        std::string r = d ? d : "/tmp";
        // Failures of mkdir are not checked, so an existing folder is accepted as is.
        mkdir((r + "/Data").c_str(), 0755);
        mkdir((r + "/Data/MSP Data").c_str(), 0755);
        mkdir((r + "/Data/MSP Data/Bench").c_str(), 0755);
        return r;
    }();
    return root;
}

// The file is written only when it does not exist yet, so later calls with the same n reuse it;
// the caller gets the name S<n>, not the path.
std::string sampleFile(long n)
{
    const std::string name = "S" + std::to_string(n);
    const std::string path = benchRoot() + "/Data/MSP Data/Bench/" + name + "_msp.data";
    std::ifstream probe(path);
    if (!probe) {
        std::ofstream out(path);
        char buf[64];
        long i = 0;
        for (double v : makeSamples(n)) {
            // Ten values per line: 150 samples give 15 lines, 1,000,000 give 100,000.
            std::snprintf(buf, sizeof buf, "%.6f%c", v, ++i % 10 == 0 ? '\n' : ' ');
            out << buf;
        }
    }
    return name;
}

// Enters the benchmark folder for one benchmark and returns afterwards.
class InBenchRoot {
public:
    // The current folder is saved and the process moves into the benchmark root, aborting if it
    // cannot, so relative paths used while this object lives resolve there.
    InBenchRoot()
    {
        char buf[PATH_MAX];
        if (getcwd(buf, sizeof buf)) saved_ = buf;
        if (chdir(benchRoot().c_str()) != 0) std::abort();
    }
    ~InBenchRoot()
    {
        // If getcwd failed, saved_ is empty and the folder is left unchanged.
        if (!saved_.empty() && chdir(saved_.c_str()) != 0) std::abort();
    }

private:
    std::string saved_;
};

void BM_LoadAndInitialize(benchmark::State& state)
{
    const std::string name = sampleFile(state.range(0));
    InBenchRoot in;
    // A new object each iteration, so every iteration reads the file from disk again.
    for (auto _ : state) {
        ParameterRegression r;
        r.setDisability("Bench");
        PARAMETER_STATUS st;
        st.name = name;
        r.setParameter(st);
        benchmark::DoNotOptimize(r.loadData());
        benchmark::DoNotOptimize(r.initializeData());
    }
    // Items are samples: iterations times n.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LoadAndInitialize)->Arg(150)->Arg(1000000)->Unit(benchmark::kMillisecond);

template <class Search>
void BM_Kmeans(benchmark::State& state)
{
    // The first argument is the sample count, the second the number of centres.
    const int n = static_cast<int>(state.range(0));
    const int k = static_cast<int>(state.range(1));
    const std::vector<double> v = makeSamples(n);
    KMdata data(1, n);
    // One-dimensional data: each point has only coordinate 0.
    for (int i = 0; i < n; ++i) data[i][0] = v[static_cast<size_t>(i)];
    // The tree is built once, before the loop, and shared by every search.
    data.buildKcTree();
    KMfilterCenters start(k, data);
    const KMrunLimits limits;
    for (auto _ : state) {
        kmRanRestart();
        Search search(start, limits);
        KMfilterCenters best = search.execute();
        benchmark::DoNotOptimize(best.getDist());
    }
}

// Three sizes times two centre counts give six argument pairs, applied to each of the four search
// types.
void kmeansArgs(benchmark::internal::Benchmark* b)
{
    for (int n : {150, 10000, 1000000})
        for (int k : {2, 5}) b->Args({n, k});
    b->Unit(benchmark::kMillisecond);
}

BENCHMARK_TEMPLATE(BM_Kmeans, KMlocalLloyds)->Apply(kmeansArgs);
BENCHMARK_TEMPLATE(BM_Kmeans, KMlocalSwap)->Apply(kmeansArgs);
BENCHMARK_TEMPLATE(BM_Kmeans, KMlocalEZ_Hybrid)->Apply(kmeansArgs);
BENCHMARK_TEMPLATE(BM_Kmeans, KMlocalHybrid)->Apply(kmeansArgs);

// One filtering evaluation of five centres: the scaling with n shows the
// kc-tree's pruning.
void BM_FilterDistortion(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const std::vector<double> v = makeSamples(n);
    KMdata data(1, n);
    for (int i = 0; i < n; ++i) data[i][0] = v[static_cast<size_t>(i)];
    data.buildKcTree();
    KMfilterCenters c(5, data);
    // Fixed centres, so every evaluation starts from the same five positions.
    const double centres[5] = {35, 45, 70, 100, 120};
    for (int j = 0; j < 5; ++j) c[j][0] = centres[j];
    for (auto _ : state) {
        // Invalidating before each getDist makes every iteration perform the evaluation again.
        c.invalidate();
        benchmark::DoNotOptimize(c.getDist());
    }
}
BENCHMARK(BM_FilterDistortion)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

void BM_BuildKcTree(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const std::vector<double> v = makeSamples(n);
    KMdata data(1, n);
    for (int i = 0; i < n; ++i) data[i][0] = v[static_cast<size_t>(i)];
    // Each iteration rebuilds the tree over the same 10,000 or 1,000,000 points.
    for (auto _ : state) data.buildKcTree();
}
BENCHMARK(BM_BuildKcTree)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_ParametricProcess(benchmark::State& state)
{
    // Loading, initializing and the regression settings happen once, outside the loop; the
    // argument is passed as PARAMETRIC_DISTRIBUTION.
    const std::string name = sampleFile(150);
    InBenchRoot in;
    ParameterRegression base;
    base.setDisability("Bench");
    PARAMETER_STATUS st;
    st.name = name;
    base.setParameter(st);
    base.loadData();
    base.initializeData();
    base.setParameter(REGRESSION_TYPE, 0);
    base.setParameter(PARAMETRIC_DISTRIBUTION, static_cast<double>(state.range(0)));
    for (auto _ : state) {
        kmRanRestart();
        // A copy of the prepared object per iteration, so every process() starts from the same
        // loaded state.
        ParameterRegression r(base);
        benchmark::DoNotOptimize(r.process());
    }
}
BENCHMARK(BM_ParametricProcess)->DenseRange(0, 5)->Unit(benchmark::kMicrosecond);

}  // namespace
