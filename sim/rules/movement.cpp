// Player movement: the pixel loop with corridor nudging and corner slides, conveyors,
// the direction filter, the control delay, warps and trampolines.

#include "sim/rules/movement.h"

#include <algorithm>
#include <limits>

#include "sim/directions.h"
#include "sim/rules/phases.h"

namespace zephon::sim {
namespace {

constexpr int kTilePixelsW = kTileW / kPixel;  // 40
constexpr int kTilePixelsH = kTileH / kPixel;  // 36
constexpr std::int32_t kWarpTicks = 18;
// The warp puts the player on its destination when this many ticks are left.
constexpr std::int32_t kWarpArrival = 9;
constexpr int kLandingDraws = 100;

// Starts a warp or a trampoline jump on the tile the player is about to reach.
void on_tile_centre(World& w, int seat, int column, int row) {
    PlayerState& p = w.player(seat);
    if (!in_board(column, row)) return;
    const int i = cell_index(column, row);
    if (p.warp <= 0 && w.specials[i] == kSpecialWarp) {
        p.warp = kWarpTicks;
        p.warp_col = w.warp_cols[i];
        p.warp_row = w.warp_rows[i];
        w.emit(SimEventKind::WarpUsed, seat, p.warp_col, p.warp_row, 0);
    } else if (p.trampoline <= 0 && w.specials[i] == kSpecialTrampoline) {
        p.trampoline = w.tuning.trampoline_ticks;
        w.emit(SimEventKind::TrampolineBounce, seat, column, row, 0);
    }
}

// Budgets stay far inside the i32 range even for a player whose handicap makes the speed
// negative for a whole long round.
constexpr std::int64_t kBudgetLimit = std::numeric_limits<std::int32_t>::max() / 2;

}  // namespace

TileOffset tile_offset(std::int32_t x, std::int32_t y) {
    const int px = x / kPixel;
    const int py = y / kPixel;
    TileOffset t;
    t.column = px / kTilePixelsW;
    t.row = py / kTilePixelsH;
    t.ox = (px - t.column * kTilePixelsW + kTilePixelsW) % kTilePixelsW - kTilePixelsW / 2;
    t.oy = (py - t.row * kTilePixelsH + kTilePixelsH) % kTilePixelsH - kTilePixelsH / 2;
    return t;
}

int along_offset(const PlayerState& p, int direction) {
    const TileOffset t = tile_offset(p.x, p.y);
    return t.ox * kDx[direction & 3] + t.oy * kDy[direction & 3];
}

bool player_tile_open(const World& w, int column, int row) {
    if (!in_board(column, row)) return false;
    const int i = cell_index(column, row);
    return w.tiles[i] == kTileEmpty && w.burn_timer[i] == 0 && resting_bomb_at(w, column, row) < 0;
}

int conveyor_direction(const World& w, std::int32_t x, std::int32_t y) {
    const int column = column_of(x);
    const int row = row_of(y);
    if (!in_board(column, row) || w.specials[cell_index(column, row)] != kSpecialConveyor)
        return -1;
    return w.directions[cell_index(column, row)] & 3;
}

std::int32_t conveyor_push_speed(const Tuning& t) {
    const int level = std::clamp(t.conveyor_level - 1, 0, 2);
    return t
        .conveyor_speeds[static_cast<std::size_t>(std::min(level, std::max(t.conveyor_speed, 0)))];
}

std::int64_t disease_scaled(const PlayerState& p, std::int64_t value) {
    if (p.has(DiseaseKind::Slow)) value /= 3;
    if (p.has(DiseaseKind::Fast) || p.has(DiseaseKind::FastAutoDrop)) value = value * 3 / 2;
    return value;
}

void move_step(World& w, int seat, const MoveRequest& request) {
    PlayerState& p = w.player(seat);
    p.facing = request.facing;
    const int d = direction_of_facing(request.facing);
    const int dx = kDx[d];
    const int dy = kDy[d];

    std::int64_t add = 0;
    if (request.moving) add = disease_scaled(p, p.speed) * request.ms / 50;
    add += std::int64_t{request.push} * request.ms / 50;
    p.move_budget =
        static_cast<std::int32_t>(std::clamp(p.move_budget + add, -kBudgetLimit, kBudgetLimit));

    while (p.move_budget > 0) {
        p.move_budget -= kPixel;
        const int px = p.x / kPixel;
        const int py = p.y / kPixel;
        const TileOffset t = tile_offset(p.x, p.y);
        const int along = t.ox * dx + t.oy * dy;
        const int side = t.oy * dx - t.ox * dy;

        bool forward = false;
        int mx = 0;
        int my = 0;
        if (request.on_centre && along == -1) {
            request.on_centre(w, seat, t.column, t.row);
            forward = true;
        } else if (along < 0 || player_tile_open(w, t.column + dx, t.row + dy)) {
            forward = true;
        } else if (side != 0) {
            // Blocked ahead while off the centre line: slide around the corner when both
            // the side tile and the tile diagonally ahead are open.
            const int k = side > 0 ? (d + 1) & 3 : (d + 3) & 3;
            if (player_tile_open(w, t.column + kDx[k], t.row + kDy[k]) &&
                player_tile_open(w, t.column + kDx[k] + dx, t.row + kDy[k] + dy)) {
                mx = kDx[k];
                my = kDy[k];
            }
        } else if (along > 0) {
            // Pushed past the centre toward a closed tile: back onto the centre at once.
            mx = -along * dx;
            my = -along * dy;
        }
        if (forward) {
            mx = dx;
            my = dy;
            if (side != 0) {
                // Nudge toward the corridor's centre line while moving.
                const int n = side > 0 ? (d + 3) & 3 : (d + 1) & 3;
                mx += kDx[n];
                my += kDy[n];
            }
        }
        p.x = (px + mx) * kPixel;
        p.y = (py + my) * kPixel;
        if (request.on_step && request.on_step(w, seat)) break;
    }
}

bool move_player(World& w, int seat, int direction, bool has_direction, int ms,
                 StepCallback on_step) {
    PlayerState& p = w.player(seat);
    const int conveyor = conveyor_direction(w, p.x, p.y);
    const std::int32_t v = conveyor_push_speed(w.tuning);

    MoveRequest request;
    request.ms = ms;
    request.moving = true;
    request.on_centre = on_tile_centre;
    request.on_step = on_step;

    const std::int32_t old_x = p.x;
    const std::int32_t old_y = p.y;
    if (has_direction) {
        const int d = direction & 3;
        request.facing = facing_of_direction(d);
        if (conveyor >= 0) {
            if (d == conveyor)
                request.push = v;
            else if (d == opposite_direction(conveyor))
                request.push = -v;
        }
        move_step(w, seat, request);
    } else {
        if (conveyor < 0) return false;
        // Being carried does not turn the player.
        const std::uint8_t facing = p.facing;
        request.moving = false;
        request.push = v;
        request.facing = facing_of_direction(conveyor);
        move_step(w, seat, request);
        p.facing = facing;
    }
    return p.x != old_x || p.y != old_y;
}

void resolve_directions(const World& w, int seat, bool& up, bool& right, bool& down, bool& left) {
    const PlayerState& p = w.player(seat);
    bool* pressed[4] = {&up, &right, &down, &left};
    const int column = column_of(p.x);
    const int row = row_of(p.y);
    int count = 0;
    bool free[4] = {};
    bool any_free = false;
    for (int d = 0; d < 4; ++d) {
        if (!*pressed[d]) continue;
        ++count;
        free[d] = player_tile_open(w, column + kDx[d], row + kDy[d]);
        any_free = any_free || free[d];
    }
    if (count < 2 || !any_free) return;
    for (int d = 0; d < 4; ++d) {
        if (!free[d]) *pressed[d] = false;
    }
}

int control_delay(World& w, int seat, int direction) {
    PlayerState& p = w.player(seat);
    if (p.computer) return direction;
    const std::int32_t t =
        w.tuning
            .control_delay[static_cast<std::size_t>(std::clamp(w.tuning.stage, 0, kStages - 1))];
    if (t < 1) return direction;
    std::copy_backward(p.dir_history.begin(), p.dir_history.end() - 1, p.dir_history.end());
    p.dir_history[0] = static_cast<std::int8_t>(direction < 0 ? -1 : direction);
    // The delay is in milliseconds: nine sub-steps per 50 ms, rounded up, and the
    // history only reaches back 29 sub-steps.
    const std::int64_t n = std::min<std::int64_t>((9 * std::int64_t{t} + 49) / 50, 29);
    return p.dir_history[static_cast<std::size_t>(n)];
}

void warp_tick(World& w, int seat) {
    PlayerState& p = w.player(seat);
    if (p.warp <= 0) return;
    --p.warp;
    if (p.warp == kWarpArrival && in_board(p.warp_col, p.warp_row)) {
        p.x = centre_x(p.warp_col);
        p.y = centre_y(p.warp_row);
    }
}

void trampoline_tick(World& w, int seat) {
    PlayerState& p = w.player(seat);
    const std::int32_t a = p.trampoline;
    if (a < 1) return;
    p.trampoline = a - 1;
    const std::int32_t total = w.tuning.trampoline_ticks;
    if (std::int64_t{total} - a + 1 != total / 2) return;

    // Midpoint of the jump: come down on a random open tile up to two tiles away, never
    // in the player's own row or column.
    const int column = column_of(p.x);
    const int row = row_of(p.y);
    for (int attempt = 0; attempt < kLandingDraws; ++attempt) {
        const int ox = static_cast<int>(w.draw() % 5) - 2;
        const int oy = static_cast<int>(w.draw() % 5) - 2;
        if (ox == 0 || oy == 0) continue;
        const int c = column + ox;
        const int r = row + oy;
        if (!in_board(c, r)) continue;
        const int i = cell_index(c, r);
        if (w.tiles[i] != kTileEmpty || w.burn_timer[i] != 0 || resting_bomb_at(w, c, r) >= 0)
            continue;
        p.x = centre_x(c);
        p.y = centre_y(r);
        break;
    }
    --p.trampoline;
}

}  // namespace zephon::sim
