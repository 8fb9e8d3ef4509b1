// Hurry, the closing-wall spiral and what a closing wall does to the tile under it.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "sim/rules/phases.h"
#include "sim/rules/walls.h"
#include "tests/sim_items/items_fixture.h"

namespace zephon::sim::test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// The walk written out by hand, ring by ring: along the top, down the right, back along
// the bottom and up the left, each corner twice and the ring's first tile again at its end.
const std::vector<std::pair<int, int>> kExpectedSpiral = {
    // ring 0: entries 0..51
    {0, 0},
    {1, 0},
    {2, 0},
    {3, 0},
    {4, 0},
    {5, 0},
    {6, 0},
    {7, 0},
    {8, 0},
    {9, 0},
    {10, 0},
    {11, 0},
    {12, 0},
    {13, 0},
    {14, 0},
    {14, 0},
    {14, 1},
    {14, 2},
    {14, 3},
    {14, 4},
    {14, 5},
    {14, 6},
    {14, 7},
    {14, 8},
    {14, 9},
    {14, 10},
    {14, 10},
    {13, 10},
    {12, 10},
    {11, 10},
    {10, 10},
    {9, 10},
    {8, 10},
    {7, 10},
    {6, 10},
    {5, 10},
    {4, 10},
    {3, 10},
    {2, 10},
    {1, 10},
    {0, 10},
    {0, 10},
    {0, 9},
    {0, 8},
    {0, 7},
    {0, 6},
    {0, 5},
    {0, 4},
    {0, 3},
    {0, 2},
    {0, 1},
    {0, 0},
    // ring 1: entries 52..95
    {1, 1},
    {2, 1},
    {3, 1},
    {4, 1},
    {5, 1},
    {6, 1},
    {7, 1},
    {8, 1},
    {9, 1},
    {10, 1},
    {11, 1},
    {12, 1},
    {13, 1},
    {13, 1},
    {13, 2},
    {13, 3},
    {13, 4},
    {13, 5},
    {13, 6},
    {13, 7},
    {13, 8},
    {13, 9},
    {13, 9},
    {12, 9},
    {11, 9},
    {10, 9},
    {9, 9},
    {8, 9},
    {7, 9},
    {6, 9},
    {5, 9},
    {4, 9},
    {3, 9},
    {2, 9},
    {1, 9},
    {1, 9},
    {1, 8},
    {1, 7},
    {1, 6},
    {1, 5},
    {1, 4},
    {1, 3},
    {1, 2},
    {1, 1},
    // ring 2: entries 96..131
    {2, 2},
    {3, 2},
    {4, 2},
    {5, 2},
    {6, 2},
    {7, 2},
    {8, 2},
    {9, 2},
    {10, 2},
    {11, 2},
    {12, 2},
    {12, 2},
    {12, 3},
    {12, 4},
    {12, 5},
    {12, 6},
    {12, 7},
    {12, 8},
    {12, 8},
    {11, 8},
    {10, 8},
    {9, 8},
    {8, 8},
    {7, 8},
    {6, 8},
    {5, 8},
    {4, 8},
    {3, 8},
    {2, 8},
    {2, 8},
    {2, 7},
    {2, 6},
    {2, 5},
    {2, 4},
    {2, 3},
    {2, 2},
    // ring 3: entries 132..159
    {3, 3},
    {4, 3},
    {5, 3},
    {6, 3},
    {7, 3},
    {8, 3},
    {9, 3},
    {10, 3},
    {11, 3},
    {11, 3},
    {11, 4},
    {11, 5},
    {11, 6},
    {11, 7},
    {11, 7},
    {10, 7},
    {9, 7},
    {8, 7},
    {7, 7},
    {6, 7},
    {5, 7},
    {4, 7},
    {3, 7},
    {3, 7},
    {3, 6},
    {3, 5},
    {3, 4},
    {3, 3},
    // ring 4: entries 160..179
    {4, 4},
    {5, 4},
    {6, 4},
    {7, 4},
    {8, 4},
    {9, 4},
    {10, 4},
    {10, 4},
    {10, 5},
    {10, 6},
    {10, 6},
    {9, 6},
    {8, 6},
    {7, 6},
    {6, 6},
    {5, 6},
    {4, 6},
    {4, 6},
    {4, 5},
    {4, 4},
    // ring 5: entries 180..191
    {5, 5},
    {6, 5},
    {7, 5},
    {8, 5},
    {9, 5},
    {9, 5},
    {9, 5},
    {8, 5},
    {7, 5},
    {6, 5},
    {5, 5},
    {5, 5},
};

