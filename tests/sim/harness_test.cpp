// The shared test harness must itself be right, or every simulation test built on it
// would check the wrong thing.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "tests/sim/harness/harness.h"

namespace zephon::sim::test {
namespace {

using ::testing::IsEmpty;
using ::testing::SizeIs;

// The expectations fix the picture alphabet. '#' is solid, ':' brick and '.' empty. ^ > v < are
// arrows with directions 0-3, and U R D L are conveyors 0-3. T is a trampoline, W a warp, and a
// digit is a seat's start.
TEST(BoardPicture, DrawsTilesSpecialsAndSeats) {
    const MatchConfig c = board_config({
        "#:.^>v<URDLTW..",
        "...............",
        "..3............",
        "...............",
        "...............",
        "...............",
        "...............",
        "...............",
        "...............",
        "...............",
        "0.............#",
    });
    EXPECT_EQ(c.tiles[cell_index(0, 0)], kTileSolid);
    EXPECT_EQ(c.tiles[cell_index(1, 0)], kTileBrick);
    EXPECT_EQ(c.tiles[cell_index(2, 0)], kTileEmpty);
    EXPECT_EQ(c.tiles[cell_index(14, 10)], kTileSolid);
    struct Expected {
        int column;
        std::uint8_t special;
        std::uint8_t direction;
    };
    for (const Expected& e : {Expected{3, kSpecialArrow, 0}, Expected{4, kSpecialArrow, 1},
                              Expected{5, kSpecialArrow, 2}, Expected{6, kSpecialArrow, 3},
                              Expected{7, kSpecialConveyor, 0}, Expected{8, kSpecialConveyor, 1},
                              Expected{9, kSpecialConveyor, 2}, Expected{10, kSpecialConveyor, 3},
                              Expected{11, kSpecialTrampoline, 0}, Expected{12, kSpecialWarp, 0}}) {
        SCOPED_TRACE(e.column);
        EXPECT_EQ(c.specials[cell_index(e.column, 0)], e.special);
        EXPECT_EQ(c.directions[cell_index(e.column, 0)], e.direction);
    }
    // A warp with no target given points at its own cell, (12, 0).
    EXPECT_EQ(c.warp_cols[cell_index(12, 0)], 12);
    EXPECT_EQ(c.warp_rows[cell_index(12, 0)], 0);
    EXPECT_EQ(c.specials[cell_index(2, 0)], kNoSpecial);

    // Seats 0 and 3 are drawn, which gives a player_count of 4, with the undrawn seats 1 and 2
    // disabled.
    EXPECT_EQ(c.player_count, 4);
    ASSERT_THAT(c.starts, SizeIs(4));
    // starts is indexed by seat: seat 0 is drawn at column 0 of row 10.
    EXPECT_EQ(c.starts[0], (StartTile{0, 10}));
    EXPECT_EQ(c.starts[3], (StartTile{2, 2}));
    EXPECT_TRUE(c.enabled[0]);
    EXPECT_FALSE(c.enabled[1]);
    EXPECT_FALSE(c.enabled[2]);
    EXPECT_TRUE(c.enabled[3]);
    // By default a picture has no start freeze and no board power-ups.
    EXPECT_EQ(c.tuning.start_freeze_ticks, 0);
    EXPECT_EQ(c.board_powerups[0], 0);
}

TEST(BoardPicture, RejectsMalformedPictures) {
    // The three pictures fail for too few rows, a short last row and the unknown character '?'.
    EXPECT_THROW(board_config({"..............."}), std::invalid_argument);
    EXPECT_THROW(
        board_config({"...............", "...............", "...............", "...............",
                      "...............", "...............", "...............", "...............",
                      "...............", "...............", "......"}),
        std::invalid_argument);
    EXPECT_THROW(
        board_config({"......?........", "...............", "...............", "...............",
                      "...............", "...............", "...............", "...............",
                      "...............", "...............", "..............."}),
        std::invalid_argument);
}

TEST(InputScript, ExpandsStepsAndRepeatsPerSeat) {
    InputScript script;
    // Seat 0 expands to R, R, R, B, ., U+S, U+S, which is 7 ticks. Seat 4 has one tick, then
    // presses nothing.
    script.seat(0, "R*3 B . U+S*2").seat(4, "L+D");
    const std::vector<InputFrame> frames = script.frames();
    ASSERT_THAT(frames, SizeIs(7));
    // Field order as used here: up, down, left, right, button1, button2.
    EXPECT_EQ(frames[0][0], (SeatInput{false, false, false, true, false, false}));
    EXPECT_EQ(frames[2][0], (SeatInput{false, false, false, true, false, false}));
    EXPECT_EQ(frames[3][0], (SeatInput{false, false, false, false, true, false}));
    EXPECT_EQ(frames[4][0], SeatInput{});
    EXPECT_EQ(frames[6][0], (SeatInput{true, false, false, false, false, true}));
    EXPECT_EQ(frames[0][4], (SeatInput{false, true, true, false, false, false}));
    EXPECT_EQ(frames[1][4], SeatInput{});
    EXPECT_THROW(script.seat(1, "X"), std::invalid_argument);
    EXPECT_THROW(script.seat(1, "R*x"), std::invalid_argument);
    // Seat 10 is rejected by the kSeats range check.
    EXPECT_THROW(script.seat(10, "R"), std::invalid_argument);
}

TEST(Invariants, HoldOnAFreshWorldAndCatchBrokenBookkeeping) {
    World w;
    w.init(open_two_seat_config());
    EXPECT_THAT(broken_invariants(w), IsEmpty());

    World lost_bomb = w;
    // A single broken rule must give exactly one message.
    lost_bomb.players[0].bombs_out = 1;  // counts a bomb that exists nowhere
    EXPECT_THAT(broken_invariants(lost_bomb), SizeIs(1));

    World half_pixel = w;
    half_pixel.players[1].x += 50;
    EXPECT_THAT(broken_invariants(half_pixel), SizeIs(1));

    // A bomb carried by seat 1 but owned by seat 0 accounts for seat 0's bombs_out of 1, so
    // nothing is reported.
    World carried = w;
    carried.players[1].holding = 1;
    carried.players[1].held_owner = 0;
    carried.players[0].bombs_out = 1;  // a carried bomb still counts for its owner
    EXPECT_THAT(broken_invariants(carried), IsEmpty());
}

TEST(EventMatchers, MatchKindAndPlace) {
    // Initialized in SimEvent's field order: kind, player, col, row, data.
    const std::vector<SimEvent> events{{SimEventKind::BombPlaced, 0, 3, 4, 0},
                                       {SimEventKind::TimeUp, kNoPlayer, kNoCell, kNoCell, 0}};
    EXPECT_THAT(events, ::testing::Contains(EventIs(SimEventKind::TimeUp)));
    EXPECT_THAT(events, ::testing::Contains(EventAt(SimEventKind::BombPlaced, 0, 3, 4)));
    // Same kind and cell but another player does not match, because EventAt also checks player.
    EXPECT_THAT(events,
                ::testing::Not(::testing::Contains(EventAt(SimEventKind::BombPlaced, 1, 3, 4))));
    // Only one TimeUp is present; the BombPlaced event is not counted.
    EXPECT_EQ(count_events(events, SimEventKind::TimeUp), 1u);
}

}  // namespace
}  // namespace zephon::sim::test
