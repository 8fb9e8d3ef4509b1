// Rovers: where they may walk, how they turn, how fast they go, whom they kill and how
// they die, and what their presence keeps running.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "sim/directions.h"
#include "sim/rules/phases.h"
#include "sim/rules/rovers.h"
#include "tests/sim_items/items_fixture.h"

namespace zephon::sim::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Builds a live rover centred on the given tile, facing the given direction, and appends it to
// w.rovers. The returned reference points into w.rovers and holds only until that vector grows
// again.
Rover& add_rover(World& w, int kind, int column, int row, int direction, std::int32_t speed = 0) {
    Rover r;
    r.alive = 1;
    r.kind = static_cast<std::uint8_t>(kind);
    r.x = centre_x(column);
    r.y = centre_y(row);
    r.direction = static_cast<std::uint8_t>(direction);
    r.speed = speed;
    w.rovers.push_back(r);
    // has_rovers is raised together with the push, so the flag matches the non-empty vector.
    w.has_rovers = true;
    return w.rovers.back();
}

// Keeps only rover deaths, rover kills and player deaths, in their original order, so footsteps
// and other events from the same tick do not upset ElementsAre.
std::vector<SimEvent> rover_and_death_events(const std::vector<SimEvent>& events) {
    std::vector<SimEvent> out;
    for (const SimEvent& e : events) {
        if (e.kind == SimEventKind::RoverDied || e.kind == SimEventKind::RoverKilledPlayer ||
            e.kind == SimEventKind::PlayerDied) {
            out.push_back(e);
        }
    }
    return out;
}

