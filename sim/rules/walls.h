#pragma once
// The closing walls of a round's last minute: the fixed clockwise spiral they follow and
// the closing of one tile. The spiral is the same for every World, so it is a constant
// of the program rather than part of any state.

#include <array>
#include <cstdint>

#include "sim/world.h"

namespace zephon::sim {

struct WallSpiral {
    static constexpr int kEntries = 192;
    static constexpr int kRings = 6;
    struct Tile {
        std::uint8_t column = 0;
        std::uint8_t row = 0;
    };
    std::array<Tile, kEntries> tiles{};
    // One past the last entry of each ring, outermost ring first.
    std::array<int, kRings> ring_ends{};
};

// The spiral, walked once at compile time.
const WallSpiral& wall_spiral();

// Closes one tile: bombs under it go off or vanish, the cell turns solid, players on the
// ground there die.
void drop_wall(World& w, int column, int row);

}  // namespace zephon::sim
