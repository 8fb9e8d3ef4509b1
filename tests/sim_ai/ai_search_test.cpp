// The computer players' searches: results, depth limits and their one draw each.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "sim/ai/ai_maps.h"
#include "sim/ai/ai_search.h"
#include "tests/sim_ai/ai_fixture.h"

namespace zephon::sim::test {
namespace {

std::int32_t& cell_danger(AiContext& ai, int column, int row) {
    return ai.danger[static_cast<std::size_t>(cell_index(column, row))];
}

// A corridor along row 5 from (1, 5) to (13, 5), everything else solid.
AiWorld corridor() {
    return AiWorld({
        "0##############",
        "###############",
        "###############",
        "###############",
        "###############",
        "#.............#",
        "###############",
        "###############",
        "###############",
        "###############",
        "##############1",
    });
}

TEST(AiPathFirstStep, DepthCountsLevelsPastTheSecondStep) {
    struct Case {
        int target_column;
        int limit;
        int direction;
        int depth;
    };
    // From (1, 5) along the corridor: a target d tiles away is found at depth d - 2 (0 for
    // one or two), until d exceeds limit + 2.
    const Case cases[] = {
        {2, 0, 1, 0}, {3, 0, 1, 0},  {4, 0, -1, 1},   {4, 1, 1, 1},
        {6, 3, 1, 3}, {7, 3, -1, 4}, {13, 20, 1, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "target column " << c.target_column << ", limit " << c.limit);
        AiWorld a = corridor();
        ai_build_maps(a.ai);
        const std::uint32_t before = a.w.rng;
        int depth = -7;
        EXPECT_EQ(ai_path_first_step(a.ai, 1, 5, c.target_column, 5, c.limit, depth), c.direction);
        EXPECT_EQ(depth, c.depth);
        EXPECT_EQ(draws_between(before, a.w.rng), 1);
    }
}

TEST(AiPathFirstStep, EdgeCases) {
    AiWorld a = corridor();
    ai_build_maps(a.ai);
    int depth = -7;
    std::uint32_t before = a.w.rng;
    EXPECT_EQ(ai_path_first_step(a.ai, 5, 5, 5, 5, 20, depth), -1) << "to itself";
    EXPECT_EQ(depth, 0);
    EXPECT_EQ(draws_between(before, a.w.rng), 1);

    EXPECT_EQ(ai_path_first_step(a.ai, 5, 5, 1, 5, 20, depth), 3);
    cell(a.w.tiles, 3, 5) = kTileBrick;
    a.w.tick_count++;
    ai_build_maps(a.ai);
    EXPECT_EQ(ai_path_first_step(a.ai, 5, 5, 1, 5, 20, depth), -1) << "walled off";
    EXPECT_GE(depth, 1);
    EXPECT_EQ(ai_path_first_step(a.ai, 2, 5, 5, 5, 20, depth), -1)
        << "walled off right at the start";
    EXPECT_EQ(depth, 1) << "a failed search reports at least depth 1";
    EXPECT_EQ(ai_path_first_step(a.ai, 5, 5, 3, 5, 20, depth), -1)
        << "a blocked target is never reached";
    EXPECT_EQ(ai_path_first_step(a.ai, 5, 5, 4, 5, 20, depth), 3) << "next to the start";
    EXPECT_EQ(depth, 0);
}

TEST(AiPathFirstStep, FindsTheShortestWayAroundObstacles) {
    AiWorld a({
        "0..............",
        "...............",
        "...............",
        "....#####......",
        "......#........",
        "......#........",
        "...............",
        "...............",
        "...............",
        "...............",
        "..............1",
    });
    ai_build_maps(a.ai);
    int depth = 0;
    // From (5, 5) to (7, 4): down and round the foot of the wall takes 5 steps; over the
    // top takes far more.
    EXPECT_EQ(ai_path_first_step(a.ai, 5, 5, 7, 4, 20, depth), 2);
    EXPECT_EQ(depth, 3);
}

TEST(AiPathFirstStep, QueuesAtMost100Tiles) {
    AiWorld a(open_two_seat_config());
    ai_build_maps(a.ai);
    int depth = 0;
    // From the corner the queue fills with every tile up to 13 steps away (98 of them) and
    // two at 14, so a target 15 steps away is the farthest one that can be reached, however
    // deep the limit.
    EXPECT_EQ(ai_path_first_step(a.ai, 0, 0, 14, 1, 40, depth), 1);
    EXPECT_EQ(depth, 13);
    EXPECT_EQ(ai_path_first_step(a.ai, 0, 0, 14, 10, 40, depth), -1);
    EXPECT_EQ(ai_path_first_step(a.ai, 0, 0, 7, 9, 40, depth), -1) << "16 steps away";
}

TEST(AiFindEscape, HeadsForTheNearestSafeTile) {
    AiWorld a = corridor();
    // A bomb at (4, 5) with flame 2 covers (2..6, 5) and blocks the way right; from (3, 5)
    // the nearest safe tile is (1, 5).
    put_bomb(a.w, {.column = 4, .row = 5, .owner = 0, .flame = 2, .countdown = 40});
    ai_build_maps(a.ai);
    int col = -1, row = -1;
    const std::uint32_t before = a.w.rng;
    EXPECT_EQ(ai_find_escape(a.ai, 3, 5, col, row), 3);
    EXPECT_EQ(col, 1);
    EXPECT_EQ(row, 5);
    EXPECT_EQ(draws_between(before, a.w.rng), 1);
}

TEST(AiFindEscape, PrefersTheLeastDangerWhenNothingIsSafe) {
    AiWorld a = corridor();
    // A fresh bomb (100) covers the corridor from the left end, a remote bomb (2100) with
    // flame 3 the right end; the player at (10, 5) stands in the remote bomb's blast.
    put_bomb(a.w, {.column = 1, .row = 5, .owner = 0, .flame = 20, .countdown = 40});
    put_bomb(a.w,
             {.column = 12, .row = 5, .owner = 1, .flame = 3, .countdown = -1, .remote = true});
    ai_build_maps(a.ai);
    int col = -1, row = -1;
    EXPECT_EQ(ai_find_escape(a.ai, 10, 5, col, row), 3);
    EXPECT_EQ(col, 8);
    EXPECT_EQ(ai_danger_at(a.ai, col, row), 100);
}

TEST(AiFindEscape, NoWayOut) {
    AiWorld a = corridor();
    cell(a.w.tiles, 4, 5) = kTileBrick;
    cell(a.w.tiles, 6, 5) = kTileBrick;
    put_bomb(a.w, {.column = 5, .row = 5, .owner = 0, .flame = 1, .countdown = 40});
    ai_build_maps(a.ai);
    int col = -1, row = -1;
    EXPECT_EQ(ai_find_escape(a.ai, 5, 5, col, row), -1);
    EXPECT_EQ(col, 5);
    EXPECT_EQ(row, 5);
}

TEST(AiFindEscape, LooksNoFurtherThanTwentySteps) {
    // A snake of burning corridors (rows 2 to 6) whose only way out is (14, 1).
    AiWorld a({
        "0..............",
        "##############.",
        "...............",
        ".##############",
        "...............",
        "##############.",
        "...............",
        "###############",
        "###############",
        "###############",
        "##############1",
    });
    for (int c = 0; c < kColumns; ++c) {
        for (int r = 2; r <= 6; ++r) cell(a.w.flame_timer, c, r) = 5;
    }
    ai_build_maps(a.ai);
    int col = -1, row = -1;
    // (3, 4) is 20 steps from (14, 1): left along row 4, up, right along row 2, up.
    EXPECT_EQ(ai_find_escape(a.ai, 3, 4, col, row), 3);
    EXPECT_EQ(col, 14);
    EXPECT_EQ(row, 1);
    // From (4, 4), 21 steps away, it is not seen; the first tile met is as good as any.
    EXPECT_EQ(ai_find_escape(a.ai, 4, 4, col, row), 1);
    EXPECT_EQ(col, 5);
    EXPECT_EQ(row, 4);
    EXPECT_EQ(ai_danger_at(a.ai, col, row), kAiFlameDanger);
}

TEST(AiFindEscape, ASafeTileMetWithTheQueueFullStillLeadsTheWay) {
    AiWorld a(open_two_seat_config());
    ai_build_maps(a.ai);
    // Everything is a little dangerous except (14, 1), 15 steps from the corner: by the
    // time it is met the queue holds its 100 tiles and it cannot be queued itself.
    a.ai.danger.fill(5);
    cell_danger(a.ai, 14, 1) = 0;
    // With the odd draw's order a neighbour of (14, 1) is among the two tiles queued 14 steps away.
    a.w.rng = seed_where({mod_is(2, 1)});
    int col = -1, row = -1;
    EXPECT_EQ(ai_find_escape(a.ai, 0, 0, col, row), 1);
    EXPECT_EQ(col, 14);
    EXPECT_EQ(row, 1);
}

TEST(AiFindItem, FindsTheNearestWalkableItem) {
    AiWorld a = corridor();
    cell(a.w.items, 9, 5) = 3;
    cell(a.w.items, 3, 5) = 4;  // under a bomb: never found
    put_bomb(a.w, {.column = 3, .row = 5, .owner = 0, .flame = 1, .countdown = 40});
    cell(a.w.items, 6, 5) = 1;  // on a burning tile: never found
    cell(a.w.burn_timer, 6, 5) = 4;
    ai_build_maps(a.ai);
    int depth = 0, col = 0, row = 0;
    const std::uint32_t before = a.w.rng;
    EXPECT_EQ(ai_find_item(a.ai, 5, 5, 20, depth, col, row), -1) << "both ways are blocked";
    EXPECT_EQ(col, -1);
    EXPECT_EQ(row, -1);
    EXPECT_EQ(depth, 1);
    EXPECT_EQ(draws_between(before, a.w.rng), 1);

    EXPECT_EQ(ai_find_item(a.ai, 7, 5, 20, depth, col, row), 1);
    EXPECT_EQ(col, 9);
    EXPECT_EQ(row, 5);
    EXPECT_EQ(depth, 0);
    EXPECT_EQ(ai_find_item(a.ai, 12, 5, 0, depth, col, row), -1)
        << "three steps is beyond a limit of 0";
    EXPECT_EQ(depth, 1);
    EXPECT_EQ(ai_find_item(a.ai, 12, 5, 1, depth, col, row), 3);
}

TEST(AiSearchOrder, TheDrawBreaksTiesBetweenEqualTiles) {
    // The first ring is always taken up, right, down, left, so the first direction never
    // depends on the draw; which of two equally good tiles is taken does: an odd draw
    // expands up, right, down, left, an even one left, down, right, up.
    struct Case {
        const char* name;
        bool odd_draw;
        int item_column;    // of the two items at (6, 3) and (8, 3)
        int escape_column;  // of the two safe tiles at (6, 4) and (8, 4)
    };
    const Case cases[] = {{"odd draw", true, 8, 8}, {"even draw", false, 6, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AiWorld a(open_two_seat_config());
        cell(a.w.items, 6, 3) = 1;
        cell(a.w.items, 8, 3) = 1;
        ai_build_maps(a.ai);
        const std::uint32_t seed = seed_where({mod_is(2, c.odd_draw ? 1 : 0)});
        int depth = 0, col = -1, row = -1;
        a.w.rng = seed;
        EXPECT_EQ(ai_find_item(a.ai, 7, 5, 4, depth, col, row), 0);
        EXPECT_EQ(col, c.item_column);
        EXPECT_EQ(row, 3);

        put_bomb(a.w, {.column = 7, .row = 5, .owner = 0, .flame = 2, .countdown = 40});
        a.w.tick_count++;
        ai_build_maps(a.ai);
        a.w.rng = seed;
        EXPECT_EQ(ai_find_escape(a.ai, 7, 5, col, row), 0);
        EXPECT_EQ(col, c.escape_column);
        EXPECT_EQ(row, 4);
    }
}

}  // namespace
}  // namespace zephon::sim::test