// Flattens wall_spiral().tiles into (column, row) pairs so the walk compares directly with the
// written-out table.
std::vector<std::pair<int, int>> spiral_as_pairs() {
    std::vector<std::pair<int, int>> out;
    for (const WallSpiral::Tile& t : wall_spiral().tiles) out.emplace_back(t.column, t.row);
    return out;
}

TEST(WallSpiral, MatchesTheWrittenOutWalkAndItsRingEnds) {
    EXPECT_THAT(spiral_as_pairs(), ElementsAreArray(kExpectedSpiral));
    // Each ring end is one past the ring's last entry. The ring lengths 52, 44, 36, 28, 20 and 12
    // shrink by eight, as each inner ring loses two tiles on every side.
    EXPECT_THAT(wall_spiral().ring_ends, ElementsAre(52, 96, 132, 160, 180, 192));
}

TEST(WallSpiral, DepthSelectsWholeRingPairsAndWallAtStaysInsideIt) {
    struct Case {
        int depth;
        int limit;
    };
    // Depth d takes the first 2 * d rings. Depth 1 gives ring_ends[1] = 96, depth 2 gives
    // ring_ends[3] = 160, and 3 or more caps at all six rings, 192. Zero and negative depths close
    // nothing.
    for (const Case c : {Case{-5, 0}, Case{0, 0}, Case{1, 96}, Case{2, 160}, Case{3, 192},
                         Case{4, 192}, Case{99, 192}}) {
        SCOPED_TRACE(c.depth);
        EXPECT_EQ(wall_limit(c.depth), c.limit);
        int column = -1, row = -1;
        // wall_at rejects an index below 0 or at the limit and leaves column and row as they were,
        // which the -1 check confirms.
        EXPECT_FALSE(wall_at(-1, c.depth, column, row));
        EXPECT_FALSE(wall_at(c.limit, c.depth, column, row));
        EXPECT_EQ(column, -1);
        if (c.limit == 0) continue;
        // The last allowed index, limit - 1, maps to the same tile as in the written-out walk.
        ASSERT_TRUE(wall_at(c.limit - 1, c.depth, column, row));
        EXPECT_EQ(std::make_pair(column, row),
                  kExpectedSpiral[static_cast<std::size_t>(c.limit - 1)]);
    }
}

// One tick's event paired with the clock value after that tick.
struct TimedEvent {
    SimEvent event;
    std::int32_t clock;
};

// Ticks while the clock is above last_clock, so the run ends on the tick that brings the clock
// down to last_clock. Nothing runs if the clock is already at or below it. The clock drops one per
// tick, as the 5-tick wall spacing below bears out.
std::vector<TimedEvent> run_until_clock(World& w, std::int32_t last_clock) {
    std::vector<TimedEvent> out;
    while (w.clock > last_clock) {
        w.fixed_tick(kIdle);
        for (const SimEvent& e : w.events) out.push_back({e, w.clock});
    }
    return out;
}

// Keeps the events of one kind in the order they came.
std::vector<TimedEvent> only(const std::vector<TimedEvent>& events, SimEventKind kind) {
    std::vector<TimedEvent> out;
    for (const TimedEvent& e : events) {
        if (e.event.kind == kind) out.push_back(e);
    }
    return out;
}