TEST(RoverCanEnter, KindOneKeepsToEmptyTilesKindTwoAlsoPassesBricks) {
    World w = world_from(board_config({
        "...............",
        "..::#..........",
        "...............",
        "...............",
        "...............",
        "0.............1",
        "...............",
        "...............",
        "...............",
        "...............",
        "...............",
    }));
    // (2, 1) and (3, 1) are bricks, and the second is set burning here; (4, 1) is solid. The bombs
    // and the flame fill columns 5 to 7.
    w.burn_timer[cell_index(3, 1)] = 5;  // a burning brick
    put_bomb(w, {.column = 5, .row = 1, .owner = 0, .counted = true});
    put_bomb(w, {.column = 6, .row = 1, .owner = 0, .counted = true}).flying = 1;
    w.flame_timer[cell_index(7, 1)] = 4;
    struct Case {
        std::string what;
        int column, row;
        bool kind1, kind2;
    };
    // Kind 1 needs an empty tile, while kind 2 also passes bricks, burning or not. Neither passes
    // a solid or a resting bomb, and both pass a bomb in flight and a flame. The board is 15
    // columns by 11 rows, so column 15 and row 11 are already outside it.
    const Case cases[] = {
        {"empty", 0, 1, true, true},
        {"brick", 2, 1, false, true},
        {"burning brick", 3, 1, false, true},
        {"solid", 4, 1, false, false},
        {"resting bomb", 5, 1, false, false},
        {"bomb in flight", 6, 1, true, true},
        {"flame", 7, 1, true, true},
        {"left of the board", -1, 1, false, false},
        {"right of the board", 15, 1, false, false},
        {"below the board", 0, 11, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(rover_can_enter(w, 1, c.column, c.row), c.kind1);
        EXPECT_EQ(rover_can_enter(w, 2, c.column, c.row), c.kind2);
    }
}

TEST(RoverMovement, SpeedSetsThePixelsWalkedPerTick) {
    struct Case {
        std::int32_t speed;
        int pixels;
    };
    // Nine pixels a tick plus the speed's share of the nine sub-steps.
    for (const Case c : {Case{0, 9}, Case{100, 10}, Case{-1000, 0}, Case{50, 10}}) {
        SCOPED_TRACE(c.speed);
        World w = world_from(open_two_seat_config());
        // Direction 0 moves toward smaller y. The climb is therefore measured as centre_y(6) minus
        // y, in kPixel units per pixel, and x must not change.
        add_rover(w, 1, 7, 6, 0, c.speed);
        w.fixed_tick(kIdle);
        ASSERT_EQ(w.rovers.size(), 1u);
        EXPECT_EQ(w.rovers[0].x, centre_x(7));
        // A speed of -1000 gives 0, so a negative share never drives the step below zero; 50
        // already earns the tenth pixel.
        EXPECT_EQ(centre_y(6) - w.rovers[0].y, c.pixels * kPixel);
    }
}

// At a tile centre with the way open the rover draws once and goes on unless that draw
// says turn; a turn takes a second draw whose parity picks right (odd) or left (even).
TEST(RoverMovement, DrawsAtEachTileCentreAndTurnsByTheSecondDrawsParity) {
    bool kept = false, turned = false;
    for (std::uint32_t seed = 1; seed < 40 && !(kept && turned); ++seed) {
        World w = world_from(open_two_seat_config());
        // Each seed gives a different generator state. The loop stops once both a kept course and
        // a turn have been seen.
        w.rng = seed * 7919u;
        Rover& r = add_rover(w, 1, 7, 6, 0);
        // The rover is heading up, so the nine-pixel tick reaches the centre of (7, 6) after five
        // pixels. It spends the remaining four along the chosen direction, hence the 4 * kPixel
        // below.
        r.y += 5 * kPixel;  // five pixels short of the centre
        // A copy of the world replays the draws the rover should make. A first draw divisible by 3
        // means turn; then an odd second draw gives direction 1 and an even one direction 3.
        World probe = w;
        const std::uint32_t first = probe.draw();
        const bool keep = first % 3 != 0;
        const int direction = keep ? 0 : ((probe.draw() & 1) != 0 ? 1 : 3);

        w.fixed_tick(kIdle);
        SCOPED_TRACE(seed);
        // Equal generator states show the tick drew exactly as often as the probe: once when the
        // rover keeps its course and twice when it turns.
        EXPECT_EQ(w.rng, probe.rng);
        const Rover& after = w.rovers[0];
        EXPECT_EQ(after.direction, direction);
        EXPECT_EQ(after.x, centre_x(7) + kDx[direction] * 4 * kPixel);
        EXPECT_EQ(after.y, centre_y(6) + kDy[direction] * 4 * kPixel);
        (keep ? kept : turned) = true;
    }
    EXPECT_TRUE(kept && turned);
}

TEST(RoverMovement, AFastRoverStaysInsideTheCorridors) {
    World w = world_from(board_config({
        "...............",
        ".#.#.#.#.#.#.#.",
        "...............",
        ".#.#.#.#.#.#.#.",
        "...............",
        ".#.#.#.#.#.#.#.",
        "...............",
        ".#.#.#.#.#.#.#.",
        "...............",
        ".#.#.#.#.#.#.#.",
        "0.............1",
    }));
    w.players[0].computer = w.players[1].computer = 1;  // not to be caught
    // Speed 100000 is far above any other speed in this file. Every tick must still end on an
    // empty tile on a column or row centre line, so the rover never cuts through a pillar or a
    // corner.
    add_rover(w, 1, 6, 4, 0, 100000);
    for (int t = 0; t < 20; ++t) {
        w.fixed_tick(kIdle);
        ASSERT_EQ(w.rovers.size(), 1u);
        const Rover& r = w.rovers[0];
        EXPECT_EQ(w.tiles[cell_index(column_of(r.x), row_of(r.y))], kTileEmpty);
        EXPECT_TRUE(r.x % kTileW == kTileW / 2 || r.y % kTileH == kTileH / 2)
            << "off the corridor lines";
    }
}

TEST(RoverMovement, TurnsAwayFromAWallBeforeMovingAndBacksOutOfADeadEnd) {
    World w = world_from(board_config({
        "...............",
        "...............",
        "...............",
        "...............",
        ".......#.......",
        "......#.#......",
        "...............",
        "...............",
        "...............",
        "...............",
        "0.............1",
    }));
    add_rover(w, 1, 7, 5, 0);  // facing the wall above, walls left and right
    World probe = w;
    // The probe takes exactly one draw.
    probe.draw();
    w.fixed_tick(kIdle);
    EXPECT_EQ(w.rng, probe.rng);  // a closed way needs only the turn's draw
    // Up is closed; a quarter turn finds another wall, so the rover waits.
    EXPECT_EQ(w.rovers[0].x, centre_x(7));
    EXPECT_EQ(w.rovers[0].y, centre_y(5));
    // Either side turn is accepted, since the draw picks which.
    EXPECT_TRUE(w.rovers[0].direction == 1 || w.rovers[0].direction == 3);
    bool left_the_dead_end = false;
    for (int t = 0; t < 20 && !left_the_dead_end; ++t) {
        w.fixed_tick(kIdle);
        const Rover& r = w.rovers[0];
        EXPECT_EQ(w.tiles[cell_index(column_of(r.x), row_of(r.y))], kTileEmpty);
        // The rover has left once it is below the centre of (7, 5), and only the open way down
        // allows that.
        left_the_dead_end = r.y > centre_y(5);
    }
    EXPECT_TRUE(left_the_dead_end);

    World open = world_from(open_two_seat_config());
    add_rover(open, 1, 7, 0, 0);  // facing off the board
    open.fixed_tick(kIdle);
    EXPECT_EQ(open.rovers[0].y, centre_y(0));
    // The top edge counts as a closed way: the rover keeps row 0 and moves sideways instead.
    EXPECT_NE(open.rovers[0].x, centre_x(7));
}

TEST(RoverMovement, OnlyKindTwoWalksThroughABrick) {
    const MatchConfig config = board_config({
        "...............",
        "...............",
        "...............",
        "###############",
        "..........:....",
        "###############",
        "...............",
        "...............",
        "...............",
        "...............",
        "0.............1",
    });
    // The row-4 corridor is walled by the solid rows 3 and 5. A brick stands at (10, 4), ahead of
    // a rover starting at (8, 4) and facing direction 1, toward higher columns.
    for (int kind : {1, 2}) {
        SCOPED_TRACE(kind);
        World w = world_from(config);
        add_rover(w, kind, 8, 4, 1);
        int furthest = 0;
        for (int t = 0; t < 200; ++t) {
            w.fixed_tick(kIdle);
            furthest = std::max(furthest, column_of(w.rovers[0].x));
        }
        // Kind 1 cannot get past column 9, in front of the brick. Kind 2 walks through the brick
        // and reaches column 11 or beyond within the 200 ticks.
        if (kind == 1) {
            EXPECT_LE(furthest, 9);
        } else {
            EXPECT_GE(furthest, 11);
        }
    }
}

TEST(RoverKills, HumansOnTheGroundDieComputersAndJumpersDoNot) {
    struct Case {
        std::string who;
        bool computer;
        std::int32_t trampoline, warp;
        bool dies;
    };
    const Case cases[] = {
        {"human", false, 0, 0, true},
        {"computer", true, 0, 0, false},
        {"human in a jump", false, 5, 0, false},
        {"human in a warp", false, 0, 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.who);
        World w = world_from(centred_seat_config());
        PlayerState& p = w.players[0];
        p.computer = c.computer ? 1 : 0;
        p.trampoline = c.trampoline;
        p.warp = c.warp;
        p.bombs_max = 3;
        // The rover starts on the seat's own tile (7, 5), so contact happens in the first tick. A
        // positive trampoline or warp counter keeps a human alive, just as being a computer does.
        add_rover(w, 1, 7, 5, 1);
        w.fixed_tick(kIdle);
        EXPECT_EQ(!p.alive, c.dies);
        if (!c.dies) {
            EXPECT_THAT(rover_and_death_events(w.events), IsEmpty());
            continue;
        }
        EXPECT_THAT(rover_and_death_events(w.events),
                    ElementsAre(EventExactly(SimEventKind::RoverKilledPlayer, 0, 7, 5, 0),
                                EventExactly(SimEventKind::PlayerDied, 0, 7, 5, kNoPlayer)));
        // With bombs_max at 3 the dead player leaves two Bomb items on the board, the same count
        // the wall test sees after a wall kill.
        EXPECT_EQ(item_count(w, PowerupKind::Bomb), 2);
    }
}

TEST(RoverKills, ARoverWalkingIntoAFlameDiesButStillTakesThePlayerThere) {
    World w = world_from(board_config({
        "...............",
        "...............",
        "...............",
        "...............",
        "...............",
        "........0......",
        "...............",
        "...............",
        "...............",
        "...............",
        "..............1",
    }));
    w.flame_timer[cell_index(8, 5)] = 5;
    w.flame_owner[cell_index(8, 5)] = 1;
    Rover& r = add_rover(w, 1, 7, 5, 1);
    // The tick's movement carries the rover onto (8, 5), where the flame burns and seat 0 stands.
    r.x = centre_x(8) - 2500;  // five pixels short of the burning tile
    w.fixed_tick(kIdle);
    // The rover dies first, but its kill on the same tile still follows, and then the player's
    // death.
    EXPECT_THAT(rover_and_death_events(w.events),
                ElementsAre(EventExactly(SimEventKind::RoverDied, 0, 8, 5, 1),
                            EventExactly(SimEventKind::RoverKilledPlayer, 0, 8, 5, 0),
                            EventExactly(SimEventKind::PlayerDied, 0, 8, 5, kNoPlayer)));
    EXPECT_THAT(w.rovers, IsEmpty());
    // rover_free_ticks counts from the tick the last rover died and rises by one with each tick
    // while none remain.
    EXPECT_EQ(w.rover_free_ticks, 1);
    w.fixed_tick(kIdle);
    EXPECT_EQ(w.rover_free_ticks, 2);
}

TEST(RoverRound, FusesAndWallsKeepRunningAfterOneSideIsLeftOnlyWithRovers) {
    for (bool rovers : {true, false}) {
        SCOPED_TRACE(rovers);
        World w = world_from(board_config({
            "...............",
            "...............",
            "...............",
            ".....0.........",
            "...............",
            "...............",
            "...............",
            "............#..",
            "...........#.#.",
            "............#..",
            "..............1",
        }));
        if (rovers) add_rover(w, 1, 12, 8, 0);  // boxed in: it can never reach anyone
        // Seat 1 is dead, so only one side is left; the boxed-in rover is all that keeps the round
        // going.
        w.players[1].alive = 0;
        put_bomb(w, {.column = 5, .row = 3, .owner = 0, .countdown = 3, .counted = true});
        // From clock 1120, the 20 ticks close walls at 1114, 1109 and 1104, which gives the three
        // WallClosed events. The bomb's countdown of 3 runs out well inside the run.
        w.clock = 1120;
        const std::vector<SimEvent> events = tick_idle(w, 20);
        // Without a rover, one side left stops fuses and walls alike: no explosion and no wall.
        EXPECT_EQ(count_events(events, SimEventKind::Explosion), rovers ? 1u : 0u);
        EXPECT_EQ(count_events(events, SimEventKind::WallClosed), rovers ? 3u : 0u);
        EXPECT_EQ(w.rovers.size(), rovers ? 1u : 0u);
    }
}

}  // namespace
}  // namespace zephon::sim::test
