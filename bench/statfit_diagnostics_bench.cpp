// Fit diagnostics of one parameter at n = 150: every family with the
// 999-resample KS/AD bootstrap and the interval of a parametric method, then
// the same split into its parts (fits alone, each family's bootstrap, the
// interval).
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "FitDiagnostics.h"

namespace {

std::vector<double> gammaSamples()
{
    std::mt19937 gen(4242);
    std::gamma_distribution<double> g(3.0, 2.0);
    std::vector<double> v(150);
    for (double& x : v) x = g(gen);
    return v;
}

void BM_AllDiagnostics(benchmark::State& state)
{
    const std::vector<double> x = gammaSamples();
    const statfit::FitDiagnostics diag;
    const auto method = statfit::FitDiagnostics::parametricMethod(GAUSSIAN, 0.5);
    for (auto _ : state) {
        statfit::FitDiagnosticsResult r;
        statfit::ValueInterval iv;
        diag.run(x, r);
        diag.interval(x, method, iv);
        benchmark::DoNotOptimize(r.best);
        benchmark::DoNotOptimize(iv.lower);
    }
}
BENCHMARK(BM_AllDiagnostics)->Unit(benchmark::kMillisecond);

void BM_FitsOnly(benchmark::State& state)
{
    const std::vector<double> x = gammaSamples();
    statfit::FitDiagnosticsSettings s;
    s.resamples = 0;
    const statfit::FitDiagnostics diag(s);
    for (auto _ : state) {
        statfit::FitDiagnosticsResult r;
        diag.run(x, r);
        benchmark::DoNotOptimize(r.best);
    }
}
BENCHMARK(BM_FitsOnly)->Unit(benchmark::kMillisecond);

// One family's fit and 999-resample bootstrap; the argument is its
// DISTRIBUTION_TYPE (0 Gaussian, 1 Levy, 2 mixture, 3 exponential,
// 4 uniform, 5 gamma).
void BM_FamilyBootstrap(benchmark::State& state)
{
    const std::vector<double> x = gammaSamples();
    statfit::FitDiagnosticsSettings s;
    s.families = {static_cast<int>(state.range(0))};
    const statfit::FitDiagnostics diag(s);
    for (auto _ : state) {
        statfit::FitDiagnosticsResult r;
        diag.run(x, r);
        benchmark::DoNotOptimize(r.best);
    }
}
BENCHMARK(BM_FamilyBootstrap)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

void BM_IntervalParametric(benchmark::State& state)
{
    const std::vector<double> x = gammaSamples();
    const statfit::FitDiagnostics diag;
    const auto method = statfit::FitDiagnostics::parametricMethod(GAUSSIAN, 0.5);
    for (auto _ : state) {
        statfit::ValueInterval iv;
        diag.interval(x, method, iv);
        benchmark::DoNotOptimize(iv.lower);
    }
}
BENCHMARK(BM_IntervalParametric)->Unit(benchmark::kMillisecond);

}  // namespace
