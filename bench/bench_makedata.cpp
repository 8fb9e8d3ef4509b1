// How long the sample installation takes to generate. scripts/play generates it on the
// first run without an installation, so it has to stay well under ten seconds, HD twin
// included.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "tools/makedata/installation.h"

namespace {

void BM_WriteInstallation(benchmark::State& state) {
    const bool hd = state.range(0) != 0;
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("oq-bench-makedata-" + std::to_string(::getpid()));
    for (auto _ : state) {
        zephon::tools::InstallResult r = zephon::tools::write_installation({dir, hd, "", ""});
        if (!r.ok) state.SkipWithError(r.error.c_str());
        benchmark::DoNotOptimize(r.files.size());
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_WriteInstallation)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
