#pragma once
// Test seam: the local seats' input of a networked round as a pure function of the
// round-relative tick, so that whole-program tests play reproducible rounds (pushed key
// events do not change SDL's keyboard state, which the match runner reads). Inert unless
// ZEPHON_TEST_SEAT_INPUT is set:
//   "TICK:BUTTONS,TICK:BUTTONS,..."  from each TICK on (ascending) the seat holds BUTTONS:
//                                    letters U D L R (directions), A (bomb), B (special),
//                                    "-" for nothing; before the first TICK nothing
//   "walk:SEED"                      a seeded random walk: a new direction every 8 ticks,
//                                    now and then a bomb
// Every local seat gets the same input.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "sim/input.h"

namespace zephon::game {

inline constexpr const char* kSeatInputVariable = "ZEPHON_TEST_SEAT_INPUT";

class SeatScript {
public:
    // Empty for a text that is neither form.
    static std::optional<SeatScript> parse(const std::string& text);
    static std::optional<SeatScript> from_env();

    sim::SeatInput at(std::int64_t tick) const;

private:
    std::vector<std::pair<std::int64_t, sim::SeatInput>> steps_;
    std::optional<std::uint64_t> walk_seed_;
};

}  // namespace zephon::game
