// Reading the literature and parameter files goes through the profile layer,
// one file read per key, so its cost per key matters to a processing run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "platform/CRand.h"
#include "platform/PrivateProfile.h"

static void BM_ProfileStringRead(benchmark::State& state)
{
    const std::string path = "/tmp/suite_bench_profile.ini";
    {
        std::ofstream out(path);
        for (int s = 0; s < state.range(0); ++s) {
            out << "[Param" << s << "]\n";
            for (int k = 0; k < 11; ++k) out << "key" << k << "=" << (s * 0.5 + k) << "\n";
        }
    }
    char buf[1024];
    const std::string section = "Param" + std::to_string(state.range(0) - 1);
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            platform::getPrivateProfileString(section.c_str(), "key10", "0", buf, sizeof buf, path));
    }
    std::remove(path.c_str());
}
BENCHMARK(BM_ProfileStringRead)->Arg(1)->Arg(40)->Arg(400);

static void BM_CrtRand(benchmark::State& state)
{
    platform::crtSrand(1000);
    for (auto _ : state) benchmark::DoNotOptimize(platform::crtRand());
}
BENCHMARK(BM_CrtRand);