TEST(Hurry, DefaultRoundFiresHurryThenClosesTheFirstTwoRingsInSpiralOrder) {
    // Row 9 holds a warp, a trampoline, an arrow and a conveyor at columns 4 to 7, as the checks
    // after the hurry confirm.
    MatchConfig config = board_config(
        {
            "...............",
            "...............",
            "...............",
            "...............",
            "....0..........",
            "...............",
            "..........1....",
            "...............",
            "...............",
            "....WT>R.......",
            "...............",
        },
        PictureOptions{.hidden_powerups = false, .start_freeze = true});
    World w = world_from(config);
    ASSERT_EQ(w.clock, 3000);

    run_until_clock(w, 1200);
    EXPECT_FALSE(w.hurry);

    // Hurry in the tick fewer than 60 whole seconds remain; the walls start at 55.
    std::vector<TimedEvent> events = run_until_clock(w, 1120);
    const std::vector<TimedEvent> hurry = only(events, SimEventKind::Hurry);
    ASSERT_EQ(hurry.size(), 1u);
    EXPECT_EQ(hurry[0].clock, 1199);
    // The warp and trampoline are still in place at clock 1120, so the hurry tick itself does not
    // clear them; they are gone by clock 0.
    EXPECT_EQ(w.specials[cell_index(4, 9)], kSpecialWarp);
    EXPECT_EQ(w.specials[cell_index(5, 9)], kSpecialTrampoline);

    run_until_clock(w, 1119);
    events = run_until_clock(w, 0);
    EXPECT_THAT(only(events, SimEventKind::Hurry), ::testing::IsEmpty());

    // Warps and trampolines are gone; arrows and conveyors stay.
    EXPECT_EQ(w.specials[cell_index(4, 9)], kNoSpecial);
    EXPECT_EQ(w.specials[cell_index(5, 9)], kNoSpecial);
    EXPECT_EQ(w.specials[cell_index(6, 9)], kSpecialArrow);
    EXPECT_EQ(w.specials[cell_index(7, 9)], kSpecialConveyor);

    // Depth 1 closes the first 96 entries, one every 5 ticks from 5 ticks after the start;
    // corners and each ring's first tile close twice.
    const std::vector<TimedEvent> walls = only(events, SimEventKind::WallClosed);
    ASSERT_EQ(walls.size(), 96u);
    for (std::size_t i = 0; i < walls.size(); ++i) {
        SCOPED_TRACE(i);
        // Entry i closes at 1114 - 5 * i, so entry 0 closes at 1114 and entry 95 at 639, long
        // before the clock reaches 0. Nothing closes after the limit is reached.
        EXPECT_EQ(walls[i].clock, 1114 - 5 * static_cast<std::int32_t>(i));
        EXPECT_EQ(std::make_pair(int{walls[i].event.col}, int{walls[i].event.row}),
                  kExpectedSpiral[i]);
        EXPECT_EQ(walls[i].event.player, kNoPlayer);
        // Every closed entry is still solid at the end.
        EXPECT_EQ(w.tiles[cell_index(walls[i].event.col, walls[i].event.row)], kTileSolid);
    }
    EXPECT_EQ(w.wall_index, 96);
    // (2, 2) begins ring 2, just past the depth-1 limit, and stays empty.
    EXPECT_EQ(w.tiles[cell_index(2, 2)], kTileEmpty);
    // The seats at (4, 4) and (10, 6) both lie in ring 4, out of reach of depth 1, so both
    // survive.
    EXPECT_EQ(w.living_players(), 2);
}

TEST(Hurry, WallKillsAGroundedPlayerAndScattersWhatItCollected) {
    MatchConfig config = board_config({
        "..............2",
        "...............",
        "...............",
        "...............",
        "....0..........",
        "...............",
        "..........1....",
        "...............",
        "...............",
        "...............",
        "...............",
    });
    World w = world_from(config);
    // Jumps to 1120, six ticks before the first wall at 1114.
    w.clock = 1120;
    // Seat 2 stands at (14, 0) and carries extra capacity and a kicker, so the scattered items can
    // be counted.
    w.players[2].bombs_max = 3;
    w.players[2].kicker = 1;

    // Entry 14 closes at 1114 - 70 = 1044, so the run stops on the very tick that kills seat 2.
    std::vector<TimedEvent> events = run_until_clock(w, 1114 - 5 * 14);
    ASSERT_FALSE(w.players[2].alive);
    // Entry 14 is the corner (14, 0); the death comes before the wall's own event.
    ASSERT_GE(events.size(), 2u);
    const SimEvent died = events[events.size() - 2].event;
    EXPECT_EQ(died, (SimEvent{SimEventKind::PlayerDied, 2, 14, 0, kNoPlayer}));
    EXPECT_EQ(events.back().event, (SimEvent{SimEventKind::WallClosed, kNoPlayer, 14, 0, 0}));
    // Capacity 3 scatters two Bomb items, the kicker scatters one Kicker item, and bombs_max drops
    // back to 1.
    EXPECT_EQ(item_count(w, PowerupKind::Bomb), 2);
    EXPECT_EQ(item_count(w, PowerupKind::Kicker), 1);
    EXPECT_EQ(w.players[2].bombs_max, 1);

    // The corner is listed twice: it closes again five ticks later, on a dead player.
    events = run_until_clock(w, 1114 - 5 * 15);
    EXPECT_THAT(only(events, SimEventKind::PlayerDied), ::testing::IsEmpty());
    ASSERT_EQ(only(events, SimEventKind::WallClosed).size(), 1u);
    // The second close is entry 15, at 1039.
    EXPECT_EQ(only(events, SimEventKind::WallClosed)[0].event.col, 14);
}

