// Bricks growing back on stages that ask for it, away from the players.

#include <algorithm>
#include <cstdlib>

#include "sim/rules/phases.h"

namespace zephon::sim {

namespace {

constexpr int kRegrowDraws = 100;

// A living player's tile counts as near when its Manhattan distance is at most regrow_distance:
// with a distance of 2 and a player on (3,3), the tile (4,4) is at 1+1 = 2 and stays empty.
bool near_a_player(const World& w, int column, int row) {
    for (const PlayerState& p : w.players) {
        if (!p.living()) continue;
        const std::int64_t distance = std::llabs(std::int64_t{column_of(p.x)} - column) +
                                      std::llabs(std::int64_t{row_of(p.y)} - row);
        if (distance <= w.tuning.regrow_distance) return true;
    }
    return false;
}

bool may_regrow(const World& w, int column, int row) {
    const int cell = cell_index(column, row);
    return w.tiles[cell] == kTileEmpty && w.items[cell] == kNoItem &&
           resting_bomb_at(w, column, row) < 0 && !near_a_player(w, column, row);
}

}  // namespace

void regrow_tick(World& w) {
    const std::int32_t seconds =
        w.tuning.regrow_seconds[std::clamp(w.tuning.stage, 0, kStages - 1)];
    // A stage whose seconds are below 1 never regrows, and its countdown is left untouched.
    if (seconds < 1) return;
    if (w.regrow_countdown >= 1) {
        --w.regrow_countdown;
        return;
    }
    // Rearming before the draws makes a search that finds no tile still wait a full period. With
    // seconds_to_ticks giving 3, the next three calls count 3→2→1→0 and the fourth call regrows,
    // so regrowth comes every 4 ticks.
    w.regrow_countdown = seconds_to_ticks(seconds);
    for (int attempt = 0; attempt < kRegrowDraws; ++attempt) {
        int column = 0, row = 0;
        random_tile(w, column, row);
        if (!may_regrow(w, column, row)) continue;
        w.tiles[cell_index(column, row)] = kTileBrick;
        w.emit(SimEventKind::TileRegrew, kNoPlayer, column, row, 0);
        return;
    }
}

}  // namespace zephon::sim
