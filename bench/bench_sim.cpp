// A ten-seat round of computer players on a full board: the heaviest load the simulation
// carries. Targets: at least 50,000 ticks a second, a World copy within twice a plain
// memcpy of the same bytes, and a worst-case rollback (restore, then 9 ticks simulated
// again and hashed) under 0.5 ms.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

#include "sim/world.h"

namespace {

using namespace zephon::sim;

constexpr InputFrame kNoInput{};
// Past this many ticks a round is started again, so that every measurement sees play.
constexpr std::uint64_t kRoundTicks = 3000;

// Pillars on odd columns and rows, bricks on every other tile but the start crosses.
MatchConfig full_board_round() {
    MatchConfig c;
    for (int row = 0; row < kRows; ++row) {
        for (int col = 0; col < kColumns; ++col) {
            c.tiles[static_cast<std::size_t>(cell_index(col, row))] =
                (col % 2 == 1 && row % 2 == 1) ? kTileSolid : kTileBrick;
        }
    }
    c.starts = {{0, 0},  {14, 10}, {14, 0}, {0, 10}, {6, 0},
                {8, 10}, {0, 6},   {14, 4}, {4, 6},  {10, 4}};
    c.player_count = kSeats;
    c.computer.fill(true);
    c.seed = 6;
    return c;
}

const World& start_world() {
    static const World w = [] {
        World built;
        built.init(full_board_round());
        return built;
    }();
    return w;
}

// One tick of a live round; a decided or long round starts again.
void play_on(World& w) {
    if (w.tick_count >= kRoundTicks || w.sides_alive() <= 1) w = start_world();
    w.fixed_tick(kNoInput);
}

// A World in the thick of a round: bombs, flames and items about.
World mid_round() {
    World w = start_world();
    for (int t = 0; t < 400; ++t) w.fixed_tick(kNoInput);
    return w;
}

std::size_t world_bytes(const World& w) {
    return sizeof(World) + w.bombs.size() * sizeof(Bomb) + w.rovers.size() * sizeof(Rover) +
           w.events.size() * sizeof(SimEvent) + w.detonations.size() * sizeof(DetonationRequest);
}

void BM_TenComputerRoundTick(benchmark::State& state) {
    World w = start_world();
    for (auto _ : state) {
        play_on(w);
        benchmark::DoNotOptimize(w.rng);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TenComputerRoundTick);

// The tail of the tick time: rounds played through, every tick timed on its own.
void BM_TenComputerRoundTickP99(benchmark::State& state) {
    World w = start_world();
    std::vector<double> micros;
    micros.reserve(1 << 16);
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        play_on(w);
        const auto t1 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(w.rng);
        micros.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    }
    if (!micros.empty()) {
        std::sort(micros.begin(), micros.end());
        state.counters["p50_us"] = micros[micros.size() / 2];
        state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
        state.counters["max_us"] = micros.back();
    }
}
BENCHMARK(BM_TenComputerRoundTickP99)->Iterations(60000);

void BM_WorldCopy(benchmark::State& state) {
    const World source = mid_round();
    World target = start_world();
    for (auto _ : state) {
        target = source;
        benchmark::DoNotOptimize(&target);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * world_bytes(source)));
    state.counters["sizeof_World"] = static_cast<double>(sizeof(World));
    state.counters["bytes_with_vectors"] = static_cast<double>(world_bytes(source));
}
BENCHMARK(BM_WorldCopy);

// The yardstick for the copy: a plain memcpy of as many bytes.
void BM_MemcpyOfWorldBytes(benchmark::State& state) {
    const std::size_t bytes = world_bytes(mid_round());
    std::vector<unsigned char> from(bytes, 0x5A), to(bytes);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_MemcpyOfWorldBytes);

void BM_WorldHash(benchmark::State& state) {
    const World w = mid_round();
    for (auto _ : state) benchmark::DoNotOptimize(w.hash());
}
BENCHMARK(BM_WorldHash);

// The most a rollback session does for one late input: restore the oldest snapshot and
// simulate the 9 ticks since again, hashing each.
void BM_WorstCaseRollback(benchmark::State& state) {
    const World snapshot = mid_round();
    World w = snapshot;
    for (auto _ : state) {
        w = snapshot;
        for (int k = 0; k < 9; ++k) {
            w.fixed_tick(kNoInput);
            benchmark::DoNotOptimize(w.hash());
        }
    }
}
BENCHMARK(BM_WorstCaseRollback)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
