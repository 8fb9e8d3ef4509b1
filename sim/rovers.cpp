// Board monsters: where they appear at the start of a round.

#include <cstdlib>

#include "sim/phases.h"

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
            w.emit(SimEventKind::RoverSpawned, static_cast<int>(w.rovers.size() - 1), column, row, kind);
            break;
        }
    }
}

}  // namespace zephon::sim
