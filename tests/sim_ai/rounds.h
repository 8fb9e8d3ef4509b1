#pragma once
// Whole rounds for the determinism tests: one fixed, full board with ten start tiles,
// rounds of computer players (optionally with scripted people among them), and running a
// round to its end while recording the state hash after every tick.

#include <cstdint>
#include <functional>
#include <vector>

#include "sim/match_config.h"
#include "sim/world.h"

namespace zephon::sim::test {

// A seed with which the fixed board's rounds of 2, 4 and 10 computer players are all
// decided before the time runs out (under the rules as they stand; pick another seed if a
// rule change makes one of them end in a draw).
inline constexpr std::uint32_t kDecisiveSeed = 6;

// The fixed board with `seats` seats (2 to 10) playing; the first `people` of them are
// steered by their inputs, the others by the computer. Hidden power-ups, the start freeze
// and every other rule are the defaults.
MatchConfig fixed_round(int seats, std::uint32_t seed, int people = 0);

// Pseudo-random but reproducible inputs for every seat, `count` ticks of them; `salt`
// picks a different sequence.
std::vector<InputFrame> scripted_inputs(int count, std::uint32_t salt);

struct RoundResult {
    std::vector<std::uint64_t> hashes;  // after every tick
    int winner = -1;
    int ticks = 0;
};

// Called before every tick with the World and the number of ticks played so far.
using TickHook = std::function<void(World&, int)>;

// Plays a round with empty inputs until one side is left (then 60 ticks more, as a
// networked round does) or the clock has run out, at most `max_ticks` ticks.
RoundResult play_round(const MatchConfig& config, const TickHook& before_tick = {},
                       int max_ticks = 4000);

}  // namespace zephon::sim::test
