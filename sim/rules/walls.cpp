// Hurry, the closing walls and the spiral they follow.

#include "sim/rules/walls.h"

#include <algorithm>

#include "sim/directions.h"
#include "sim/rules/phases.h"
#include "sim/rules/pickups.h"

namespace zephon::sim {

namespace {

// Ring by ring from the outer edge inward, clockwise from each ring's top-left corner.
// A turn does not move, so every corner is listed twice in a row and each ring's start
// tile comes round again at its end: those tiles close twice, one interval apart.
constexpr WallSpiral walk_spiral() {
    WallSpiral spiral;
    int x = 0, y = 0, d = 1, k = 0, b = kRows, n = 0, ring = 0;
    for (int guard = 0; guard < 100000; ++guard) {
        spiral.tiles[n++] = {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y)};
        const int nx = x + kDx[d], ny = y + kDy[d];
        if (nx < b + (kColumns - kRows) && ny < b && nx >= k && ny >= k) {
            x = nx;
            y = ny;
            continue;
        }
        d = (d + 1) & 3;
        if (d != 1) continue;
        spiral.ring_ends[ring++] = n;
        if (++k == WallSpiral::kRings) break;
        --b;
        ++x;
        ++y;
    }
    return spiral;
}

constexpr WallSpiral kSpiral = walk_spiral();
static_assert(kSpiral.ring_ends[WallSpiral::kRings - 1] == WallSpiral::kEntries);

constexpr int kWallInterval = 5;

void remove_airborne_specials(World& w) {
    for (std::uint8_t& special : w.specials) {
        if (special == kSpecialWarp || special == kSpecialTrampoline) special = kNoSpecial;
    }
}

}  // namespace

const WallSpiral& wall_spiral() { return kSpiral; }

int wall_limit(int depth) {
    const int rings = std::min(WallSpiral::kRings, std::clamp(depth, 0, 3) * 2);
    return rings > 0 ? kSpiral.ring_ends[rings - 1] : 0;
}

bool wall_at(int index, int depth, int& column, int& row) {
    if (index < 0 || index >= wall_limit(depth)) return false;
    column = kSpiral.tiles[index].column;
    row = kSpiral.tiles[index].row;
    return true;
}

void hurry_tick(World& w) {
    const std::int64_t seconds_left = w.clock / 20;
    const std::int64_t hurry_at = w.tuning.hurry_seconds;
    if (!w.hurry && seconds_left < hurry_at) {
        w.hurry = true;
        w.emit(SimEventKind::Hurry, kNoPlayer, kNoCell, kNoCell, 0);
    }
    if (seconds_left > hurry_at - 5) return;
    if (w.wall_interval == 0) {
        w.wall_interval = kWallInterval;
        w.wall_countdown = kWallInterval;
        w.wall_index = 0;
        remove_airborne_specials(w);
        return;
    }
    if (w.tuning.enclosement_depth < 1) return;
    if (w.wall_index >= wall_limit(w.tuning.enclosement_depth)) return;
    if (--w.wall_countdown > 0) return;
    w.wall_countdown = w.wall_interval;
    const WallSpiral::Tile tile = kSpiral.tiles[w.wall_index++];
    drop_wall(w, tile.column, tile.row);
}

void drop_wall(World& w, int column, int row) {
    if (!in_board(column, row)) return;
    bool first_bomb = true;
    for (Bomb& bomb : w.bombs) {
        if (!bomb.resting() || column_of(bomb.x) != column || row_of(bomb.y) != row) continue;
        if (w.tuning.stomped_bombs_detonate != 0) {
            // Only the first bomb is set off; it explodes from inside the new wall.
            if (first_bomb) {
                bomb.countdown = 1;
                bomb.dud_delay = 0;
            }
            first_bomb = false;
        } else {
            bomb.active = 0;
            release_bomb_slot(w, bomb.owner);
        }
    }

    const int cell = cell_index(column, row);
    w.tiles[cell] = kTileSolid;
    w.burn_timer[cell] = 0;
    w.flame_timer[cell] = 0;
    w.hidden_items[cell] = kNoItem;
    w.items[cell] = kNoItem;

    for (int seat = 0; seat < kSeats; ++seat) {
        PlayerState& p = w.players[seat];
        // A player in the air comes down later inside the wall and lives on there.
        if (!p.living() || p.trampoline != 0 || p.warp != 0) continue;
        if (column_of(p.x) != column || row_of(p.y) != row) continue;
        take_player_down(w, seat);
        w.emit(SimEventKind::PlayerDied, seat, column, row, kNoPlayer);
    }
    w.emit(SimEventKind::WallClosed, kNoPlayer, column, row, 0);
}

}  // namespace zephon::sim
