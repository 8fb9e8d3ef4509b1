// Board monsters: where they appear at the start of a round, how they wander the
// corridors, and how they kill and die.

#include "sim/rules/rovers.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "sim/directions.h"
#include "sim/rules/phases.h"
#include "sim/rules/pickups.h"

namespace zephon::sim {
namespace {

// Rovers never appear this close (Manhattan, in tiles) to a living player.
constexpr int kSpawnClearance = 3;

bool rover_spawn_allowed(const World& w, int column, int row) {
    if (w.tiles[cell_index(column, row)] == kTileSolid) return false;
    if (resting_bomb_at(w, column, row) >= 0) return false;
    for (const PlayerState& p : w.players) {
        if (!p.living()) continue;
        const int distance = std::abs(column_of(p.x) - column) + std::abs(row_of(p.y) - row);
        if (distance <= kSpawnClearance) return false;
    }
    return true;
}

bool on_tile_centre(const Rover& r) {
    return r.x % kTileW == kTileW / 2 && r.y % kTileH == kTileH / 2;
}

bool way_open(const World& w, const Rover& r) {
    return rover_can_enter(w, r.kind, column_of(r.x) + kDx[r.direction & 3],
                           row_of(r.y) + kDy[r.direction & 3]);
}

// The choice at a tile centre: usually straight on while the way is open, otherwise a
// quarter turn either way. A rover whose new way is closed as well waits for the next tick
// (it turns again from there, so a dead end takes two decisions).
void decide_at_centre(World& w, Rover& r) {
    const bool open = way_open(w, r);
    if (open && w.random_mod(w.tuning.rover_turn_chance) != 0) return;
    r.direction = static_cast<std::uint8_t>((w.draw() & 1) != 0 ? (r.direction + 1) & 3
                                                                : (r.direction + 3) & 3);
    if (!way_open(w, r)) r.move_budget = 0;
}

// Nine sub-steps' worth of movement plus one pixel per sub-step.
std::int64_t budget_per_tick(std::int32_t speed) {
    const std::int64_t s = speed;
    return 5 * (s * 6 / 50) + 4 * (s * 5 / 50) + 9 * kPixel;
}

}  // namespace

void spawn_rovers(World& w, int kind, int count, int speed) {
    for (int n = 0; n < count; ++n) {
        for (int attempt = 0; attempt < 200; ++attempt) {
            int column = 0;
            int row = 0;
            random_tile(w, column, row);
            if (!rover_spawn_allowed(w, column, row)) continue;
            Rover r;
            r.alive = 1;
            r.kind = static_cast<std::uint8_t>(kind);
            r.x = centre_x(column);
            r.y = centre_y(row);
            r.direction = 0;
            r.speed = speed;
            w.rovers.push_back(r);
            w.emit(SimEventKind::RoverSpawned, static_cast<int>(w.rovers.size() - 1), column, row,
                   kind);
            break;
        }
    }
}

bool rover_can_enter(const World& w, int kind, int column, int row) {
    if (!in_board(column, row) || resting_bomb_at(w, column, row) >= 0) return false;
    const int cell = cell_index(column, row);
    if (kind == 2) return w.tiles[cell] != kTileSolid;
    return w.tiles[cell] == kTileEmpty && w.burn_timer[cell] == 0;
}

void rover_kill_players(World& w, int column, int row, int index) {
    for (int seat = 0; seat < kSeats; ++seat) {
        const PlayerState& p = w.player(seat);
        // Computer players are never caught, and a player in the air passes over.
        if (!p.living() || p.computer || p.trampoline > 0 || p.warp > 0) continue;
        if (column_of(p.x) != column || row_of(p.y) != row) continue;
        take_player_down(w, seat);
        w.emit(SimEventKind::RoverKilledPlayer, seat, column, row, index);
        w.emit(SimEventKind::PlayerDied, seat, column, row, kNoPlayer);
    }
}

bool move_rover(World& w, Rover& r, int index) {
    const std::int64_t budget = std::int64_t{r.move_budget} + budget_per_tick(r.speed);
    r.move_budget = static_cast<std::int32_t>(
        std::clamp<std::int64_t>(budget, std::numeric_limits<std::int32_t>::min(),
                                 std::numeric_limits<std::int32_t>::max()));
    while (r.move_budget > 0) {
        ++r.steps;
        r.move_budget -= kPixel;
        if (on_tile_centre(r) && !way_open(w, r)) {
            decide_at_centre(w, r);
            if (!way_open(w, r)) {
                r.move_budget = 0;
                break;
            }
        }
        r.x += kDx[r.direction & 3] * kPixel;
        r.y += kDy[r.direction & 3] * kPixel;
        if (on_tile_centre(r)) decide_at_centre(w, r);

        const int column = column_of(r.x), row = row_of(r.y);
        bool died = false;
        if (in_board(column, row) && w.flame_timer[cell_index(column, row)] > 0) {
            w.emit(SimEventKind::RoverDied, index, column, row,
                   w.flame_owner[cell_index(column, row)]);
            r.alive = 0;
            died = true;
        }
        // Whoever shares the tile in the step the rover burns is still caught.
        rover_kill_players(w, column, row, index);
        if (died) break;
    }
    return r.alive != 0;
}

void rovers_tick(World& w) {
    if (!w.has_rovers) return;
    int living = 0;
    for (std::size_t i = 0; i < w.rovers.size(); ++i) {
        if (w.rovers[i].alive && move_rover(w, w.rovers[i], static_cast<int>(i))) ++living;
    }
    std::erase_if(w.rovers, [](const Rover& r) { return r.alive == 0; });
    if (living > 0) {
        w.rover_free_ticks = 0;
    } else if (w.rover_free_ticks < std::numeric_limits<std::int32_t>::max()) {
        ++w.rover_free_ticks;
    }
}

}  // namespace zephon::sim
