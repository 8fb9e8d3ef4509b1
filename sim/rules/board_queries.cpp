// Small queries and arithmetic that many rules share.

#include <algorithm>
#include <limits>

#include "sim/rules/phases.h"

namespace zephon::sim {

// Scans w.bombs in order and returns the index of the first resting bomb whose position falls in
// the tile, or -1 if there is none; the index stays valid only until w.bombs changes.
int resting_bomb_at(const World& w, int column, int row) {
    for (std::size_t i = 0; i < w.bombs.size(); ++i) {
        const Bomb& b = w.bombs[i];
        if (b.resting() && column_of(b.x) == column && row_of(b.y) == row)
            return static_cast<int>(i);
    }
    return -1;
}

// Returns the lowest seat whose living player stands in the tile, or -1, so when two players share
// a tile the lower seat wins.
int living_player_at(const World& w, int column, int row) {
    for (int s = 0; s < kSeats; ++s) {
        const PlayerState& p = w.players[s];
        if (p.living() && column_of(p.x) == column && row_of(p.y) == row) return s;
    }
    return -1;
}

// Takes two draws from the world's generator, column first and then row, so every machine must
// call it at the same points; the tile may be solid or taken, and callers check that.
void random_tile(World& w, int& column, int& row) {
    column = static_cast<int>(w.draw() % kColumns);
    row = static_cast<int>(w.draw() % kRows);
}

// An out-of-range seat is ignored, and the count never goes below zero.
void release_bomb_slot(World& w, int seat) {
    if (seat < 0 || seat >= kSeats) return;
    std::int32_t& out = w.players[seat].bombs_out;
    if (out > 0) --out;
}

// Twenty ticks a second, so 3 seconds give 60; the product is taken in 64 bits and saturates at
// the int32 limits instead of wrapping.
std::int32_t seconds_to_ticks(std::int32_t seconds) {
    const std::int64_t ticks = std::int64_t{seconds} * 20;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        ticks, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// Ticks until the next dud check: a random part below dud_range_seconds plus dud_min_seconds,
// times 20; a part of 2 with a minimum of 5 gives 140, and a negative sum gives 0.
std::uint64_t dud_interval(World& w) {
    const std::int64_t part = w.random_mod(w.tuning.dud_range_seconds);
    const std::int64_t ticks = (part + w.tuning.dud_min_seconds) * 20;
    return ticks < 0 ? 0 : static_cast<std::uint64_t>(ticks);
}

}  // namespace zephon::sim
