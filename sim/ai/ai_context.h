#pragma once
// Scratch state of the computer players for one World::tick call: the danger and
// walkability maps, built at most once per tick value. Not part of the World, not copied
// into snapshots and not hashed.

#include <array>
#include <cstdint>

#include "sim/board.h"

namespace zephon::sim {

class World;

struct AiContext {
    explicit AiContext(World* w) : world(w) {}

    World* world = nullptr;
    std::int32_t substep_ms = 50;
    std::array<std::int32_t, kCells> danger{};
    std::array<std::int32_t, kCells> blocked{};
    std::uint64_t maps_tick = ~std::uint64_t{0};
    bool maps_valid = false;
};

}  // namespace zephon::sim
