// Bombs: creation, fuses, sliding (kicks, conveyors, arrows, jelly bounces) and flight
// (punches, throws, bounces over whatever is taken, wrapping around the board edges).

#include "sim/rules/bombs.h"

#include <algorithm>

#include "sim/directions.h"
#include "sim/rules/explosions.h"
#include "sim/rules/movement.h"
#include "sim/rules/phases.h"
#include "sim/rules/player_actions.h"

namespace zephon::sim {
namespace {

// The board's size in position units, used to wrap flight targets that lie off an edge back onto
// the board.
constexpr std::int32_t kBoardW = kColumns * kTileW;  // 60000
constexpr std::int32_t kBoardH = kRows * kTileH;     // 39600

// Directions are numbered 0 up, 1 right, 2 down, 3 left, as sign_of below bears out.
bool horizontal(int direction) { return direction == 1 || direction == 3; }
// +1 for right and down, -1 for up and left.
int sign_of(int direction) { return direction == 1 || direction == 2 ? 1 : -1; }

bool short_fused(const PlayerState& p) { return p.has(DiseaseKind::ShortFuse); }

// A slide may not go on into this tile. An item lying there does not block: the bomb
// runs it over and it burns.
bool slide_blocked(World& w, int column, int row) {
    // A tile off the board blocks, and so do a taken, burning or warp tile; a bomb or living
    // player there blocks before any item is burnt.
    if (resting_bomb_at(w, column, row) >= 0 || living_player_at(w, column, row) >= 0) return true;
    burn_item(w, column, row);
    if (!in_board(column, row)) return true;
    const int i = cell_index(column, row);
    return w.tiles[i] != kTileEmpty || w.burn_timer[i] != 0 || w.specials[i] == kSpecialWarp;
}

// A jelly bomb turns back and keeps sliding; any other bomb stops where it is.
void stop_or_bounce(World& w, Bomb& b, int column, int row) {
    // A jelly bomb keeps sliding with its facing reversed, so the caller's slide continues the
    // other way on a later step.
    if (b.jelly) {
        b.facing = facing_of_direction(opposite_direction(direction_of_facing(b.facing)));
        w.emit(SimEventKind::JellyBounced, kNoPlayer, column, row, 0);
    } else {
        b.sliding = 0;
        w.emit(SimEventKind::BombStopped, kNoPlayer, column, row, 0);
    }
}

void put_on_centre(Bomb& b, int column, int row) {
    b.x = centre_x(column);
    b.y = centre_y(row);
}

// flight_left counts down each tick; while at least 2 remain the bomb sits on the straight line
// from start to target. With flight_total 4: left 4 gives done 1 (a quarter of the way), left 2
// gives done 3, and left 1 is the landing. The products are taken in 64 bits.
void flight_step(World& w, std::size_t index) {
    Bomb& b = w.bombs[index];
    const std::int32_t left = b.flight_left;
    b.flight_left = left - 1;
    if (left >= 2) {
        const std::int64_t done = std::int64_t{b.flight_total} - left + 1;
        b.x = static_cast<std::int32_t>(b.from_x +
                                        (std::int64_t{b.to_x} - b.from_x) * done / b.flight_total);
        b.y = static_cast<std::int32_t>(b.from_y +
                                        (std::int64_t{b.to_y} - b.from_y) * done / b.flight_total);
        return;
    }

    // Landing; a flight off one edge comes down on the opposite side.
    const int column = ((b.to_x % kBoardW + kBoardW) % kBoardW) / kTileW;
    // Wrapping: a target x of -1000 gives (-1000 % 60000 + 60000) % 60000 = 59000, which lies in
    // the last column.
    const int row = ((b.to_y % kBoardH + kBoardH) % kBoardH) / kTileH;
    put_on_centre(b, column, row);
    const bool target_in_board = b.to_x >= 0 && b.to_x < kBoardW && b.to_y >= 0 && b.to_y < kBoardH;
    // Only a jelly bomb aimed inside the board may turn, with a 1 in jelly_turn_chance chance; a
    // second draw picks the side. Bit 0 gives direction-1 and bit 1 gives direction-3, masked to
    // 0..3, so facing 1 turns to 0 or 2.
    if (b.jelly && target_in_board && w.random_mod(w.tuning.jelly_turn_chance) == 0) {
        const std::uint32_t r = w.draw();
        const int turned = (direction_of_facing(b.facing) - 1 - 2 * static_cast<int>(r & 1)) & 3;
        b.facing = facing_of_direction(turned);
    }
    w.emit(SimEventKind::BombBounced, kNoPlayer, column, row, 0);

    const int i = cell_index(column, row);
    // A free tile with a living player hits that player's head and the bomb bounces on; a free
    // tile without a warp is where the bomb lands. A taken or warp tile makes it bounce on too.
    const bool taken = w.tiles[i] != kTileEmpty || w.burn_timer[i] != 0 ||
                       resting_bomb_at(w, column, row) >= 0 || w.items[i] != kNoItem;
    if (!taken) {
        const int hit = living_player_at(w, column, row);
        if (hit >= 0) {
            head_hit(w, hit, column, row);
        } else if (w.specials[i] != kSpecialWarp) {
            // The bomb is reached again by index rather than through b, since the calls above take
            // the whole World.
            Bomb& landed = w.bombs[index];
            landed.flying = 0;
            // A bomb that lands in flames is queued to detonate rather than exploding here.
            if (w.flame_timer[i] > 0) queue_detonation(w, landed.id, kNoDirection);
            return;
        }
    }
    Bomb& bouncing = w.bombs[index];
    // Bouncing is one more tile in the current facing with the tuning's bounce arc, so the bomb
    // keeps hopping until it finds a free tile.
    start_flight(w, bouncing, bouncing.facing, 1, w.tuning.bounce_arc);
}

}  // namespace

void create_bomb(World& w, int seat, int column, int row, int extra) {
    PlayerState& p = w.player(seat);
    const Tuning& t = w.tuning;
    Bomb b;
    b.active = 1;
    b.id = w.next_bomb_id++;
    b.owner = static_cast<std::uint8_t>(seat);
    b.colour = static_cast<std::uint8_t>(seat);
    put_on_centre(b, column, row);
    b.placed_tick = w.tick_count;

    // A trigger player gets remote bombs until remote_used reaches bombs_max. A countdown of -1
    // never passes the countdown > 0 test in fuse_tick, so a remote bomb has no fuse.
    const bool remote = p.trigger && p.remote_used < p.bombs_max;
    if (remote) ++p.remote_used;
    // Short fuse takes a third of the fuse but at least one tick: 60 gives 20 and 2 gives 1.
    b.fuse = short_fused(p) ? std::max(1, t.fuse_ticks / 3) : t.fuse_ticks;
    b.countdown = remote ? -1 : b.fuse + extra;
    b.flame = p.has(DiseaseKind::ShortFlame) ? 1 : p.flame;
    // Gold flame overrides the short-flame disease as well.
    if (p.goldflame) b.flame = 15;

    // Jelly and remote bombs are never duds. Otherwise, once tick_count reaches next_dud_tick, the
    // next check is scheduled and a 1 in dud_chance draw holds the fuse for dud_delay_ticks.
    if (p.jelly && !remote) {
        b.jelly = 1;
    } else {
        b.remote = remote ? 1 : 0;
        if (!remote && w.tick_count >= w.next_dud_tick) {
            w.next_dud_tick += dud_interval(w);
            if (w.random_mod(t.dud_chance) == 0) b.dud_delay = t.dud_delay_ticks;
        }
    }

    ++p.bombs_out;
    w.bombs.push_back(b);
    // The datum is 1 when the bomb was dropped automatically.
    w.emit(SimEventKind::BombPlaced, seat, column, row, auto_dropping(p) ? 1 : 0);
}

// A dud delay holds the countdown, and a flying bomb does not count down.
void fuse_tick(World& w) {
    for (std::size_t i = 0; i < w.bombs.size(); ++i) {
        Bomb& b = w.bombs[i];
        if (!b.active) continue;
        if (b.dud_delay > 0) {
            --b.dud_delay;
        } else if (!b.flying && b.countdown > 0) {
            if (--b.countdown == 0) explode_bomb(w, i, -1);
        }
    }
}

// A resting bomb on a conveyor is pushed one tick's conveyor distance and then marked not sliding
// again, so it moves only while it stays on a conveyor.
void bombs_tick(World& w) {
    for (std::size_t i = 0; i < w.bombs.size(); ++i) {
        Bomb& b = w.bombs[i];
        if (!b.active) continue;
        if (b.flying) {
            flight_step(w, i);
        } else if (b.sliding) {
            slide_bomb(w, i, w.tuning.kick_speed);
        } else {
            const int conveyor = conveyor_direction(w, b.x, b.y);
            if (conveyor >= 0) {
                b.facing = facing_of_direction(conveyor);
                b.sliding = 1;
                slide_bomb(w, i, conveyor_push_speed(w.tuning));
                w.bombs[i].sliding = 0;
            }
        }
    }
}

// Moves in steps that end at tile centres, so arrows, stop requests and obstacles are checked at
// each centre crossed. Fewer than 1 unit does nothing.
void slide_bomb(World& w, std::size_t index, std::int32_t units) {
    std::int64_t a = units;
    if (a < 1) return;
    while (w.bombs[index].sliding) {
        Bomb& b = w.bombs[index];
        const int column = column_of(b.x);
        const int row = row_of(b.y);
        // Flames under a sliding bomb queue its detonation and end this move, even for a jelly
        // bomb that turns back.
        if (in_board(column, row) && w.flame_timer[cell_index(column, row)] > 0) {
            queue_detonation(w, b.id, kNoDirection);
            stop_or_bounce(w, b, column, row);
            return;
        }

        // Distance ahead to the cell's centre along the slide; zero or less at or past it.
        int d = direction_of_facing(b.facing);
        auto to_centre = [&] {
            const std::int64_t centre = horizontal(d) ? centre_x(column) : centre_y(row);
            const std::int64_t position = horizontal(d) ? b.x : b.y;
            return (centre - position) * sign_of(d);
        };
        std::int64_t u = to_centre();
        if (u <= 0) {
            const bool on_centre = b.x == centre_x(column) && b.y == centre_y(row);
            if (on_centre && in_board(column, row) &&
                w.specials[cell_index(column, row)] == kSpecialArrow) {
                b.facing = facing_of_direction(w.directions[cell_index(column, row)]);
                b.stop_requested = 0;
                d = direction_of_facing(b.facing);
            }
            if (b.stop_requested) {
                put_on_centre(b, column, row);
                b.sliding = 0;
                b.stop_requested = 0;
                w.emit(SimEventKind::BombStopped, kNoPlayer, column, row, 0);
                return;
            }
            if (slide_blocked(w, column + kDx[d], row + kDy[d])) {
                Bomb& stopped = w.bombs[index];
                put_on_centre(stopped, column, row);
                stopped.stop_requested = 0;
                stop_or_bounce(w, stopped, column, row);
                return;
            }
            // At or just past a centre, the distance becomes the one to the next centre; exactly
            // on a centre moving right, that is a full tile width.
            u = to_centre() + (horizontal(d) ? kTileW : kTileH);
        }

        Bomb& moving = w.bombs[index];
        // m never passes the next centre: 1500 units with a centre 400 ahead move 400 and loop
        // with 1100 left.
        const std::int64_t m = std::min(u, a);
        if (horizontal(d))
            moving.x = static_cast<std::int32_t>(moving.x + m * sign_of(d));
        else
            moving.y = static_cast<std::int32_t>(moving.y + m * sign_of(d));
        a -= m;
        if (a < 1) return;
    }
}

void start_flight(const World& w, Bomb& bomb, int facing, int tiles, int arc) {
    const int d = direction_of_facing(facing);
    bomb.flying = 1;
    bomb.sliding = 0;
    bomb.from_x = bomb.x;
    bomb.from_y = bomb.y;
    bomb.to_x = bomb.x + kDx[d] * tiles * kTileW;
    bomb.to_y = bomb.y + kDy[d] * tiles * kTileH;
    bomb.facing = static_cast<std::uint8_t>(facing);
    bomb.arc = arc;
    const std::int64_t span = std::int64_t{tiles} * (horizontal(d) ? kTileW : kTileH);
    // The flight lasts span / flight_speed ticks, at least one, and a flight_speed below 1 counts
    // as 1: 8000 units at 1000 take 8 ticks. The target may lie off the board and is wrapped on
    // landing.
    bomb.flight_total = static_cast<std::int32_t>(
        std::max<std::int64_t>(1, span / std::max(1, w.tuning.flight_speed)));
    bomb.flight_left = bomb.flight_total;
}

}  // namespace zephon::sim