TEST(Hurry, OneSideLeftStopsTheWalls) {
    World w = world_from(open_two_seat_config());  // seat 0 stands on the first wall tile
    w.clock = 1120;
    // Runs down to the first wall at 1114, which kills seat 0 and moves wall_index to 1.
    run_until_clock(w, 1114);
    ASSERT_FALSE(w.players[0].alive);
    ASSERT_EQ(w.wall_index, 1);
    // With one side left the walls stop for good: nothing closes down to clock 900 and wall_index
    // stays at 1.
    const std::vector<TimedEvent> later = run_until_clock(w, 900);
    EXPECT_THAT(only(later, SimEventKind::WallClosed), ::testing::IsEmpty());
    EXPECT_EQ(w.wall_index, 1);
}

TEST(Hurry, DepthZeroStillHurriesAndClearsWarpsButClosesNothing) {
    MatchConfig config = open_two_seat_config();
    // wall_limit(0) is 0, so the walk is empty.
    config.tuning.enclosement_depth = 0;
    config.specials[cell_index(7, 5)] = kSpecialWarp;
    World w = world_from(config);
    // Starting at 1201 puts the hurry at 1199, inside the run.
    w.clock = 1201;
    const std::vector<TimedEvent> events = run_until_clock(w, 800);
    EXPECT_EQ(only(events, SimEventKind::Hurry).size(), 1u);
    EXPECT_THAT(only(events, SimEventKind::WallClosed), ::testing::IsEmpty());
    EXPECT_EQ(w.specials[cell_index(7, 5)], kNoSpecial);
    // wall_interval still reads 5, the spacing seen between closings above, even though no wall
    // closes.
    EXPECT_EQ(w.wall_interval, 5);
}

class DropWall : public ::testing::Test {
protected:
    // Seat 0 stands at (5, 5) and seat 1 at (9, 5) on an otherwise open board.
    DropWall()
        : w(world_from(board_config({
              "...............",
              "...............",
              "...............",
              "...............",
              "...............",
              ".....0...1.....",
              "...............",
              "...............",
              "...............",
              "...............",
              "...............",
          }))) {}
    World w;
};

TEST_F(DropWall, ClearsTheCellButKeepsItsSpecial) {
    const int cell = cell_index(3, 3);
    w.tiles[cell] = kTileBrick;
    w.burn_timer[cell] = 4;
    w.flame_timer[cell] = 6;
    w.hidden_items[cell] = 1;
    w.items[cell] = 2;
    w.specials[cell] = kSpecialConveyor;
    // (3, 3) carries every kind of per-cell state. drop_wall wipes all of it except the special
    // and raises exactly one WallClosed with no player.
    drop_wall(w, 3, 3);
    EXPECT_EQ(w.tiles[cell], kTileSolid);
    EXPECT_EQ(w.burn_timer[cell], 0);
    EXPECT_EQ(w.flame_timer[cell], 0);
    EXPECT_EQ(w.hidden_items[cell], kNoItem);
    EXPECT_EQ(w.items[cell], kNoItem);
    EXPECT_EQ(w.specials[cell], kSpecialConveyor);
    EXPECT_THAT(w.events, ElementsAre(EventExactly(SimEventKind::WallClosed, kNoPlayer, 3, 3, 0)));
}

