// Players against their tiles: picking items up, dying in flames, and the power-ups a
// player loses by dying or by a bomb on the head.

#include "sim/rules/pickups.h"

#include <algorithm>

#include "sim/rules/diseases.h"
#include "sim/rules/phases.h"
#include "sim/rules/powerups.h"

namespace zephon::sim {

namespace {

constexpr int kRandomItemDraws = 200;

// The random item turns into a permitted kind 0..11, or into nothing when the draws keep
// hitting forbidden kinds.
int resolve_random_item(World& w) {
    for (int attempt = 0; attempt < kRandomItemDraws; ++attempt) {
        // Each attempt uses one draw, and % 12 limits the result to kinds 0..11. If every one of
        // the 200 draws lands on a forbidden kind, the item is worth nothing.
        const int kind = static_cast<int>(w.draw() % 12);
        if (!w.forbidden[kind]) return kind;
    }
    return kNoItem;
}

void pick_up(World& w, int seat, int column, int row, int kind) {
    // The cure is tried before the item acts, so a disease caught from this same item cannot be
    // cured by it.
    cure_on_pickup(w, seat);
    if (kind == static_cast<int>(PowerupKind::Random)) kind = resolve_random_item(w);
    if (kind == static_cast<int>(PowerupKind::Disease)) {
        infect(w, seat, 1);
    } else if (kind == static_cast<int>(PowerupKind::Disease3)) {
        infect(w, seat, 3);
    } else if (kind < kPowerupKinds) {
        apply_powerup(w, seat, kind);
        w.emit(SimEventKind::PowerupPicked, seat, column, row, kind);
    }
}

}  // namespace

bool check_player_tile(World& w, int seat) {
    if (seat < 0 || seat >= kSeats) return false;
    PlayerState& p = w.players[seat];
    if (!p.living()) return false;
    const int column = column_of(p.x), row = row_of(p.y);
    if (!in_board(column, row)) return false;
    const int cell = cell_index(column, row);
    // While a trampoline jump or a warp lasts, flames do not kill, but items on the cell are still
    // picked up.
    const bool airborne = p.trampoline > 0 || p.warp > 0;

    if (w.flame_timer[cell] > 0 && !airborne) {
        take_player_down(w, seat);
        // The event's value is the owner of the flame on the cell.
        w.emit(SimEventKind::PlayerDied, seat, column, row, w.flame_owner[cell]);
        return true;
    }
    const int kind = w.items[cell];
    if (kind != kNoItem) {
        // The cell is emptied before the effect runs, so the same item cannot be picked up again
        // during that effect.
        w.items[cell] = kNoItem;
        pick_up(w, seat, column, row, kind);
    }
    return false;
}

void players_tick(World& w) {
    for (int seat = 0; seat < kSeats; ++seat) {
        // The result, whether the player died, is not needed here.
        if (w.players[seat].living()) check_player_tile(w, seat);
    }
}

void head_hit(World& w, int seat, int column, int row) {
    if (seat < 0 || seat >= kSeats) return;
    PlayerState& p = w.players[seat];
    // A hit on the head stuns the player and ends any lock, trampoline jump or warp.
    p.stun = w.tuning.head_hit_stun_ticks;
    p.lock = 0;
    p.trampoline = 0;
    p.warp = 0;
    // The number of power-ups knocked loose is head_hit_items_min plus one random_mod draw over
    // head_hit_items_range.
    const std::int64_t loose =
        std::int64_t{w.tuning.head_hit_items_min} + w.random_mod(w.tuning.head_hit_items_range);
    for (std::int64_t i = 0; i < loose; ++i) lose_random_powerup(w, seat);
    w.emit(SimEventKind::HeadHit, seat, column, row, 0);
}

void take_player_down(World& w, int seat) {
    PlayerState& p = w.players[seat];
    p.alive = 0;
    if (p.holding) {
        p.holding = 0;
        // A carried bomb still counts against the owner it was grabbed from, so that owner's slot
        // is freed.
        release_bomb_slot(w, p.held_owner);
    }
    drop_powerups(w, seat);
}

}  // namespace zephon::sim
