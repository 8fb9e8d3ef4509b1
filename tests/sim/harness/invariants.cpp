/*
 * Checks a World for the bookkeeping the rules must keep after each full tick. It collects one
 * message per broken rule instead of stopping at the first. The checks cover bombs, each seat's
 * bombs_out count, present players, rovers and the per-cell item and flame codes. run_frames ticks
 * a world through scripted frames and runs this check after every tick.
 */
#include "tests/sim/harness/invariants.h"

#include <set>

namespace zephon::sim::test {
namespace {

// The bounds use the same units as positions: kColumns tiles of kTileW across and kRows tiles of
// kTileH down. The far edge itself counts as off the board.
bool on_board(std::int32_t x, std::int32_t y) {
    return x >= 0 && x < kColumns * kTileW && y >= 0 && y < kRows * kTileH;
}

std::string seat_name(int seat) { return "seat " + std::to_string(seat) + ": "; }

}  // namespace

std::vector<std::string> broken_invariants(const World& w) {
    std::vector<std::string> broken;
    auto fail = [&](std::string message) { broken.push_back(std::move(message)); };

    std::set<std::int32_t> ids;
    for (std::size_t i = 0; i < w.bombs.size(); ++i) {
        const Bomb& b = w.bombs[i];
        const std::string name =
            "bomb " + std::to_string(i) + " (id " + std::to_string(b.id) + "): ";
        if (!b.active) fail(name + "inactive bomb left in the list after the tick");
        if (!ids.insert(b.id).second) fail(name + "duplicate id");
        // Ids must lie in 1..next_bomb_id-1, which holds when ids are taken as next_bomb_id++, as
        // put_bomb does.
        if (b.id < 1 || b.id >= w.next_bomb_id) fail(name + "id outside 1..next_bomb_id-1");
        // Only grounded bombs must be on the board; bombs in flight are exempt.
        if (!b.flying && !on_board(b.x, b.y)) fail(name + "grounded bomb off the board");
        if (b.owner >= kSeats) fail(name + "owner is not a seat");
    }

    for (int s = 0; s < kSeats; ++s) {
        const PlayerState& p = w.players[s];
        int expected_out = 0;
        // A seat's expected count is its active bombs plus every bomb any player carries with
        // held_owner equal to that seat. So a carried bomb still counts for its owner.
        for (const Bomb& b : w.bombs) expected_out += (b.active && b.owner == s) ? 1 : 0;
        for (const PlayerState& carrier : w.players)
            expected_out += (carrier.holding && carrier.held_owner == s) ? 1 : 0;
        if (p.bombs_out != expected_out) {
            fail(seat_name(s) + "bombs_out " + std::to_string(p.bombs_out) + " but " +
                 std::to_string(expected_out) + " bombs on the board or carried");
        }
        // bombs_out is checked for absent seats as well; the remaining checks apply only to
        // present ones.
        if (!p.present) continue;
        // Positions must be multiples of kPixel; adding 50 to x breaks exactly this check in the
        // harness test.
        if (p.x % kPixel != 0 || p.y % kPixel != 0) {
            fail(seat_name(s) + "position (" + std::to_string(p.x) + ", " + std::to_string(p.y) +
                 ") not a whole pixel");
        }
        if (!on_board(p.x, p.y)) fail(seat_name(s) + "off the board");
        if (!p.alive && p.holding) fail(seat_name(s) + "dead but still carrying a bomb");
        if (p.facing > 3) fail(seat_name(s) + "facing code above 3");
    }

    for (std::size_t i = 0; i < w.rovers.size(); ++i) {
        const Rover& r = w.rovers[i];
        if (!r.alive) fail("rover " + std::to_string(i) + ": dead rover left in the list");
        if (!on_board(r.x, r.y)) fail("rover " + std::to_string(i) + ": off the board");
    }

    for (int c = 0; c < kCells; ++c) {
        const std::string cell = "cell " + std::to_string(c) + ": ";
        // kNoItem means no item; any other code must be below kPowerupKinds.
        if (w.items[c] != kNoItem && w.items[c] >= kPowerupKinds)
            fail(cell + "visible item of no kind");
        if (w.hidden_items[c] != kNoItem && w.hidden_items[c] >= kPowerupKinds)
            fail(cell + "hidden item of no kind");
        if (w.hidden_items[c] != kNoItem && w.tiles[c] != kTileBrick)
            fail(cell + "hidden item outside a brick");
        if (w.flame_shape[c] > 8) fail(cell + "flame shape above 8");
    }
    return broken;
}

std::vector<SimEvent> run_frames(World& w, const std::vector<InputFrame>& frames) {
    std::vector<SimEvent> all;
    for (std::size_t t = 0; t < frames.size(); ++t) {
        w.fixed_tick(frames[t]);
        // Appends whatever w.events holds after each tick, in tick order.
        all.insert(all.end(), w.events.begin(), w.events.end());
        const std::vector<std::string> broken = broken_invariants(w);
        EXPECT_THAT(broken, ::testing::IsEmpty())
            << "after scripted tick " << t << " (world tick " << w.tick_count << ")";
        // Stops at the first tick with a broken invariant, so one fault is reported once rather
        // than on every later tick. The returned events run up to and including that tick.
        if (!broken.empty()) break;
    }
    return all;
}

}  // namespace zephon::sim::test
