#pragma once
// Scripted play for the movement, bomb and explosion tests: builds a World from a board
// picture, ticks it through input scripts with the invariant checks after every tick, and
// keeps each tick's events and state hash.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "tests/sim/harness/harness.h"

namespace zephon::sim::test {

struct Played {
    std::vector<std::vector<SimEvent>> events;  // one list per tick played
    std::vector<std::uint64_t> hashes;          // state hash after each tick

    // Index of the first tick played whose events include the kind; -1 when none does.
    int first_tick_with(SimEventKind kind) const;
    // Every event of that kind, in order, over all ticks played.
    std::vector<SimEvent> all_of(SimEventKind kind) const;
};

// A World built from a board picture; `adjust` may change the configuration first.
World world_from(std::initializer_list<std::string_view> rows,
                 const std::function<void(MatchConfig&)>& adjust = nullptr);

// One tick, which must keep the invariants.
void step(World& w, const InputFrame& frame);
// Ticks through the frames; every tick must keep the invariants.
Played play(World& w, const std::vector<InputFrame>& frames);
Played play(World& w, const InputScript& script);
// Ticks with nobody pressing anything.
Played idle(World& w, int ticks);

// Bombs on the board, found by tile; nullptr when none stands there.
const Bomb* bomb_at(const World& w, int column, int row);

}  // namespace zephon::sim::test
