/*
 * Runs scripted input through a World one fixed tick at a time, checking the invariants after each
 * tick and keeping that tick's events and state hash for later queries. play stops at the first
 * tick that breaks an invariant, so Played may hold fewer ticks than there were frames. step
 * checks invariants the same way but keeps nothing, for tests that inspect state between ticks.
 */
#include "tests/sim_movement/scenario.h"

#include <algorithm>

namespace zephon::sim::test {

// Ticks are counted from 0 in the order they were played.
int Played::first_tick_with(SimEventKind kind) const {
    for (std::size_t t = 0; t < events.size(); ++t) {
        if (count_events(events[t], kind) > 0) return static_cast<int>(t);
    }
    return -1;
}

// Keeps tick order and, within each tick, the World's event order.
std::vector<SimEvent> Played::all_of(SimEventKind kind) const {
    std::vector<SimEvent> out;
    for (const auto& tick : events) {
        std::copy_if(tick.begin(), tick.end(), std::back_inserter(out),
                     [kind](const SimEvent& e) { return e.kind == kind; });
    }
    return out;
}

World world_from(std::initializer_list<std::string_view> rows,
                 const std::function<void(MatchConfig&)>& adjust) {
    return world_from(board_config(rows), adjust);
}

// w.events is copied after every tick, so each entry keeps only that tick's events.
Played play(World& w, const std::vector<InputFrame>& frames) {
    Played out;
    for (std::size_t t = 0; t < frames.size(); ++t) {
        w.fixed_tick(frames[t]);
        out.events.push_back(w.events);
        out.hashes.push_back(w.hash());
        const std::vector<std::string> broken = broken_invariants(w);
        EXPECT_THAT(broken, ::testing::IsEmpty()) << "after scripted tick " << t;
        // After the first failing tick, later ticks are not played and not recorded.
        if (!broken.empty()) break;
    }
    return out;
}

void step(World& w, const InputFrame& frame) {
    w.fixed_tick(frame);
    EXPECT_INVARIANTS(w);
}

Played play(World& w, const InputScript& script) { return play(w, script.frames()); }

// Default-constructed frames stand for ticks with nothing pressed; zero ticks gives an empty
// Played.
Played idle(World& w, int ticks) {
    return play(w, std::vector<InputFrame>(static_cast<std::size_t>(ticks)));
}

// Only active bombs count; a bomb is found by the tile holding its x and y. With several on one
// tile, the first in w.bombs wins.
const Bomb* bomb_at(const World& w, int column, int row) {
    for (const Bomb& b : w.bombs) {
        if (b.active && column_of(b.x) == column && row_of(b.y) == row) return &b;
    }
    return nullptr;
}

}  // namespace zephon::sim::test
