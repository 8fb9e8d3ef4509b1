/*
 * Builds GoogleTest matchers and a counter over SimEvent records so tests can check the events a
 * tick emits, and prints events field by field in failure messages.
 */
#pragma once
// Matchers and printing for the events of a tick, e.g.
//   EXPECT_THAT(world.events, Contains(EventIs(SimEventKind::TimeUp)));
//   EXPECT_THAT(world.events, ElementsAre(EventAt(SimEventKind::BombPlaced, 0, 3, 4)));

#include <gmock/gmock.h>

#include <cstddef>
#include <ostream>
#include <vector>

#include "sim/world.h"

namespace zephon::sim {

// Lets GoogleTest print events readably in failure messages.
inline void PrintTo(const SimEvent& e, std::ostream* os) {
    *os << "{kind " << static_cast<int>(e.kind) << ", player " << static_cast<int>(e.player)
        << ", at (" << static_cast<int>(e.col) << ", " << static_cast<int>(e.row) << "), data "
        << static_cast<int>(e.data) << "}";
}

namespace test {

inline auto EventIs(SimEventKind kind) { return ::testing::Field(&SimEvent::kind, kind); }

// Ignores the data field. The int arguments are cast to std::uint8_t before comparing with the
// byte fields, so a value above 255 wraps (256 matches 0).
inline auto EventAt(SimEventKind kind, int player, int col, int row) {
    return ::testing::AllOf(::testing::Field(&SimEvent::kind, kind),
                            ::testing::Field(&SimEvent::player, static_cast<std::uint8_t>(player)),
                            ::testing::Field(&SimEvent::col, static_cast<std::uint8_t>(col)),
                            ::testing::Field(&SimEvent::row, static_cast<std::uint8_t>(row)));
}

// Compares whole events with SimEvent's ==, so data must match too. The arguments fill the
// aggregate in the order kind, player, col, row, data.
inline auto EventExactly(SimEventKind kind, int player, int col, int row, int data) {
    return ::testing::Eq(SimEvent{kind, static_cast<std::uint8_t>(player),
                                  static_cast<std::uint8_t>(col), static_cast<std::uint8_t>(row),
                                  static_cast<std::uint8_t>(data)});
}

// Linear count of events of one kind; an empty list gives 0.
inline std::size_t count_events(const std::vector<SimEvent>& events, SimEventKind kind) {
    std::size_t n = 0;
    for (const SimEvent& e : events) n += e.kind == kind ? 1 : 0;
    return n;
}

}  // namespace test
}  // namespace zephon::sim
