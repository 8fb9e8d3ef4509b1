// Cost of one fixed tick and of the state hash. The rollback session re-simulates several
// ticks per frame and hashes every confirmed tick, so both must stay far below a frame.

#include <benchmark/benchmark.h>

#include "sim/simulation.h"

namespace {

using namespace zephon::sim;

// Four seats, two of them computer players, on a board of pillars and bricks.
MatchConfig busy_round() {
    MatchConfig c;
    for (int row = 0; row < kRows; ++row) {
        for (int col = 0; col < kColumns; ++col) {
            const int i = cell_index(col, row);
            if (col % 2 == 1 && row % 2 == 1) c.tiles[i] = kTileSolid;
            else if ((col * 7 + row * 3) % 4 != 0) c.tiles[i] = kTileBrick;
        }
    }
    c.starts = {{0, 0}, {14, 0}, {0, 10}, {14, 10}};
    c.player_count = 4;
    c.computer[2] = c.computer[3] = true;
    c.rover1_count = 2;
    c.rover1_param = 100;
    return c;
}

// Scripted humans: walk a square and drop a bomb now and then.
InputFrame scripted_input(std::uint64_t tick) {
    InputFrame f{};
    for (int s = 0; s < 2; ++s) {
        const std::uint64_t phase = (tick / 12 + static_cast<std::uint64_t>(s)) % 4;
        SeatInput& in = f[static_cast<std::size_t>(s)];
        in.up = phase == 0;
        in.right = phase == 1;
        in.down = phase == 2;
        in.left = phase == 3;
        in.button1 = tick % 29 == 0;
    }
    return f;
}

void BM_FixedTick(benchmark::State& state) {
    const Simulation start(busy_round());
    World w = start.world;
    for (auto _ : state) {
        if (w.tick_count >= 1200 || w.living_players() < 2) w = start.world;  // stay in a live round
        w.fixed_tick(scripted_input(w.tick_count));
        benchmark::DoNotOptimize(w.events.data());
    }
}
BENCHMARK(BM_FixedTick);

void BM_Hash(benchmark::State& state) {
    Simulation sim(busy_round());
    for (int t = 0; t < 300; ++t) sim.world.fixed_tick(scripted_input(static_cast<std::uint64_t>(t)));
    for (auto _ : state) benchmark::DoNotOptimize(sim.world.hash());
}
BENCHMARK(BM_Hash);

void BM_SnapshotCopy(benchmark::State& state) {
    Simulation sim(busy_round());
    for (int t = 0; t < 300; ++t) sim.world.fixed_tick(scripted_input(static_cast<std::uint64_t>(t)));
    World snapshot;
    for (auto _ : state) {
        snapshot = sim.world;
        benchmark::DoNotOptimize(&snapshot);
    }
}
BENCHMARK(BM_SnapshotCopy);

}  // namespace

BENCHMARK_MAIN();