TEST_F(DropWall, SetsOffOnlyTheFirstBombWhichExplodesFromInsideTheWall) {
    Bomb& first =
        put_bomb(w, {.column = 3, .row = 3, .owner = 0, .countdown = 30, .counted = true});
    // A dud delay of 100 would otherwise hold this bomb's fuse back.
    first.dud_delay = 100;
    put_bomb(w, {.column = 3, .row = 3, .owner = 1, .countdown = 30, .counted = true});
    drop_wall(w, 3, 3);
    // Only the first bomb on the tile is set to go off on the next tick, with its dud delay
    // cleared; the second keeps its countdown of 30.
    EXPECT_EQ(w.bombs[0].countdown, 1);
    EXPECT_EQ(w.bombs[0].dud_delay, 0);
    EXPECT_EQ(w.bombs[1].countdown, 30);

    w.fixed_tick(kIdle);
    EXPECT_THAT(w.events, ::testing::Contains(EventAt(SimEventKind::Explosion, 0, 3, 3)));
    // Its flames run out from the solid tile.
    EXPECT_GT(w.flame_timer[cell_index(4, 3)], 0);
    EXPECT_GT(w.flame_timer[cell_index(3, 2)], 0);
}

TEST_F(DropWall, WithoutStompedDetonationRemovesEveryBombUnderIt) {
    // With stomped detonation off, drop_wall takes the bombs away instead of setting one off.
    w.tuning.stomped_bombs_detonate = 0;
    put_bomb(w, {.column = 3, .row = 3, .owner = 0, .counted = true});
    put_bomb(w, {.column = 3, .row = 3, .owner = 1, .counted = true});
    put_bomb(w, {.column = 4, .row = 3, .owner = 1, .counted = true});
    drop_wall(w, 3, 3);
    // Each removed bomb is handed back to its owner: seat 0 goes from 1 to 0, and seat 1 from 2 to
    // 1, since its (4, 3) bomb is still out.
    EXPECT_EQ(w.players[0].bombs_out, 0);
    EXPECT_EQ(w.players[1].bombs_out, 1);
    w.fixed_tick(kIdle);
    // After the next tick only the bomb on (4, 3), outside the wall, remains.
    ASSERT_EQ(w.bombs.size(), 1u);
    EXPECT_EQ(column_of(w.bombs[0].x), 4);
    EXPECT_INVARIANTS(w);
}

TEST_F(DropWall, KillsEveryGroundedPlayerOnTheTileAndReleasesACarriedBomb) {
    // Seat 1 carries a bomb owned by seat 0, and seat 0 counts it in bombs_out.
    w.players[1].holding = 1;
    w.players[1].held_owner = 0;
    w.players[0].bombs_out = 1;
    // Both seats now stand on (5, 5).
    move_to(w, 1, 5, 5);
    drop_wall(w, 5, 5);
    EXPECT_FALSE(w.players[0].alive);
    EXPECT_FALSE(w.players[1].alive);
    EXPECT_EQ(w.players[1].holding, 0);
    // Releasing the carried bomb also takes it off its owner's bombs_out.
    EXPECT_EQ(w.players[0].bombs_out, 0);
    // The deaths come in seat order, before the wall's own event.
    EXPECT_THAT(w.events, ElementsAre(EventExactly(SimEventKind::PlayerDied, 0, 5, 5, kNoPlayer),
                                      EventExactly(SimEventKind::PlayerDied, 1, 5, 5, kNoPlayer),
                                      EventExactly(SimEventKind::WallClosed, kNoPlayer, 5, 5, 0)));
}

// Kept as the rules have it: a player in the air when the wall closes comes down inside
// the wall and lives on there.
TEST_F(DropWall, APlayerInAJumpSurvivesAndLandsInsideTheWall) {
    w.players[0].trampoline = 3;  // past the landing choice: the jump ends where it is
    drop_wall(w, 5, 5);
    EXPECT_TRUE(w.players[0].alive);
    // Five idle ticks let the jump run out: trampoline reaches 0 and the player stays on (5, 5)
    // even though the tile is solid.
    tick_idle(w, 5);
    EXPECT_EQ(w.players[0].trampoline, 0);
    EXPECT_TRUE(w.players[0].alive);
    EXPECT_EQ(column_of(w.players[0].x), 5);
    EXPECT_EQ(row_of(w.players[0].y), 5);
    EXPECT_EQ(w.tiles[cell_index(5, 5)], kTileSolid);
}

}  // namespace
}  // namespace zephon::sim::test
