#pragma once
// Bombs put straight onto the board, bypassing the rules that place them.

#include <cstdint>

#include "sim/world.h"

namespace zephon::sim::test {

// Where and what: named fields (put_bomb(w, {.column = 4, .row = 1, .owner = 7})), so that
// the tile and the owner cannot be swapped unnoticed.
struct BombAt {
    int column = 0;
    int row = 0;
    int owner = 0;
    std::int32_t flame = 2;
    std::int32_t countdown = 40;  // -1 for a bomb that waits for its trigger
    std::int32_t fuse = 40;
    bool remote = false;
    bool counted = false;  // counts in its owner's bombs_out, as a placed bomb does
};

// Appends an active bomb on the centre of the tile, placed in the current tick.
Bomb& put_bomb(World& w, const BombAt& at);

}  // namespace zephon::sim::test
