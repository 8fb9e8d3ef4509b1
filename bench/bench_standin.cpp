// The stand-in matchmaker under attack (tests/net_lobby/standin_attack.h). Targets: resident
// memory below 64 MB throughout (peak_MiB, from VmHWM) and after the attackers have gone
// (after_MiB), and a well-behaved client served with round trips under 200 ms
// (rtt_median_ms, rtt_max_ms: a heartbeat and a public list each). Run on a release build;
// the stand-in is the one of the same build.
//   UnderAttack: three hundred connections holding public lobbies (so each list holds
//     three hundred), a client that floods it and reads nothing, oversized fields, and
//     messages stopped near the client's limit.
//   StalledCrowd: three thousand connections stopped 20 KiB into a message of the client's
//     limit; held_MiB is its resident memory while it holds those it keeps (open), and
//     after_MiB shows what it gave back once they had gone.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "tests/net_lobby/standin_attack.h"

namespace {

using namespace zephon::net::testing;

double mib(long kib) { return static_cast<double>(kib) / 1024.0; }

void count_service(benchmark::State& state, const StandinServiceReport& report) {
    std::vector<double> trips = report.round_trip_ms;
    std::sort(trips.begin(), trips.end());
    state.counters["before_MiB"] = mib(report.rss_before_kib);
    state.counters["peak_MiB"] = mib(report.rss_peak_kib);
    state.counters["after_MiB"] = mib(report.rss_after_kib);
    state.counters["round_trips"] = static_cast<double>(trips.size());
    state.counters["rtt_median_ms"] = trips.empty() ? 0.0 : trips[trips.size() / 2];
    state.counters["rtt_max_ms"] = trips.empty() ? 0.0 : trips.back();
}

// Each iteration runs `attack` on a stand-in of its own.
template <typename Attack>
void on_fresh_standin(benchmark::State& state, Attack attack) {
    for (auto _ : state) {
        StandinProcess standin;
        if (!standin.ready()) {
            state.SkipWithError("the stand-in did not start");
            return;
        }
        attack(standin);
    }
}

void BM_StandinUnderAttack(benchmark::State& state) {
    on_fresh_standin(state, [&](StandinProcess& standin) {
        const StandinAttackReport report = attack_standin(standin);
        if (!report.served || !report.flooder_closed || !report.all_gone) {
            state.SkipWithError("the attack did not go as planned");
        }
        count_service(state, report);
    });
}
BENCHMARK(BM_StandinUnderAttack)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_StandinStalledCrowd(benchmark::State& state) {
    on_fresh_standin(state, [&](StandinProcess& standin) {
        const StalledCrowdReport report = stall_standin(standin);
        if (!report.sockets_allowed || !report.served || !report.newcomer_served ||
            !report.all_gone) {
            state.SkipWithError("the attack did not go as planned");
        }
        count_service(state, report);
        state.counters["held_MiB"] = mib(report.rss_held_kib);
        state.counters["open"] = static_cast<double>(report.open_held);
    });
}
BENCHMARK(BM_StandinStalledCrowd)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
