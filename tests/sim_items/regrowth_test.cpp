// Bricks growing back on stages that ask for it.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "sim/rules/phases.h"
#include "tests/sim_items/items_fixture.h"

namespace zephon::sim::test {
namespace {

// 7 is the only stage value here that regrows bricks; the rest of this file assumes that.
constexpr int kRegrowStage = 7;  // the one stage that regrows bricks by default (every 4 s)

// One TileRegrew event as run collects it. The tick is the world's tick_count read before the step
// that raised it, and the tile is the event's column and row.
struct Regrowth {
    std::uint64_t tick;
    int column, row;
};

// Steps the world with idle input for the given number of ticks. It reads w.events after every
// step, so each tick's regrowths are collected in the order they happen.
std::vector<Regrowth> run(World& w, int ticks) {
    std::vector<Regrowth> out;
    for (int t = 0; t < ticks; ++t) {
        // Read before fixed_tick, so an event raised by the very first step is stamped 0; the
        // check on grown[i].tick depends on this.
        const std::uint64_t tick = w.tick_count;
        w.fixed_tick(kIdle);
        for (const SimEvent& e : w.events) {
            if (e.kind == SimEventKind::TileRegrew) out.push_back({tick, e.col, e.row});
        }
    }
    return out;
}

// Tile distance from the tile holding the player's position to the given tile. For example, a
// player at (12, 9) is 4 from (12, 5).
int manhattan(const PlayerState& p, int column, int row) {
    return std::abs(column_of(p.x) - column) + std::abs(row_of(p.y) - row);
}

TEST(Regrowth, EveryEightyOneTicksOnAnEmptyTileAwayFromThePlayers) {
    MatchConfig config = open_two_seat_config();
    config.tuning.stage = kRegrowStage;
    World w = world_from(config);
    std::array<std::uint8_t, kCells> tiles_before{};
    std::vector<Regrowth> grown;
    for (int attempt = 0; attempt < 5; ++attempt) {
        // The snapshot is taken before each window, so the emptiness check sees the tile as it was
        // before it regrew, not the brick that replaced it.
        tiles_before = w.tiles;
        const std::vector<Regrowth> now = run(w, 81);
        ASSERT_EQ(now.size(), 1u) << "attempt " << attempt;
        grown.push_back(now[0]);
        EXPECT_EQ(tiles_before[cell_index(now[0].column, now[0].row)], kTileEmpty);
    }
    for (std::size_t i = 0; i < grown.size(); ++i) {
        SCOPED_TRACE(i);
        // Attempt i lands at tick 81 * i, that is 0, 81, 162, 243 and 324.
        EXPECT_EQ(grown[i].tick, 81 * i);  // the first attempt comes in the very first tick
        // Checked on the final board, so none of the five bricks was undone by a later attempt.
        EXPECT_EQ(w.tiles[cell_index(grown[i].column, grown[i].row)], kTileBrick);
        // The distance must be strictly greater than 4: a player four tiles away blocks the tile
        // and one five tiles away does not, as the last test pins down.
        for (int seat : {0, 1})
            EXPECT_GT(manhattan(w.players[seat], grown[i].column, grown[i].row), 4);
    }
}

TEST(Regrowth, NothingGrowsWhereTheRulesOrTheRoundSayNo) {
    struct Case {
        std::string name;
        int stage;
        bool one_side_left;
    };
    const Case cases[] = {
        {"stage without regrowth", 0, false},
        {"stage index beyond the table", 99, false},
        {"round already decided", kRegrowStage, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MatchConfig config = open_two_seat_config();
        config.tuning.stage = c.stage;
        World w = world_from(config);
        if (c.one_side_left) w.players[1].alive = 0;
        // 200 ticks span more than two 81-tick periods, so a regrowth would have had at least two
        // chances to show up.
        EXPECT_THAT(run(w, 200), ::testing::IsEmpty());
    }
}

// (12, 5) is the one empty tile away from seat 0; what stands on it or near it keeps it
// empty.
TEST(Regrowth, SkipsTilesWithBombsItemsOrPlayersNearby) {
    struct Case {
        std::string name;
        std::function<void(World&)> block;
        bool grows;
    };
    const Case cases[] = {
        {"free", [](World&) {}, true},
        {"visible item", [](World& w) { put_item(w, 12, 5, PowerupKind::Flame); }, false},
        {"resting bomb",
         [](World& w) {
             // Countdown -1 with remote set is the state a remote bomb is created in, so the bomb
             // stays resting on (12, 5) through the run.
             put_bomb(w, {.column = 12, .row = 5, .owner = 0, .countdown = -1, .counted = true})
                 .remote = 1;
         },
         false},
        {"player four tiles away", [](World& w) { move_to(w, 1, 12, 9); }, false},
        {"player five tiles away", [](World& w) { move_to(w, 1, 12, 10); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every tile is a brick except seat 0 at (2, 5), seat 1 at (14, 10) and the lone empty
        // tile (12, 5). That tile is ten tiles from seat 0 and seven from seat 1.
        MatchConfig config = board_config({
            "###############",
            "###############",
            "###############",
            "###############",
            "###############",
            "##0#########.##",
            "###############",
            "###############",
            "###############",
            "###############",
            "##############1",
        });
        // Making seat 1's cell solid leaves (12, 5) as the only empty tile apart from seat 0's
        // own, and seat 0's distance of 0 rules its own tile out.
        config.tiles[cell_index(14, 10)] = kTileSolid;  // seat 1 stands inside a wall
        config.tuning.stage = kRegrowStage;
        World w = world_from(config);
        c.block(w);
        // This runs twelve 81-tick periods. Once (12, 5) has grown it is a brick, so at most one
        // regrowth is possible.
        const std::vector<Regrowth> grown = run(w, 81 * 12);
        if (!c.grows) {
            EXPECT_THAT(grown, ::testing::IsEmpty());
            continue;
        }
        ASSERT_EQ(grown.size(), 1u);
        EXPECT_EQ(grown[0].column, 12);
        EXPECT_EQ(grown[0].row, 5);
    }
}

}  // namespace
}  // namespace zephon::sim::test
