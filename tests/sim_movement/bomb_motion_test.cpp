// Bomb motion: slides after kicks and on conveyors (walls, jelly bounces, arrows, items,
// flames) and flights after punches and throws (timing, wrap-around, bounces over taken
// tiles, head hits, warps, flames).

#include <gtest/gtest.h>

#include <string>

#include "sim/directions.h"
#include "sim/rules/bombs.h"
#include "tests/sim_movement/scenario.h"

namespace zephon::sim::test {
namespace {

World bomb_lane_world() {
    World w = world_from(open_two_seat_config(3, 5));
    w.players[1].bombs_max = 9;
    return w;
}

// A bomb of seat 1 on (column, row), sliding in a direction (index), with a fuse long
// enough to outlast the test.
Bomb& sliding_bomb(World& w, int column, int row, int direction) {
    // Seat 1 owns every test bomb; raising its limit to 9 leaves room for several.
    create_bomb(w, 1, column, row, 0);
    // The bomb just created is the last in the vector. The returned reference goes stale if
    // another bomb is pushed and the vector reallocates, so callers use it right away.
    Bomb& b = w.bombs.back();
    // 1000 ticks is far longer than any test here idles, so no slide ends in an explosion.
    b.countdown = 1000;
    b.sliding = 1;
    b.facing = facing_of_direction(direction);
    return b;
}

TEST(Slide, PlainBombStopsBeforeTheWallJellyBouncesBackToTheKicker) {
    // Each variant gets a fresh world, so the two runs share no state.
    for (const bool jelly : {false, true}) {
        World w = bomb_lane_world();
        // The solid tile at column 9 is the wall. A bomb sliding right from column 5 comes to rest
        // at the centre of column 8, next to it.
        w.tiles[cell_index(9, 5)] = kTileSolid;
        sliding_bomb(w, 5, 5, 1).jelly = jelly ? 1 : 0;
        // 12 ticks to (8, 5), bounce; 16 back to (4, 5), bounce; 16 more to (8, 5).
        const Played p = idle(w, 47);
        if (!jelly) {
            EXPECT_THAT(
                p.all_of(SimEventKind::BombStopped),
                ::testing::ElementsAre(EventExactly(SimEventKind::BombStopped, 255, 8, 5, 0)));
            // A plain bomb stops once: sliding is cleared and x is snapped to the cell centre.
            EXPECT_FALSE(w.bombs[0].sliding);
            EXPECT_EQ(w.bombs[0].x, centre_x(8));
        } else {
            // Back from the wall, then off the player standing on (3, 5).
            EXPECT_THAT(
                p.all_of(SimEventKind::JellyBounced),
                ::testing::ElementsAre(EventExactly(SimEventKind::JellyBounced, 255, 8, 5, 0),
                                       EventExactly(SimEventKind::JellyBounced, 255, 4, 5, 0),
                                       EventExactly(SimEventKind::JellyBounced, 255, 8, 5, 0)));
            // A jelly bomb only rebounds within these 47 ticks and never reports a stop.
            EXPECT_TRUE(p.all_of(SimEventKind::BombStopped).empty());
        }
    }
}

TEST(Slide, TurnsOnAnArrowAtItsCentre) {
    World w = bomb_lane_world();
    // Direction 0 is up and the bomb slides right (direction 1). It turns at (6, 5) and runs up to
    // row 0, where it stops.
    w.specials[cell_index(6, 5)] = kSpecialArrow;
    w.directions[cell_index(6, 5)] = 0;  // up
    sliding_bomb(w, 4, 5, 1);
    const Played p = idle(w, 30);
    EXPECT_THAT(p.all_of(SimEventKind::BombStopped),
                ::testing::ElementsAre(EventExactly(SimEventKind::BombStopped, 255, 6, 0, 0)));
    // The turn happens at the arrow's centre, so the column stays exactly aligned after the bomb
    // goes vertical.
    EXPECT_EQ(w.bombs[0].x, centre_x(6));
    EXPECT_EQ(w.bombs[0].facing, facing_of_direction(0));
}

TEST(Slide, RunsOverAVisibleItemAndBurnsIt) {
    World w = bomb_lane_world();
    // A visible item does not block the slide. The bomb burns it at (6, 5) and keeps going to the
    // wall at column 9.
    w.items[cell_index(6, 5)] = static_cast<std::uint8_t>(PowerupKind::Skate);
    w.tiles[cell_index(9, 5)] = kTileSolid;
    sliding_bomb(w, 4, 5, 1);
    const Played p = idle(w, 20);
    EXPECT_THAT(p.all_of(SimEventKind::PowerupBurned),
                ::testing::ElementsAre(EventExactly(SimEventKind::PowerupBurned, 255, 6, 5,
                                                    static_cast<int>(PowerupKind::Skate))));
    EXPECT_EQ(w.items[cell_index(6, 5)], kNoItem);
    EXPECT_THAT(p.all_of(SimEventKind::BombStopped),
                ::testing::ElementsAre(EventExactly(SimEventKind::BombStopped, 255, 8, 5, 0)));
}

TEST(Slide, EnteringAFlameStopsTheBombAndSetsItOffNextTick) {
    World w = bomb_lane_world();
    // A live flame timer marks (6, 5) as burning when the bomb enters it.
    w.flame_timer[cell_index(6, 5)] = 30;
    sliding_bomb(w, 5, 5, 1);
    const Played p = idle(w, 6);
    const int stopped = p.first_tick_with(SimEventKind::BombStopped);
    ASSERT_GE(stopped, 0);
    EXPECT_THAT(p.events[static_cast<std::size_t>(stopped)],
                ::testing::Contains(EventExactly(SimEventKind::BombStopped, 255, 6, 5, 0)));
    // The stop and the explosion fall in consecutive ticks, not in the same one.
    EXPECT_EQ(p.first_tick_with(SimEventKind::Explosion), stopped + 1);
}

TEST(Slide, ConveyorCarriesARestingBombAndReportsItBlockedEveryTick) {
    World w = bomb_lane_world();
    // Three right-pointing conveyor cells end at the solid tile on column 8.
    for (int c = 5; c <= 7; ++c) {
        w.specials[cell_index(c, 5)] = kSpecialConveyor;
        w.directions[cell_index(c, 5)] = 1;
    }
    w.tiles[cell_index(8, 5)] = kTileSolid;
    create_bomb(w, 1, 5, 5, 0);
    Played p = idle(w, 1);
    // The bomb rests at first, yet one tick already carries it 350 units.
    EXPECT_EQ(w.bombs[0].x, centre_x(5) + 350);
    EXPECT_FALSE(w.bombs[0].sliding) << "a conveyor moves the bomb without making it slide";
    // 8000 units to the last conveyor at 350 a tick: there in the 23rd tick, then
    // stopped against the wall in every tick after.
    p = idle(w, 25);
    // The first idle used up one tick. So the arrival in the 23rd tick is the 22nd tick of this
    // run, at index 21.
    EXPECT_EQ(p.first_tick_with(SimEventKind::BombStopped), 22 - 1);
    // Of 25 ticks, indices 21 to 24 each report the blocked bomb, which makes 4 stops.
    EXPECT_EQ(p.all_of(SimEventKind::BombStopped).size(), 4u);
    // The blocked bomb is held at the centre of the last conveyor, not pushed into the wall.
    EXPECT_EQ(w.bombs[0].x, centre_x(7));
}

// One throw: the direction index, how many tiles it covers, and how many ticks until it lands.
struct FlightTime {
    int direction;
    int tiles;
    int ticks;
};

class FlightDuration : public ::testing::TestWithParam<FlightTime> {};

// At the default 1300 units a tick: 3 tiles take 9 ticks across and 8 up or down, a
// one-tile bounce 3 and 2.
TEST_P(FlightDuration, LandsAfterItsTicks) {
    World w = bomb_lane_world();
    create_bomb(w, 1, 7, 5, 0);
    start_flight(w, w.bombs[0], facing_of_direction(GetParam().direction), GetParam().tiles, 65);
    // The landing offset in cells. For example, direction 3 with 3 tiles gives dc = kDx[3] * 3
    // from column 7.
    const int dc = kDx[GetParam().direction] * GetParam().tiles;
    const int dr = kDy[GetParam().direction] * GetParam().tiles;
    const Played p = idle(w, GetParam().ticks);
    // The landing shows up in the last idle tick, index ticks − 1, and not earlier.
    EXPECT_EQ(p.first_tick_with(SimEventKind::BombBounced), GetParam().ticks - 1);
    EXPECT_THAT(
        p.all_of(SimEventKind::BombBounced),
        ::testing::ElementsAre(EventExactly(SimEventKind::BombBounced, 255, 7 + dc, 5 + dr, 0)));
    EXPECT_FALSE(w.bombs[0].flying);
}

// Directions 1 and 3 are horizontal and directions 0 and 2 are vertical. This is why the 3-tile
// cases split into 9 and 8 ticks.
INSTANTIATE_TEST_SUITE_P(Cases, FlightDuration,
                         ::testing::Values(FlightTime{1, 3, 9}, FlightTime{3, 3, 9},
                                           FlightTime{0, 3, 8}, FlightTime{2, 3, 8},
                                           FlightTime{1, 1, 3}, FlightTime{2, 1, 2}));

TEST(Flight, MidFlightPositionsFollowTheStraightLine) {
    World w = bomb_lane_world();
    create_bomb(w, 1, 7, 5, 0);
    start_flight(w, w.bombs[0], facing_of_direction(1), 3, 65);
    idle(w, 1);
    // Three tiles are 12000 units spread evenly over 9 ticks. Integer division gives 1333 after
    // one tick and 10666 after eight.
    EXPECT_EQ(w.bombs[0].x, centre_x(7) + 12000 / 9);
    idle(w, 7);
    EXPECT_EQ(w.bombs[0].x, centre_x(7) + 12000 * 8 / 9);
    // After 8 of its 9 ticks the bomb is still airborne.
    EXPECT_TRUE(w.bombs[0].flying);
}

struct WrapCase {
    int column, row, direction;
    int land_column, land_row;
};

class FlightWrap : public ::testing::TestWithParam<WrapCase> {};

// The landing cell wraps around the 15 by 11 board. From column 13, +3 gives 16 and lands on
// column 1. From column 1, −3 lands on 13. From row 9, +3 gives 12 and lands on row 1. From row 1,
// −3 lands on row 9.
TEST_P(FlightWrap, ComesDownOnTheOppositeSide) {
    const WrapCase& c = GetParam();
    World w = bomb_lane_world();
    create_bomb(w, 1, c.column, c.row, 0);
    start_flight(w, w.bombs[0], facing_of_direction(c.direction), 3, 65);
    // Nine ticks cover both the 9-tick horizontal flights and the 8-tick vertical ones.
    const Played p = idle(w, 9);
    EXPECT_THAT(
        p.all_of(SimEventKind::BombBounced),
        ::testing::ElementsAre(EventAt(SimEventKind::BombBounced, 255, c.land_column, c.land_row)));
    EXPECT_EQ(w.bombs[0].x, centre_x(c.land_column));
    EXPECT_EQ(w.bombs[0].y, centre_y(c.land_row));
}

INSTANTIATE_TEST_SUITE_P(Cases, FlightWrap,
                         ::testing::Values(WrapCase{13, 5, 1, 1, 5}, WrapCase{1, 4, 3, 13, 4},
                                           WrapCase{6, 9, 2, 6, 1}, WrapCase{6, 1, 0, 6, 9}));

TEST(Flight, BouncesOverTakenTilesUntilAFreeOne) {
    World w = bomb_lane_world();
    w.tiles[cell_index(5, 5)] = kTileBrick;  // the start cross cleared these; put bricks back
    w.tiles[cell_index(4, 5)] = kTileBrick;
    w.items[cell_index(3, 5)] = static_cast<std::uint8_t>(PowerupKind::Bomb);
    // Player 0 starts on (3, 5). Moving it away keeps the item cell from also counting as a head
    // hit.
    w.players[0].y = centre_y(7);  // out of the way
    create_bomb(w, 1, 8, 5, 0);
    start_flight(w, w.bombs[0], facing_of_direction(3), 3, 65);
    // The first landing comes after 9 ticks. Each of the three one-tile hops over a brick, a brick
    // and an item takes 3 more.
    const Played p = idle(w, 9 + 3 + 3 + 3);
    EXPECT_THAT(p.all_of(SimEventKind::BombBounced),
                ::testing::ElementsAre(EventAt(SimEventKind::BombBounced, 255, 5, 5),
                                       EventAt(SimEventKind::BombBounced, 255, 4, 5),
                                       EventAt(SimEventKind::BombBounced, 255, 3, 5),
                                       EventAt(SimEventKind::BombBounced, 255, 2, 5)));
    // The 9-tick throw ends at index 8 on the first taken cell, (5, 5).
    EXPECT_EQ(p.first_tick_with(SimEventKind::BombBounced), 8);
    EXPECT_EQ(w.bombs[0].arc, 20) << "bounces use the bounce arc";
    EXPECT_FALSE(w.bombs[0].flying);
    EXPECT_EQ(w.items[cell_index(3, 5)], static_cast<std::uint8_t>(PowerupKind::Bomb))
        << "a flying bomb spares items";
}

TEST(Flight, LandingOnAPlayerHitsTheHeadAndBouncesOn) {
    World w = bomb_lane_world();
    w.players[0].bombs_max = 3;  // something to knock loose
    // The bomb flies left from (6, 5) three tiles onto (3, 5), where player 0 stands.
    create_bomb(w, 1, 6, 5, 0);
    start_flight(w, w.bombs[0], facing_of_direction(3), 3, 65);
    Played p = idle(w, 9);
    // At index 8 the bounce is reported before the head hit on player 0.
    EXPECT_THAT(p.events[8],
                ::testing::ElementsAre(EventExactly(SimEventKind::BombBounced, 255, 3, 5, 0),
                                       EventExactly(SimEventKind::HeadHit, 0, 3, 5, 0)));
    EXPECT_EQ(w.players[0].stun, 16);
    // The bomb goes on one more tile, which takes 3 ticks, and comes down free on (2, 5).
    p = idle(w, 3);
    EXPECT_THAT(p.all_of(SimEventKind::BombBounced),
                ::testing::ElementsAre(EventAt(SimEventKind::BombBounced, 255, 2, 5)));
    EXPECT_FALSE(w.bombs[0].flying);
}

TEST(Flight, WarpsAreNoLandingPlace) {
    World w = bomb_lane_world();
    // The throw from (5, 5) would land on the warp at (8, 5). The bomb hops one tile further to
    // (9, 5) instead.
    w.specials[cell_index(8, 5)] = kSpecialWarp;
    create_bomb(w, 1, 5, 5, 0);
    start_flight(w, w.bombs[0], facing_of_direction(1), 3, 65);
    const Played p = idle(w, 9 + 3);
    EXPECT_THAT(p.all_of(SimEventKind::BombBounced),
                ::testing::ElementsAre(EventAt(SimEventKind::BombBounced, 255, 8, 5),
                                       EventAt(SimEventKind::BombBounced, 255, 9, 5)));
}

TEST(Flight, LandingInAFlameSetsTheBombOffNextTick) {
    World w = bomb_lane_world();
    // The throw from (5, 5) lands in the flame at (8, 5) in tick index 8.
    w.flame_timer[cell_index(8, 5)] = 30;
    create_bomb(w, 1, 5, 5, 0);
    start_flight(w, w.bombs[0], facing_of_direction(1), 3, 65);
    const Played p = idle(w, 10);
    EXPECT_EQ(p.first_tick_with(SimEventKind::BombBounced), 8);
    EXPECT_EQ(p.first_tick_with(SimEventKind::Explosion), 9);
}

TEST(Flight, FuseWaitsWhileFlying) {
    World w = bomb_lane_world();
    create_bomb(w, 1, 5, 5, 0);
    // If the fuse ran during the 9-tick flight, a countdown of 2 would end long before landing.
    w.bombs[0].countdown = 2;
    start_flight(w, w.bombs[0], facing_of_direction(1), 3, 65);
    const Played p = idle(w, 11);
    // Landed in tick 8, whose fuse phase already counts.
    EXPECT_EQ(p.first_tick_with(SimEventKind::Explosion), 8 + 1);
}

TEST(Flight, JellyBombMayTurnLeftOrRightOnLanding) {
    World w = bomb_lane_world();
    // Setting the chance to 1 makes the test expect a turn on every landing.
    w.tuning.jelly_turn_chance = 1;
    create_bomb(w, 1, 5, 5, 0);
    w.bombs[0].jelly = 1;
    start_flight(w, w.bombs[0], facing_of_direction(1), 3, 65);
    idle(w, 9);
    const int d = direction_of_facing(w.bombs[0].facing);
    // The bomb was thrown right (1), so a turn either way leaves it facing up (0) or down (2).
    EXPECT_TRUE(d == 0 || d == 2) << d;
    EXPECT_FALSE(w.bombs[0].flying);
}

}  // namespace
}  // namespace zephon::sim::test
