// The computer players' danger and walkability maps and their tile tests.

#include "sim/ai/ai_maps.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "sim/directions.h"
#include "sim/rules/phases.h"

namespace zephon::sim {

namespace {

void raise_danger(AiContext& ai, int index, std::int32_t value) {
    ai.danger[index] = std::max(ai.danger[index], value);
}

bool walkable_kind(const World& w, int index) {
    return w.tiles[index] == kTileEmpty && w.burn_timer[index] == 0;
}

// A bomb's threat grows as its fuse burns down; a remote bomb counts as fully burnt. The
// sum saturates so that absurd fuse rules cannot overflow the map.
std::int32_t bomb_danger(const Bomb& b) {
    std::int64_t a = 0;
    if (b.countdown <= 0) {
        a = std::int64_t{50} * b.fuse;
    } else if (std::int64_t{b.fuse} - b.countdown > 0) {
        a = std::int64_t{50} * (std::int64_t{b.fuse} - b.countdown);
    }
    const std::int64_t v = 100 + a;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// The next closing walls are danger too, the most imminent the highest. The walk over the
// spiral pauses one step (the value still dropping) wherever the spiral turns and at its
// doubled corner entries, so walls just past a corner count as a little less imminent.
void mark_closing_walls(AiContext& ai) {
    const World& w = *ai.world;
    const std::int32_t depth = w.tuning.enclosement_depth;
    const int total = wall_limit(depth);
    const std::int64_t steps = w.tuning.ai_wall_lookahead;
    std::int64_t value = 100 + 10 * steps;
    std::int64_t i = w.wall_index;
    bool has_previous = false;
    int prev_col = 0, prev_row = 0;
    int step_dx = 0, step_dy = 0;
    for (std::int64_t s = 0; s < steps; ++s, value -= 10) {
        if (i < 0 || i >= total) break;
        int col = 0, row = 0;
        if (!wall_at(static_cast<int>(i), depth, col, row)) break;
        const int ddx = col - prev_col, ddy = row - prev_row;
        if (has_previous && (ddx != step_dx || ddy != step_dy)) {
            step_dx = ddx;
            step_dy = ddy;
            continue;
        }
        if (in_board(col, row)) {
            raise_danger(ai, cell_index(col, row),
                         static_cast<std::int32_t>(std::min<std::int64_t>(
                             value, std::numeric_limits<std::int32_t>::max())));
        }
        if (has_previous) {
            step_dx = ddx;
            step_dy = ddy;
        }
        prev_col = col;
        prev_row = row;
        has_previous = true;
        ++i;
    }
}

}  // namespace

void ai_build_maps(AiContext& ai) {
    const World& w = *ai.world;
    if (ai.maps_valid && ai.maps_tick == w.tick_count) return;
    ai.maps_tick = w.tick_count;
    ai.maps_valid = true;

    for (int i = 0; i < kCells; ++i) {
        ai.blocked[i] = walkable_kind(w, i) ? 0 : 1;
        ai.danger[i] = 0;
    }
    for (const Bomb& b : w.bombs) {
        const int col = column_of(b.x), row = row_of(b.y);
        if (b.resting() && in_board(col, row)) ai.blocked[cell_index(col, row)] = 1;
    }
    for (int i = 0; i < kCells; ++i) {
        if (w.flame_timer[i] > 0) raise_danger(ai, i, kAiFlameDanger);
    }
    for (const Bomb& b : w.bombs) {
        if (b.active) ai_mark_blast(ai, column_of(b.x), row_of(b.y), b.flame, bomb_danger(b));
    }
    for (const PlayerState& p : w.players) {
        if (p.living() && p.holding)
            ai_mark_blast(ai, column_of(p.x), row_of(p.y), p.held_flame, 100);
    }
    if (w.hurry) mark_closing_walls(ai);
}

void ai_mark_blast(AiContext& ai, int column, int row, std::int32_t range, std::int32_t value) {
    const World& w = *ai.world;
    if (in_board(column, row)) raise_danger(ai, cell_index(column, row), value);
    for (int d = 0; d < 4; ++d) {
        int col = column, r = row;
        // An arm never gets past the board edge, so huge ranges cost no more than 14 steps.
        for (std::int32_t k = 1; k <= range; ++k) {
            col += kDx[d];
            r += kDy[d];
            if (!in_board(col, r)) break;
            const int index = cell_index(col, r);
            if (!walkable_kind(w, index) || resting_bomb_at(w, col, r) >= 0) break;
            raise_danger(ai, index, value);
            if (w.items[index] != kNoItem) break;
        }
    }
}

std::int32_t ai_danger_at(const AiContext& ai, int column, int row) {
    return in_board(column, row) ? ai.danger[cell_index(column, row)] : 0;
}

bool ai_blocked_at(const AiContext& ai, int column, int row) {
    return !in_board(column, row) || ai.blocked[cell_index(column, row)] != 0;
}

bool ai_safe_tile(const AiContext& ai, int column, int row) {
    if (!in_board(column, row)) return false;
    const World& w = *ai.world;
    const int index = cell_index(column, row);
    return walkable_kind(w, index) && w.flame_timer[index] == 0 && ai.danger[index] == 0 &&
           resting_bomb_at(w, column, row) < 0;
}

bool ai_can_drop_at(const AiContext& ai, int column, int row) {
    if (!in_board(column, row)) return false;
    const World& w = *ai.world;
    const int index = cell_index(column, row);
    return walkable_kind(w, index) && w.specials[index] != kSpecialWarp &&
           resting_bomb_at(w, column, row) < 0;
}

bool ai_out_of_bombs(const PlayerState& player) { return player.bombs_out >= player.bombs_max; }

int ai_avoid_flame(AiContext& ai, int seat, int column, int row, int direction) {
    if (direction < 0) return direction;
    const int col = column + kDx[direction & 3], r = row + kDy[direction & 3];
    World& w = *ai.world;
    if (in_board(col, r) && w.flame_timer[cell_index(col, r)] != 0) {
        w.ai[seat].brick_bomb_mark = 0;
        return -1;
    }
    return direction;
}

}  // namespace zephon::sim
