// The settings file at its largest: a megabyte of 40 000 keys, loaded as at
// every start of the program and the command line.

#include "BenchSupport.h"

#include "platform/Profile.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

namespace {

std::string WriteLargeSettings()
{
    const std::string path = BenchDir() + "/large.ini";
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << "[Recent File List]\n";
    for (int i = 0; i < 40000; ++i)
        out << "File" << i << "=/home/a/f" << i << ".cat\n";
    return path;
}

void BM_LoadLargeSettings(benchmark::State& state)
{
    static const std::string path = WriteLargeSettings();
    for (auto _ : state) {
        CProfile profile(path);
        bool ok = profile.Load();
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(profile.GetString("Recent File List", "File39999", ""));
    }
}
BENCHMARK(BM_LoadLargeSettings)->Unit(benchmark::kMillisecond);

} // namespace
