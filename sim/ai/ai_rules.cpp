// The eight rules of a computer player's decision chain and its input operations.

#include "sim/ai/ai_rules.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "sim/ai/ai_maps.h"
#include "sim/ai/ai_search.h"
#include "sim/directions.h"
#include "sim/rules/phases.h"

namespace zephon::sim {

namespace {

// Time a pursuit may run before it is dropped (item) or may be dropped (chase).
constexpr std::int32_t kPursuitMs = 500;
// With ai_path_first_step counting levels only from the third step, a chase target up to 22 steps
// away is still found.
constexpr int kChaseDepthLimit = 20;
// The same limit applies when following a stored escape target, so that target may lie up to 22
// steps away.
constexpr int kEscapeDepthLimit = 20;

// A board cell as a column and row pair; next_tile can produce one off the board, so callers test
// it with in_board or the ai_* tile tests.
struct Tile {
    int column;
    int row;
};

Tile tile_of(const PlayerState& p) { return {column_of(p.x), row_of(p.y)}; }
Tile next_tile(Tile t, int direction) {
    // Masking keeps any stored direction inside the step tables, for example a wander_dir of 4
    // acts as 0 (up); ai_steer does not mask, so only 0 to 3 should reach it.
    return {t.column + kDx[direction & 3], t.row + kDy[direction & 3]};
}

// Pursuit timers only grow while a pursuit lasts; saturating keeps an endless chase
// defined.
void add_ms(std::int32_t& timer, std::int32_t ms) {
    // Two 32-bit values cannot overflow a 64-bit sum; clamping brings it back into range, for
    // example 2147483600 + 100 becomes 2147483647.
    const std::int64_t sum = std::int64_t{timer} + ms;
    timer = static_cast<std::int32_t>(std::clamp<std::int64_t>(
        sum, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// Walk towards a pursued tile only when the next step is safe; otherwise wait in place.
void steer_if_safe(const AiContext& ai, SeatInput& input, Tile from, int direction) {
    const Tile n = next_tile(from, direction);
    // A -1 clears all four directions, so the player stands still this call.
    ai_steer(input, ai_safe_tile(ai, n.column, n.row) ? direction : -1);
}

// The end of a pursuit step (an item or a player): a search that ended where it started
// gives the pursuit up half of the time; without a way the pursuit ends, otherwise the
// player takes the first step when it is safe.
bool follow_path(AiContext& ai, SeatInput& input, Tile from, int direction, int depth, bool& active,
                 std::uint8_t& last_direction) {
    // out_depth stays 0 when the target is one or two steps away or is the player's own tile. The
    // draw happens only in that case, so how many numbers the generator gives up depends on the
    // search result.
    if (depth == 0 && (ai.world->draw() & 1u) != 0) active = false;
    // -1 means no path within the limit or a target on the player's own tile; the rule then yields
    // to later rules.
    if (direction < 0) {
        active = false;
        return false;
    }
    // This stores into whichever memory field the caller passed, item_dir or chase_dir.
    last_direction = static_cast<std::uint8_t>(direction);
    steer_if_safe(ai, input, from, direction);
    // The result is true even when the step was unsafe and the player waits, so the chain still
    // ends here.
    return true;
}

}  // namespace

void ai_press_bomb(World& w, int seat, SeatInput& input) {
    input.button1 = true;
    w.players[seat].button1_was = 0;
}

void ai_release_bomb(World& w, int seat, SeatInput& input) {
    input.button1 = false;
    w.players[seat].button1_was = 0;
}

void ai_press_special(World& w, int seat, SeatInput& input) {
    input.button2 = true;
    w.players[seat].button2_was = 0;
}

void ai_hold_special(SeatInput& input) { input.button2 = true; }

void ai_steer(SeatInput& input, int direction) {
    input.up = direction == 0;
    input.right = direction == 1;
    input.down = direction == 2;
    input.left = direction == 3;
}

// A bomb already held is always released first. Otherwise, one call in two picks up a resting bomb
// of the seat's own that lies under the player. The draw is taken only when such a bomb is there.
bool ai_rule_grab(AiContext& ai, int seat, SeatInput& input) {
    World& w = *ai.world;
    const PlayerState& p = w.players[seat];
    if (!p.grab) return false;
    if (p.holding) {
        // Letting go of the button throws the carried bomb.
        ai_release_bomb(w, seat, input);
        return true;
    }
    const Tile t = tile_of(p);
    const int b = resting_bomb_at(w, t.column, t.row);
    if (b < 0 || w.bombs[b].owner != seat) return false;
    if ((w.draw() & 1u) == 0) return false;
    ai_press_bomb(w, seat, input);
    return true;
}

bool ai_rule_punch(AiContext& ai, int seat, SeatInput& input) {
    World& w = *ai.world;
    const PlayerState& p = w.players[seat];
    if (!p.punch) return false;
    // Every call with the punch ability takes one draw, and only one call in four goes on to look
    // for a bomb.
    if ((w.draw() & 3u) != 0) return false;
    const Tile t = tile_of(p);
    // Neighbours are tried in the fixed order up, right, down, left. The first tile with a resting
    // bomb of any owner is punched.
    for (int d = 0; d < 4; ++d) {
        const Tile n = next_tile(t, d);
        if (resting_bomb_at(w, n.column, n.row) < 0) continue;
        ai_steer(input, d);
        ai_press_special(w, seat, input);
        return true;
    }
    return false;
}

bool ai_rule_escape(AiContext& ai, int seat, SeatInput& input) {
    World& w = *ai.world;
    const PlayerState& p = w.players[seat];
    AiMemory& m = w.ai[seat];
    const Tile t = tile_of(p);
    const std::int32_t here = ai_danger_at(ai, t.column, t.row);

    if (here == 0) {
        // Safe ground is the moment to set off remote bombs now and then.
        if (p.trigger && !p.punch && w.draw() % 10 == 0) ai_hold_special(input);
        m.escape_active = false;
        for (int d = 0; d < 4; ++d) {
            const Tile n = next_tile(t, d);
            if (ai_safe_tile(ai, n.column, n.row)) return false;
        }
        // Every way out is worse than standing here.
        ai_steer(input, -1);
        return true;
    }

    // A target chosen because it was safe is given up once it is not.
    if (m.escape_active && m.escape_danger == 0 &&
        ai_danger_at(ai, m.escape_col, m.escape_row) > 0) {
        m.escape_active = false;
    }
    int d = -1;
    if (m.escape_active) {
        int depth = 0;
        // The path search ignores danger; only the check above drops a target that was chosen as
        // safe.
        d = ai_path_first_step(ai, t.column, t.row, m.escape_col, m.escape_row, kEscapeDepthLimit,
                               depth);
        if (d < 0) {
            m.escape_active = false;
            return false;
        }
    } else {
        int best_col = 0, best_row = 0;
        // The result is -1 when the best tile was never queued, which includes the case where the
        // start tile is best.
        d = ai_find_escape(ai, t.column, t.row, best_col, best_row);
        if (d < 0) {
            m.escape_active = false;
            return false;
        }
        m.escape_active = true;
        const std::int32_t best = ai_danger_at(ai, best_col, best_row);
        // best comes only from tiles already reached, so it can be no better than here. For
        // example, with here at 300 and every reachable tile at 500, the player holds its tile.
        if (here <= best) {
            // Nowhere better to go: hold this tile.
            m.escape_col = static_cast<std::int16_t>(t.column);
            m.escape_row = static_cast<std::int16_t>(t.row);
            ai_steer(input, -1);
            return true;
        }
        m.escape_col = static_cast<std::int16_t>(best_col);
        m.escape_row = static_cast<std::int16_t>(best_row);
        m.escape_danger = best;
    }
    // If the first step would enter flames, d becomes -1. The steer then clears the directions and
    // the rule reports that it did not act.
    d = ai_avoid_flame(ai, seat, t.column, t.row, d);
    ai_steer(input, d);
    return d != -1;
}

bool ai_rule_bomb_brick(AiContext& ai, int seat, SeatInput& input) {
    World& w = *ai.world;
    const PlayerState& p = w.players[seat];
    AiMemory& m = w.ai[seat];
    if (ai_out_of_bombs(p)) {
        // Only the value this rule set is cleared; any other mark value is left alone.
        if (m.brick_bomb_mark == 9) m.brick_bomb_mark = 0;
        return false;
    }
    if (p.has(DiseaseKind::NoBombs)) return false;
    const Tile t = tile_of(p);
    bool brick_next = false;
    for (int d = 0; d < 4 && !brick_next; ++d) {
        const Tile n = next_tile(t, d);
        // Neighbours off the board never count as bricks.
        brick_next =
            in_board(n.column, n.row) && w.tiles[cell_index(n.column, n.row)] == kTileBrick;
    }
    if (!brick_next) {
        if (m.brick_bomb_mark == 9) m.brick_bomb_mark = 0;
        return false;
    }
    if (!ai_can_drop_at(ai, t.column, t.row)) return false;
    // The bomb is dropped only when random_mod returns 0, so a larger tuning value makes brick
    // bombing rarer.
    if (w.random_mod(w.tuning.ai_brick_bomb_chance) != 0) return false;
    ai_press_bomb(w, seat, input);
    m.brick_bomb_mark = 9;
    return true;
}

bool ai_rule_bomb_enemy(AiContext& ai, int seat, SeatInput& input) {
    World& w = *ai.world;
    const PlayerState& p = w.players[seat];
    if (ai_out_of_bombs(p)) return false;
    const Tile t = tile_of(p);
    // Near the start tile (until a warp moves it) every opponent is still a neighbour;
    // bombing there at once would only end the round in its first seconds.
    const std::int64_t from_start = std::llabs(std::int64_t{t.column} - p.warp_col) +
                                    std::llabs(std::int64_t{t.row} - p.warp_row);
    if (from_start < 3) return false;
    // These are the four neighbours and the player's own tile, scanned left, up, own, down, right.
    static constexpr Tile kOffsets[5] = {{-1, 0}, {0, -1}, {0, 0}, {0, 1}, {1, 0}};
    for (const Tile& o : kOffsets) {
        const int c = t.column + o.column, r = t.row + o.row;
        if (!in_board(c, r)) continue;
        int other = -1;
        for (int s = 0; s < kSeats && other < 0; ++s) {
            const PlayerState& q = w.players[s];
            // The first living seat other than this one that stands on the tile counts.
            if (s != seat && q.living() && column_of(q.x) == c && row_of(q.y) == r) other = s;
        }
        if (other < 0) continue;
        // Team 0 means no team. A teammate on any scanned tile ends the rule at once, even if an
        // enemy stands on a later tile.
        if (p.team != 0 && p.team == w.players[other].team) return false;
        if (!ai_can_drop_at(ai, t.column, t.row)) return false;
        // Once an opponent is found, exactly one draw decides, and it allows a bomb one time in
        // five.
        if (w.draw() % 5 != 0) return false;
        ai_press_bomb(w, seat, input);
        return true;
    }
    return false;
}

bool ai_rule_item(AiContext& ai, int seat, SeatInput& input) {
    World& w = *ai.world;
    AiMemory& m = w.ai[seat];
    const Tile t = tile_of(w.players[seat]);
    const std::int32_t depth_limit = w.tuning.ai_item_search_depth;
    auto stop = [&m]() {
        m.item_active = false;
        return false;
    };

    if (!m.item_active) {
        // A new search starts only on one call in fifty, which keeps idle players from searching
        // every substep.
        if (w.draw() % 50 == 0) {
            int depth = 0, col = -1, row = -1;
            if (ai_find_item(ai, t.column, t.row, depth_limit, depth, col, row) >= 0) {
                m.item_col = static_cast<std::int16_t>(col);
                m.item_row = static_cast<std::int16_t>(row);
                m.item_active = true;
                m.item_timer_ms = 0;
            }
        }
        if (!m.item_active) return false;
    }
    add_ms(m.item_timer_ms, ai.substep_ms);
    // The timer grows by the substep length on every call, so a pursuit lasts at most kPursuitMs
    // of simulated time.
    if (m.item_timer_ms >= kPursuitMs) return stop();
    // A stored tile that has no item any more ends the pursuit.
    if (!in_board(m.item_col, m.item_row) || w.items[cell_index(m.item_col, m.item_row)] == kNoItem)
        return stop();
    int depth = 0;
    // The path limit is one more than the item search used. It is computed in 64 bits so that a
    // tuning value of INT32_MAX stays in range.
    const int path_limit = static_cast<int>(std::min<std::int64_t>(
        std::int64_t{depth_limit} + 1, std::numeric_limits<std::int32_t>::max()));
    const int d =
        ai_path_first_step(ai, t.column, t.row, m.item_col, m.item_row, path_limit, depth);
    return follow_path(ai, input, t, d, depth, m.item_active, m.item_dir);
}

bool ai_rule_chase(AiContext& ai, int seat, SeatInput& input) {
    World& w = *ai.world;
    const PlayerState& p = w.players[seat];
    AiMemory& m = w.ai[seat];
    const Tile t = tile_of(p);
    auto stop = [&m]() {
        m.chase_active = false;
        return false;
    };

    if (!m.chase_active) {
        if (w.draw() % 50 != 0) return false;
        int chosen = -1;
        // People are chased first; computer players only when no person is left.
        for (int pass = 0; pass < 2 && chosen < 0; ++pass) {
            // Each pass starts its round-robin scan at a seat chosen by a fresh draw, so no seat
            // is always preferred.
            const int start = static_cast<int>(w.draw() % kSeats);
            for (int j = 0; j < kSeats && chosen < 0; ++j) {
                const int s = (start + j) % kSeats;
                const PlayerState& q = w.players[s];
                if (s == seat || !q.present || (pass == 0 && q.computer) || !q.alive) continue;
                // A player with team 0 chases anyone; otherwise only players of other teams are
                // chased.
                if (p.team == 0 || q.team != p.team) chosen = s;
            }
        }
        if (chosen < 0) return false;
        m.chase_active = true;
        m.chase_timer_ms = 0;
        m.chase_target = static_cast<std::uint8_t>(chosen);
    }
    add_ms(m.chase_timer_ms, ai.substep_ms);
    // Past the time limit, the chase is dropped on one call in fifty. The draw is taken only once
    // the limit has passed.
    if (m.chase_timer_ms >= kPursuitMs && w.draw() % 50 == 0) return stop();
    // A target outside the seats, or one that is no longer living, ends the chase.
    if (m.chase_target >= kSeats || !w.players[m.chase_target].living()) return stop();
    const Tile target = tile_of(w.players[m.chase_target]);
    int depth = 0;
    const int d =
        ai_path_first_step(ai, t.column, t.row, target.column, target.row, kChaseDepthLimit, depth);
    return follow_path(ai, input, t, d, depth, m.chase_active, m.chase_dir);
}

bool ai_rule_wander(AiContext& ai, int seat, SeatInput& input) {
    World& w = *ai.world;
    AiMemory& m = w.ai[seat];
    const Tile t = tile_of(w.players[seat]);
    // One call in 25, and only while the tile ahead is safe, the player turns a quarter left or
    // right by the low bit of r2. r2 is drawn even when no turn follows.
    if (w.draw() % 25 == 0) {
        const std::uint32_t r2 = w.draw();
        const Tile ahead = next_tile(t, m.wander_dir);
        if (ai_safe_tile(ai, ahead.column, ahead.row)) {
            // The uint8 direction is promoted to int, so 0 - 1 gives -1, and -1 & 3 gives 3
            // (left).
            m.wander_dir = static_cast<std::uint8_t>((r2 & 1u) == 0 ? (m.wander_dir - 1) & 3
                                                                    : (m.wander_dir + 1) & 3);
        }
    }
    const int d = m.wander_dir & 3;
    const Tile ahead = next_tile(t, d);
    if (ai_safe_tile(ai, ahead.column, ahead.row)) {
        ai_steer(input, d);
        return true;
    }
    // Facing an unsafe tile, the player picks a random new direction, possibly the same one, and
    // yields this call.
    m.wander_dir = static_cast<std::uint8_t>(w.draw() & 3u);
    return false;
}

}  // namespace zephon::sim
