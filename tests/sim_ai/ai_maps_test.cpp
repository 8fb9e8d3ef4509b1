// The danger and walkability maps and the tile tests of the computer players.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/ai/ai_maps.h"
#include "tests/sim_ai/ai_fixture.h"

namespace zephon::sim::test {
namespace {

AiWorld open_board() { return AiWorld(open_two_seat_config()); }

// The danger map as a picture, one digit per tile: '.' none, otherwise the danger / 100
// capped at 9 (so 100..199 reads '1', remote bombs and flames read '9').
std::vector<std::string> danger_picture(const AiContext& ai) {
    std::vector<std::string> rows;
    for (int r = 0; r < kRows; ++r) {
        std::string line;
        for (int c = 0; c < kColumns; ++c) {
            const std::int32_t d = ai_danger_at(ai, c, r);
            // For example, 2100 gives 21, which is capped to '9', and 250 gives '2'.
            line += d <= 0 ? '.' : static_cast<char>('0' + std::min(9, d / 100));
        }
        rows.push_back(line);
    }
    return rows;
}

struct BombDangerCase {
    const char* name;
    std::int32_t countdown;
    std::int32_t fuse;
    std::int32_t expected;
};

// The expected table fits danger = 100 + 50 × (fuse − countdown), with the burnt part never below
// 0 and a remote bomb counted as fully burnt. With 30 left of 40 that is 100 + 50 × 10 = 600; with
// 1 left, 100 + 50 × 39 = 2050; a remote bomb gives 2100.
TEST(AiMaps, BombDangerGrowsAsTheFuseBurns) {
    const BombDangerCase cases[] = {
        {"remote bomb counts as fully burnt", -1, 40, 2100},
        {"bomb placed this tick", 40, 40, 100},
        {"three quarters left", 30, 40, 600},
        {"about to explode", 1, 40, 2050},
        {"countdown above the fuse (a lined-up bomb)", 42, 40, 100},
        {"absurd fuse saturates instead of overflowing", -1, 100'000'000, 2'147'483'647},
    };
    for (const BombDangerCase& c : cases) {
        SCOPED_TRACE(c.name);
        AiWorld a = open_board();
        put_bomb(a.w, {.column = 7,
                       .row = 5,
                       .owner = 0,
                       .flame = 1,
                       .countdown = c.countdown,
                       .fuse = c.fuse,
                       .remote = c.countdown < 0});
        // Flame 1 marks one tile in each direction, so (8, 5) carries the bomb's full value while
        // (9, 5) stays 0.
        ai_build_maps(a.ai);
        EXPECT_EQ(ai_danger_at(a.ai, 7, 5), c.expected);
        EXPECT_EQ(ai_danger_at(a.ai, 8, 5), c.expected);
        EXPECT_EQ(ai_danger_at(a.ai, 9, 5), 0);
        EXPECT_TRUE(ai_blocked_at(a.ai, 7, 5));
    }
}

TEST(AiMaps, BlastArmsStopAtBricksBombsAndAfterItems) {
    AiWorld a({
        "0..............",
        "...............",
        "......:........",
        "...............",
        "...............",
        "...............",
        "...............",
        "...............",
        "...............",
        "...............",
        "..............1",
    });
    put_bomb(a.w, {.column = 6,
                   .row = 5,
                   .owner = 0,
                   .flame = 4,
                   .countdown = 40});  // the bomb under test, flame 4
    put_bomb(a.w, {.column = 9,
                   .row = 5,
                   .owner = 1,
                   .flame = 0,
                   .countdown = 40});  // a grounded bomb three tiles to the right
    cell(a.w.items, 6, 7) = 0;         // an item two tiles down
    cell(a.w.burn_timer, 3, 5) = 5;    // a burning tile three tiles to the left
    // Emptying the tile leaves only its burn timer to stop the left arm, which ends at (4, 5).
    cell(a.w.tiles, 3, 5) = kTileEmpty;
    ai_build_maps(a.ai);
    // Flame 4 could reach four tiles each way. Up stops below the brick, left stops before the
    // burning tile, right ends at (9, 5), and down marks the item tile (6, 7) but not (6, 8).
    EXPECT_THAT(danger_picture(a.ai),
                ::testing::ElementsAre("...............",  //
                                       "...............",  //
                                       "...............",  // brick at (6, 2) stops the up arm
                                       "......1........",  //
                                       "......1........",  //
                                       "....111111.....",  // (3, 5) burns; (9, 5) is its own blast
                                       "......1........",  //
                                       "......1........",  // the item tile is raised, then stops
                                       "...............",  //
                                       "...............",  //
                                       "..............."));
    EXPECT_TRUE(ai_blocked_at(a.ai, 3, 5)) << "burning tiles cannot be walked";
    EXPECT_TRUE(ai_blocked_at(a.ai, 6, 2)) << "bricks cannot be walked";
}

TEST(AiMaps, FlyingBombsMarkTheirBlastButDoNotBlock) {
    AiWorld a = open_board();
    Bomb& b = put_bomb(a.w, {.column = 4, .row = 4, .owner = 0, .flame = 1, .countdown = 40});
    // Set after put_bomb, so the bomb is already on the board when it becomes flying. Its tile and
    // arm still carry danger 100.
    b.flying = 1;
    ai_build_maps(a.ai);
    EXPECT_FALSE(ai_blocked_at(a.ai, 4, 4));
    EXPECT_EQ(ai_danger_at(a.ai, 4, 4), 100);
    EXPECT_EQ(ai_danger_at(a.ai, 4, 3), 100);
}

TEST(AiMaps, FlamesAndCarriedBombsAreDanger) {
    AiWorld a = open_board();
    cell(a.w.flame_timer, 2, 2) = 3;
    put_bomb(a.w, {.column = 2,
                   .row = 3,
                   .owner = 1,
                   .flame = 1,
                   .countdown = -1,
                   .remote = true});  // a remote bomb whose blast covers the flame tile
    a.place(0, 10, 8);
    a.player(0).holding = 1;
    // The carrier's tile and one tile out in each direction get danger 100, matching a held flame
    // of 1.
    a.player(0).held_flame = 1;
    ai_build_maps(a.ai);
    EXPECT_EQ(ai_danger_at(a.ai, 2, 2), 2100) << "danger is the worst of flame and blast";
    EXPECT_EQ(ai_danger_at(a.ai, 3, 3), 2100);
    EXPECT_EQ(ai_danger_at(a.ai, 10, 8), 100);
    EXPECT_EQ(ai_danger_at(a.ai, 10, 9), 100);
    EXPECT_EQ(ai_danger_at(a.ai, 10, 10), 0);
    EXPECT_EQ(ai_danger_at(a.ai, -1, 2), 0);
    // Off the board the danger reads 0, yet the tile counts as blocked.
    EXPECT_TRUE(ai_blocked_at(a.ai, -1, 2));
    EXPECT_FALSE(ai_blocked_at(a.ai, 2, 2)) << "a flame alone does not block walking";
}

TEST(AiMaps, ClosingWallsAheadAreMarkedOnlyInTheHurry) {
    struct Case {
        const char* name;
        bool hurry;
        std::int32_t lookahead;
        std::vector<std::int32_t> first_row;  // danger of (0..14, 0)
    };
    // The walk pauses one step after the first entry (the previous step starts at (0, 0)),
    // so (1, 0) gets 230 rather than 240, and 15 steps reach (13, 0).
    const std::vector<std::int32_t> fifteen = {250, 230, 220, 210, 200, 190, 180, 170,
                                               160, 150, 140, 130, 120, 110, 0};
    // Either setting off leaves the whole row at 0; only the hurry together with a positive
    // lookahead marks it.
    const Case cases[] = {
        {"hurry off", false, 15, std::vector<std::int32_t>(15, 0)},
        {"no lookahead", true, 0, std::vector<std::int32_t>(15, 0)},
        {"default lookahead", true, 15, fifteen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AiWorld a = open_board();
        a.w.hurry = c.hurry;
        a.w.tuning.ai_wall_lookahead = c.lookahead;
        ai_build_maps(a.ai);
        std::vector<std::int32_t> row;
        for (int col = 0; col < kColumns; ++col) row.push_back(ai_danger_at(a.ai, col, 0));
        EXPECT_EQ(row, c.first_row);
        EXPECT_EQ(ai_danger_at(a.ai, 14, 1), 0);
    }
}

// A second ai_build_maps with the same tick_count keeps the first build, so the bomb and flame
// added later are missing from danger and blocking. The tile tests read the World directly and see
// both. Raising tick_count lets the next build pick the bomb up.
TEST(AiMaps, MapsAreBuiltOncePerTickValue) {
    AiWorld a = open_board();
    ai_build_maps(a.ai);
    put_bomb(a.w, {.column = 7, .row = 5, .owner = 0, .flame = 1, .countdown = 40});
    ai_build_maps(a.ai);
    EXPECT_EQ(ai_danger_at(a.ai, 7, 5), 0)
        << "a bomb placed during the tick is not in this tick's maps";
    EXPECT_FALSE(ai_blocked_at(a.ai, 7, 5));
    EXPECT_FALSE(ai_safe_tile(a.ai, 7, 5)) << "the tile tests still see it";
    cell(a.w.flame_timer, 3, 3) = 2;
    EXPECT_EQ(ai_danger_at(a.ai, 3, 3), 0);
    EXPECT_FALSE(ai_safe_tile(a.ai, 3, 3)) << "nor a flame lit since";
    ++a.w.tick_count;
    ai_build_maps(a.ai);
    EXPECT_EQ(ai_danger_at(a.ai, 7, 5), 100);
    EXPECT_TRUE(ai_blocked_at(a.ai, 7, 5));
}

// Safety and dropping differ. Flames, blasts and flying bombs make a tile unsafe but still allow a
// drop, a warp is safe but refuses one, and bricks, burning tiles and grounded bombs allow
// neither.
TEST(AiMaps, TileTests) {
    struct Case {
        const char* name;
        void (*setup)(World&);
        bool safe;
        bool can_drop;
    };
    const Case cases[] = {
        {"empty tile", [](World&) {}, true, true},
        {"brick", [](World& w) { cell(w.tiles, 5, 5) = kTileBrick; }, false, false},
        {"burning", [](World& w) { cell(w.burn_timer, 5, 5) = 1; }, false, false},
        {"grounded bomb",
         [](World& w) {
             put_bomb(w, {.column = 5, .row = 5, .owner = 1, .flame = 0, .countdown = 40});
         },
         false, false},
        {"flying bomb above",
         [](World& w) {
             put_bomb(w, {.column = 5, .row = 5, .owner = 1, .flame = 0, .countdown = 40}).flying =
                 1;
         },
         false, true},
        {"flame", [](World& w) { cell(w.flame_timer, 5, 5) = 2; }, false, true},
        {"in a blast",
         [](World& w) {
             put_bomb(w, {.column = 5, .row = 4, .owner = 1, .flame = 1, .countdown = 40});
         },
         false, true},
        {"warp", [](World& w) { cell(w.specials, 5, 5) = kSpecialWarp; }, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AiWorld a = open_board();
        c.setup(a.w);
        ai_build_maps(a.ai);
        EXPECT_EQ(ai_safe_tile(a.ai, 5, 5), c.safe);
        EXPECT_EQ(ai_can_drop_at(a.ai, 5, 5), c.can_drop);
    }
    // Tiles off the board fail both tests: (15, 0) lies one column past the last of the 15-wide
    // rows, and (0, -1) lies above the top row.
    AiWorld a = open_board();
    ai_build_maps(a.ai);
    EXPECT_FALSE(ai_safe_tile(a.ai, 15, 0));
    EXPECT_FALSE(ai_can_drop_at(a.ai, 0, -1));
}

// ai_avoid_flame(context, seat, column, row, direction) returns the direction unless the step
// leads into flame; then it returns -1 and clears that seat's brick_bomb_mark. From (5, 5), up
// leads to the lit (5, 4), so 0 becomes -1. Right leads to (6, 5), so 1 and the mark are kept.
TEST(AiMaps, AvoidFlameRefusesAStepIntoFire) {
    AiWorld a = open_board();
    cell(a.w.flame_timer, 5, 4) = 1;
    a.memory(0).brick_bomb_mark = 9;
    EXPECT_EQ(ai_avoid_flame(a.ai, 0, 5, 5, 1), 1);
    EXPECT_EQ(a.memory(0).brick_bomb_mark, 9);
    EXPECT_EQ(ai_avoid_flame(a.ai, 0, 5, 5, -1), -1);
    EXPECT_EQ(ai_avoid_flame(a.ai, 0, 0, 0, 0), 0) << "off the board is not fire";
    EXPECT_EQ(ai_avoid_flame(a.ai, 0, 5, 5, 0), -1);
    EXPECT_EQ(a.memory(0).brick_bomb_mark, 0);
}

}  // namespace
}  // namespace zephon::sim::test
