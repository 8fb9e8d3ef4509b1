// The button actions of a player and the kick.

#include "sim/rules/player_actions.h"

#include "sim/directions.h"
#include "sim/rules/bombs.h"
#include "sim/rules/explosions.h"
#include "sim/rules/phases.h"

namespace zephon::sim {
namespace {

// Flight length in tiles, shared by throws and punches.
constexpr int kThrowTiles = 3;

}  // namespace

// Buttons act on rising edges, found by comparing with the states kept from the previous call.
// During an auto-drop, button 1 counts as held and as not held before, so every call tries a drop
// even when input is suppressed.
void player_actions(World& w, int seat, bool suppress, const SeatInput& in) {
    PlayerState& p = w.player(seat);
    const bool forced = auto_dropping(p);
    const bool b1 = forced || (!suppress && in.button1);
    const bool was1 = forced ? false : p.button1_was != 0;
    const bool b2 = !suppress && in.button2;
    const bool was2 = p.button2_was != 0;

    // Letting go of button 1 throws a carried bomb. A forced drop throws it at once.
    if (p.holding && (forced || !b1)) throw_bomb(w, seat);
    // A press of button 2 does three things in order: it stops sliding bombs, punches if button 1
    // is not held, and triggers a remote bomb.
    if (b2 && !was2) {
        if (p.kicker) stop_bombs(w, seat);
        if (p.punch && !b1) punch_bomb(w, seat);
        if (p.trigger) trigger_bomb(w, seat);
    }
    if (b1 && !was1 && !p.has(DiseaseKind::NoBombs)) {
        const int under = resting_bomb_at(w, column_of(p.x), row_of(p.y));
        const bool own = under >= 0 && w.bombs[static_cast<std::size_t>(under)].owner == seat;
        // A grab of the player's own bomb comes before spooge, and spooge never runs during a
        // forced drop. Otherwise place_bomb is called, which refuses if a bomb already rests on
        // the cell.
        if (p.grab && own)
            grab_bomb(w, seat);
        else if (p.spooge && !forced && own)
            line_bombs(w, seat);
        else
            place_bomb(w, seat);
    }
    p.button1_was = b1 ? 1 : 0;
    p.button2_was = b2 ? 1 : 0;
}

void place_bomb(World& w, int seat) {
    PlayerState& p = w.player(seat);
    const int column = column_of(p.x);
    const int row = row_of(p.y);
    if (!in_board(column, row)) return;
    const int i = cell_index(column, row);
    // The cell must be empty, not burning and free of resting bombs.
    if (w.tiles[i] != kTileEmpty || w.burn_timer[i] != 0 || resting_bomb_at(w, column, row) >= 0)
        return;
    if (p.bombs_out >= p.bombs_max) return;
    if (w.specials[i] == kSpecialWarp) {
        // Nothing may lie on a warp; only a forced drop goes unannounced.
        if (!auto_dropping(p)) w.emit(SimEventKind::DropRefused, seat, column, row, 0);
        return;
    }
    create_bomb(w, seat, column, row, 0);
}

void line_bombs(World& w, int seat) {
    PlayerState& p = w.player(seat);
    if (p.bombs_out >= p.bombs_max) return;
    const int d = direction_of_facing(p.facing);
    int column = column_of(p.x);
    int row = row_of(p.y);
    // The line starts one cell ahead in the facing direction. It stops at a player, the board
    // edge, a closed or burning tile, an item, a resting bomb, or full capacity. Example: facing
    // right from column 3 with two free slots gives bombs at columns 4 and 5 with delays 1 and 2.
    for (int k = 1;; ++k) {
        column += kDx[d];
        row += kDy[d];
        if (living_player_at(w, column, row) >= 0 || !in_board(column, row)) return;
        const int i = cell_index(column, row);
        if (w.tiles[i] != kTileEmpty || w.burn_timer[i] != 0 || w.items[i] != kNoItem) return;
        if (resting_bomb_at(w, column, row) >= 0) return;
        // Each bomb of the line goes off one tick after the one before it.
        create_bomb(w, seat, column, row, k);
        if (p.bombs_out >= p.bombs_max) return;
    }
}

void grab_bomb(World& w, int seat) {
    PlayerState& p = w.player(seat);
    const int column = column_of(p.x);
    const int row = row_of(p.y);
    const int index = resting_bomb_at(w, column, row);
    if (index < 0) return;
    Bomb& b = w.bombs[static_cast<std::size_t>(index)];
    // The held_* fields keep the bomb while it is carried, and throw_bomb rebuilds it from them.
    p.holding = 1;
    p.held_owner = b.owner;
    p.held_colour = b.colour;
    p.held_fuse = b.fuse;
    p.held_flame = b.flame;
    p.held_jelly = b.jelly;
    p.held_remote = b.remote;
    // The carried bomb still counts against its owner's capacity; its countdown and dud
    // delay are gone, a throw restarts the full fuse.
    b.active = 0;
    // The extra tick in the lock covers the tick in which it is set.
    p.lock = w.tuning.grab_lock_ticks + 1;
    w.emit(SimEventKind::BombGrabbed, seat, column, row, 0);
}

void throw_bomb(World& w, int seat) {
    PlayerState& p = w.player(seat);
    Bomb b;
    b.active = 1;
    // The thrown bomb gets a fresh id, so detonations queued for the grabbed bomb's old id no
    // longer match it.
    b.id = w.next_bomb_id++;
    // Setting the current tick means trigger_bomb cannot set this bomb off in the tick it is
    // thrown.
    b.placed_tick = w.tick_count;
    b.owner = p.held_owner;
    b.colour = p.held_colour;
    b.x = p.x;
    b.y = p.y;
    b.fuse = p.held_fuse;
    // A remote bomb gets countdown -1 and waits for its trigger. Any other bomb restarts its full
    // fuse.
    b.countdown = p.held_remote ? -1 : p.held_fuse;
    b.flame = p.held_flame;
    b.jelly = p.held_jelly;
    b.remote = p.held_remote;
    start_flight(w, b, p.facing, kThrowTiles, w.tuning.throw_arc);
    w.bombs.push_back(b);
    p.holding = 0;
    w.emit(SimEventKind::BombThrown, seat, column_of(p.x), row_of(p.y), 0);
}

void punch_bomb(World& w, int seat) {
    const PlayerState& p = w.player(seat);
    const int d = direction_of_facing(p.facing);
    const int column = column_of(p.x) + kDx[d];
    const int row = row_of(p.y) + kDy[d];
    const int index = resting_bomb_at(w, column, row);
    if (index >= 0)
        start_flight(w, w.bombs[static_cast<std::size_t>(index)], p.facing, kThrowTiles,
                     w.tuning.throw_arc);
    // Emitted even when no bomb was there; the value is 1 when a bomb was hit and 0 when not.
    w.emit(SimEventKind::BombPunched, seat, column, row, index >= 0 ? 1 : 0);
}

void kick_bomb(World& w, int seat, int facing) {
    const PlayerState& p = w.player(seat);
    if (!p.kicker) return;
    const int d = direction_of_facing(facing);
    const int column = column_of(p.x) + kDx[d];
    const int row = row_of(p.y) + kDy[d];
    const int index = resting_bomb_at(w, column, row);
    if (index < 0) return;
    const int beyond_c = column + kDx[d];
    const int beyond_r = row + kDy[d];
    if (!in_board(beyond_c, beyond_r)) return;
    const int beyond = cell_index(beyond_c, beyond_r);
    // The kick only happens if the cell beyond the bomb is on the board, empty, not burning and
    // free of bombs.
    if (w.tiles[beyond] != kTileEmpty || w.burn_timer[beyond] != 0 ||
        resting_bomb_at(w, beyond_c, beyond_r) >= 0)
        return;

    Bomb& b = w.bombs[static_cast<std::size_t>(index)];
    if (b.sliding) {
        // A second kick in the bomb's own direction does nothing. A kick in another direction
        // first snaps the bomb to its tile centre, then turns it.
        if (b.facing == facing) return;
        b.x = centre_x(column_of(b.x));
        b.y = centre_y(row_of(b.y));
    }
    b.sliding = 1;
    b.facing = static_cast<std::uint8_t>(facing);
    w.emit(SimEventKind::BombKicked, seat, column_of(b.x), row_of(b.y), 0);
}

void stop_bombs(World& w, int seat) {
    for (Bomb& b : w.bombs) {
        // Only the player's own bombs that are sliding, not flying and not jelly get the stop
        // request.
        if (b.active && b.owner == seat && b.sliding && !b.flying && !b.jelly) b.stop_requested = 1;
    }
}

void trigger_bomb(World& w, int seat) {
    for (const Bomb& b : w.bombs) {
        // A bomb placed in this very tick cannot be set off yet.
        if (b.active && b.remote && b.owner == seat && !b.flying && b.placed_tick < w.tick_count) {
            queue_detonation(w, b.id, kNoDirection);
            return;
        }
    }
}

}  // namespace zephon::sim
