#pragma once
// Whole rounds for the tests that play many of them: a random but valid round drawn from
// one seed (so a test's table of seeds names its rounds), and the replay check that
// rollback relies on.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "sim/match_config.h"
#include "sim/world.h"

namespace zephon::sim::test {

// A round on a random board (bricks, walls, board extras anywhere), with 2 to 10 seats at
// random start tiles, computer players, teams, handicaps, start power-ups, forbidden kinds,
// rovers, a random stage and a short clock, so that the hurry and the walls come too.
MatchConfig random_round(std::uint32_t seed);

// Plays the frames on a copy of `start`, and again from a copy taken after `from` ticks of
// the first run: the second run must give the same hash after every tick and the same
// World at the end. Returns how it first differed, or nothing.
std::optional<std::string> replay_mismatch(const World& start,
                                           const std::vector<InputFrame>& frames, std::size_t from);

}  // namespace zephon::sim::test
