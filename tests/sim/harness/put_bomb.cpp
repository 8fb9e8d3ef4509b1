/*
 * Builds a Bomb from a BombAt and appends it to the World directly. It takes the next bomb id and
 * stamps the current tick, so tests can set up bombs without the placing rules.
 */
#include "tests/sim/harness/put_bomb.h"

namespace zephon::sim::test {

Bomb& put_bomb(World& w, const BombAt& at) {
    Bomb b;
    b.active = 1;
    b.id = w.next_bomb_id++;
    b.owner = b.colour = static_cast<std::uint8_t>(at.owner);
    b.x = centre_x(at.column);
    b.y = centre_y(at.row);
    b.flame = at.flame;
    b.countdown = at.countdown;
    b.fuse = at.fuse;
    b.remote = at.remote ? 1 : 0;
    b.placed_tick = w.tick_count;
    w.bombs.push_back(b);
    // Only a counted bomb raises bombs_out, which keeps the invariant count consistent.
    if (at.counted) ++w.player(at.owner).bombs_out;
    return w.bombs.back();
}

}  // namespace zephon::sim::test
