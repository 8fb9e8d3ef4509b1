// Explosions and flames: the explosion phase, the four flame arms, bricks and items in
// their way, chain reactions one tick per link, and the decay of flames and bricks.

#include "sim/rules/explosions.h"

#include <algorithm>

#include "sim/directions.h"
#include "sim/rules/phases.h"

namespace zephon::sim {
namespace {

constexpr int kShapeCentre = 8;
constexpr int kShapeMiddle = 4;  // added to the direction index for a piece inside an arm
constexpr int kSwapDraws = 200;

std::uint8_t timer_value(std::int32_t ticks) {
    return static_cast<std::uint8_t>(std::clamp(ticks, 1, 255));
}

void put_flame(World& w, int i, int owner, int colour, int shape) {
    w.flame_timer[i] = timer_value(w.tuning.flame_ticks);
    w.flame_owner[i] = static_cast<std::uint8_t>(owner);
    w.flame_colour[i] = static_cast<std::uint8_t>(colour);
    w.flame_shape[i] = static_cast<std::uint8_t>(shape);
}

// Items too strong to hand out in the first seconds of a round.
bool strong_item(int kind) {
    return kind == static_cast<int>(PowerupKind::Punch) ||
           kind == static_cast<int>(PowerupKind::Grab) ||
           kind == static_cast<int>(PowerupKind::Disease3);
}

// One random_tile draw, as a cell index.
int random_cell(World& w) {
    int column = 0;
    int row = 0;
    random_tile(w, column, row);
    return cell_index(column, row);
}

// A bomb hit by a flame goes off without the arm that would point back at its source.
std::uint8_t skip_toward_source(int facing) {
    return static_cast<std::uint8_t>(opposite_direction(direction_of_facing(facing)));
}

}  // namespace

void queue_detonation(World& w, std::int32_t bomb_id, std::uint8_t skip) {
    w.detonations.push_back(DetonationRequest{bomb_id, skip});
}

void detonate_queued(World& w) {
    if (w.detonations.empty()) return;
    // Requests made by these explosions wait for the next tick.
    std::vector<DetonationRequest> taken;
    taken.swap(w.detonations);
    for (std::size_t i = 0; i < w.bombs.size(); ++i) {
        if (!w.bombs[i].active) continue;
        const std::int32_t id = w.bombs[i].id;
        const auto last =
            std::find_if(taken.rbegin(), taken.rend(),
                         [id](const DetonationRequest& r) { return r.bomb_id == id; });
        if (last == taken.rend()) continue;
        explode_bomb(w, i, last->skip <= 3 ? last->skip : -1);
    }
    // Hand the buffer back so that later ticks reuse it.
    if (w.detonations.empty()) {
        taken.clear();
        w.detonations.swap(taken);
    }
}

void explode_bomb(World& w, std::size_t index, int skip) {
    Bomb& b = w.bombs[index];
    if (!b.active) return;
    b.active = 0;
    release_bomb_slot(w, b.owner);
    const int column = column_of(b.x);
    const int row = row_of(b.y);
    const int owner = b.owner;
    const int colour = b.colour;
    const std::int32_t length = b.flame;
    w.emit(SimEventKind::Explosion, owner, column, row, 0);

    if (in_board(column, row)) {
        put_flame(w, cell_index(column, row), owner, colour, kShapeCentre);
        burn_item(w, column, row);
    }
    for (int d = 0; d < 4; ++d) {
        if (d == skip) continue;
        // An arm leaves the board after at most 15 cells, so a huge length costs nothing.
        for (std::int32_t distance = 1; distance <= length; ++distance) {
            if (!spread_flame(w, column + kDx[d] * distance, row + kDy[d] * distance, owner, colour,
                              facing_of_direction(d), distance == length)) {
                break;
            }
        }
    }
}

bool spread_flame(World& w, int column, int row, int owner, int colour, int facing, bool last) {
    if (!in_board(column, row)) return false;
    const int bomb = resting_bomb_at(w, column, row);
    if (bomb >= 0) {
        // The bomb is set off next tick and credited to the flame's owner.
        Bomb& hit = w.bombs[static_cast<std::size_t>(bomb)];
        if (hit.owner != owner && owner >= 0 && owner < kSeats) {
            release_bomb_slot(w, hit.owner);
            ++w.player(owner).bombs_out;
            hit.owner = static_cast<std::uint8_t>(owner);
        }
        queue_detonation(w, hit.id, skip_toward_source(facing));
        return false;
    }
    const int i = cell_index(column, row);
    if (w.items[i] != kNoItem) {
        burn_item(w, column, row);
        return false;
    }
    if (w.tiles[i] == kTileBrick) {
        w.burn_timer[i] = timer_value(w.tuning.brick_burn_ticks);
        w.draw();  // kept for the generator's sequence; the value is not used
        late_item_swap(w, column, row);
        const std::uint8_t kind = w.hidden_items[i];
        if (kind != kNoItem) {
            w.items[i] = kind;
            w.hidden_items[i] = kNoItem;
            w.emit(SimEventKind::PowerupRevealed, kNoPlayer, column, row, kind);
        }
        w.emit(SimEventKind::BrickDestroyed, kNoPlayer, column, row, 0);
        return false;
    }
    // Solid walls, and any tile value a board should not hold, stop the arm.
    if (w.tiles[i] != kTileEmpty) return false;
    put_flame(w, i, owner, colour, direction_of_facing(facing) + (last ? 0 : kShapeMiddle));
    return true;
}

void burn_item(World& w, int column, int row) {
    if (!in_board(column, row)) return;
    const int i = cell_index(column, row);
    const std::uint8_t kind = w.items[i];
    if (kind == kNoItem) return;
    w.emit(SimEventKind::PowerupBurned, kNoPlayer, column, row, kind);
    w.items[i] = kNoItem;
    if (kind == static_cast<std::uint8_t>(PowerupKind::Disease) && !w.tuning.diseases_destroyable) {
        scatter_item(w, kind);
    }
}

void late_item_swap(World& w, int column, int row) {
    const int i = cell_index(column, row);
    const std::uint8_t strong = w.hidden_items[i];
    if (!strong_item(strong)) return;
    if (static_cast<std::int64_t>(w.tick_count) >= std::int64_t{w.tuning.late_item_seconds} * 20)
        return;

    // First choice: trade places with a weaker item under another brick.
    for (int n = 0; n < kSwapDraws; ++n) {
        const int j = random_cell(w);
        if (w.tiles[j] != kTileBrick) continue;
        const bool hidden = w.hidden_items[j] != kNoItem;
        const std::uint8_t other = hidden ? w.hidden_items[j] : w.items[j];
        if (other == kNoItem || strong_item(other)) continue;
        if (hidden) {
            std::swap(w.hidden_items[i], w.hidden_items[j]);
        } else {
            w.items[j] = kNoItem;
            w.hidden_items[j] = strong;
            w.hidden_items[i] = kNoItem;
            w.items[i] = other;
        }
        return;
    }
    // Otherwise hide it under a brick that hides nothing.
    for (int n = 0; n < kSwapDraws; ++n) {
        const int j = random_cell(w);
        if (w.tiles[j] == kTileBrick && w.hidden_items[j] == kNoItem && w.items[j] == kNoItem) {
            w.hidden_items[j] = strong;
            w.hidden_items[i] = kNoItem;
            return;
        }
    }
}

void decay_tick(World& w) {
    for (int i = 0; i < kCells; ++i) {
        if (w.flame_timer[i] > 0) --w.flame_timer[i];
        if (w.burn_timer[i] > 0) {
            --w.burn_timer[i];
            if (w.burn_timer[i] == 0 && w.tiles[i] == kTileBrick) w.tiles[i] = kTileEmpty;
        }
    }
}

}  // namespace zephon::sim
