// The stand-in matchmaker under attack (tests/net_lobby/standin_attack.h): three hundred
// connections holding public lobbies, a client that floods it and reads nothing, oversized
// fields, and messages stopped near the client's limit. Targets: resident memory below
// 64 MB throughout (peak_MiB, from VmHWM) and after the attackers have gone (after_MiB),
// and a well-behaved client served with round trips under 200 ms (rtt_median_ms,
// rtt_max_ms: a heartbeat and a public list of three hundred lobbies each). Run on a
// release build; the stand-in is the one of the same build.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "tests/net_lobby/standin_attack.h"

namespace {

using namespace zephon::net::testing;

void BM_StandinUnderAttack(benchmark::State& state) {
    for (auto _ : state) {
        StandinProcess standin;
        if (!standin.ready()) {
            state.SkipWithError("the stand-in did not start");
            return;
        }
        const StandinAttackReport report = attack_standin(standin);
        if (!report.served || !report.flooder_closed || !report.all_gone) {
            state.SkipWithError("the attack did not go as planned");
        }
        std::vector<double> trips = report.round_trip_ms;
        std::sort(trips.begin(), trips.end());
        state.counters["before_MiB"] = static_cast<double>(report.rss_before_kib) / 1024.0;
        state.counters["peak_MiB"] = static_cast<double>(report.rss_peak_kib) / 1024.0;
        state.counters["after_MiB"] = static_cast<double>(report.rss_after_kib) / 1024.0;
        state.counters["round_trips"] = static_cast<double>(trips.size());
        state.counters["rtt_median_ms"] = trips.empty() ? 0.0 : trips[trips.size() / 2];
        state.counters["rtt_max_ms"] = trips.empty() ? 0.0 : trips.back();
    }
}
BENCHMARK(BM_StandinUnderAttack)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
