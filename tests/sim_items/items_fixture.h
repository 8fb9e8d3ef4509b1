#pragma once
// Small helpers shared by the item, wall and rover tests: worlds built from board
// pictures, idle ticks, and placing things on a tile directly.

#include <cstdint>
#include <vector>

#include "sim/world.h"
#include "tests/sim/harness/harness.h"

namespace zephon::sim::test {

inline const InputFrame kIdle{};

// Ticks with nobody pressing anything; returns every event of those ticks.
inline std::vector<SimEvent> tick_idle(World& w, int ticks) {
    std::vector<SimEvent> all;
    for (int t = 0; t < ticks; ++t) {
        w.fixed_tick(kIdle);
        all.insert(all.end(), w.events.begin(), w.events.end());
    }
    return all;
}

inline void put_item(World& w, int column, int row, PowerupKind kind) {
    w.items[cell_index(column, row)] = static_cast<std::uint8_t>(kind);
}

inline void move_to(World& w, int seat, int column, int row) {
    w.players[seat].x = centre_x(column);
    w.players[seat].y = centre_y(row);
}

inline int item_count(const World& w, PowerupKind kind) {
    int n = 0;
    for (std::uint8_t item : w.items) n += item == static_cast<std::uint8_t>(kind) ? 1 : 0;
    return n;
}

}  // namespace zephon::sim::test
