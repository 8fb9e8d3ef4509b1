#pragma once
// A World plus the millisecond backlog of the variable-step ("native" cadence) advance.

#include <cstdint>

#include "sim/match_config.h"
#include "sim/world.h"

namespace zephon::sim {

struct Simulation {
    Simulation() = default;
    explicit Simulation(const MatchConfig& config);

    // Players move by ms (at least 1); the rest of the world catches up in whole 50 ms
    // ticks, at most four per call.
    void advance(const InputFrame& input, int ms);

    World world;
    std::int32_t accumulator_ms = 0;
};

}  // namespace zephon::sim
