// Explosions: the flame cross and its shapes, arms stopped by walls, bricks, items and
// bombs, chain reactions one tick per link, and the decay of flames and bricks.

#include <gtest/gtest.h>

#include <string>

#include "sim/rules/bombs.h"
#include "sim/rules/explosions.h"
#include "sim/rules/phases.h"
#include "tests/sim_movement/scenario.h"

namespace zephon::sim::test {
namespace {

// The flame layer as a picture: '.' no flame, else the shape digit (8 the centre).
std::vector<std::string> flame_picture(const World& w) {
    std::vector<std::string> rows;
    for (int r = 0; r < kRows; ++r) {
        std::string row;
        for (int c = 0; c < kColumns; ++c) {
            const int i = cell_index(c, r);
            row += w.flame_timer[i] > 0 ? static_cast<char>('0' + w.flame_shape[i]) : '.';
        }
        rows.push_back(row);
    }
    return rows;
}

TEST(Explosion, WalkPlaceAndWalkAwayGivesTheFlameCrossAFuseLater) {
    World w = world_from(open_two_seat_config(3, 5), [](MatchConfig& c) {
        c.tuning.start_amount[static_cast<int>(PowerupKind::Flame)] = 3;
    });

    // Two steps right onto (4, 5), drop the bomb, then walk on out of reach.
    const Played p = play(w, InputScript().seat(0, "R*5 B R*25 .*15"));
    ASSERT_EQ(p.first_tick_with(SimEventKind::BombPlaced), 5);
    EXPECT_THAT(p.all_of(SimEventKind::BombPlaced),
                ::testing::ElementsAre(EventExactly(SimEventKind::BombPlaced, 0, 4, 5, 0)));
    // Placed in tick 5, the 40-tick fuse runs out in its own tick and 39 more.
    ASSERT_EQ(p.first_tick_with(SimEventKind::Explosion), 5 + 39);
    EXPECT_THAT(p.events[44],
                ::testing::Contains(EventExactly(SimEventKind::Explosion, 0, 4, 5, 0)));
    EXPECT_EQ(w.players[0].alive, 1);
    EXPECT_EQ(w.players[0].bombs_out, 0);
    EXPECT_TRUE(w.bombs.empty());
    EXPECT_EQ(w.hash(), 0x81916a53fbd41bdaull) << std::hex << w.hash();
}

TEST(Explosion, FlameLengthThreeInTheOpenMakesThirteenShapedCells) {
    World w = world_from(open_two_seat_config(0, 9));
    w.players[0].flame = 3;
    create_bomb(w, 0, 7, 4, 0);
    explode_bomb(w, 0, -1);
    EXPECT_EQ(flame_picture(w), (std::vector<std::string>{
                                    "...............",
                                    ".......0.......",
                                    ".......4.......",
                                    ".......4.......",
                                    "....3778551....",
                                    ".......6.......",
                                    ".......6.......",
                                    ".......2.......",
                                    "...............",
                                    "...............",
                                    "...............",
                                }));
    EXPECT_EQ(w.flame_owner[cell_index(7, 1)], 0);
    EXPECT_EQ(w.flame_timer[cell_index(7, 4)], 10);
}

// An arm runs from the bomb at (1, 5) to the right; what stands on (3, 5) decides what
// happens there. The cell before it always burns; the obstacle's cell and everything
// behind it stay free of flame.
struct ArmCase {
    const char* name;
    void (*setup)(World& w);
    std::vector<SimEvent> events;  // after the Explosion event
    int draws;                     // generator steps the arm makes
};

constexpr int kObstacle = cell_index(3, 5);

SimEvent ev(SimEventKind kind, int player, int col, int row, int data) {
    return SimEvent{kind, static_cast<std::uint8_t>(player), static_cast<std::uint8_t>(col),
                    static_cast<std::uint8_t>(row), static_cast<std::uint8_t>(data)};
}

class ArmObstacle : public ::testing::TestWithParam<ArmCase> {};

TEST_P(ArmObstacle, StopsTheArmAndReportsWhatItHit) {
    World w = world_from(open_two_seat_config(0, 9));
    w.players[0].flame = 4;
    GetParam().setup(w);
    create_bomb(w, 0, 1, 5, 0);
    const std::size_t index = w.bombs.size() - 1;
    w.events.clear();
    World reference = w;
    for (int i = 0; i < GetParam().draws; ++i) reference.draw();
    explode_bomb(w, index, 3);  // no left arm, so the right arm's events follow the explosion
    EXPECT_EQ(w.rng, reference.rng);

    std::vector<SimEvent> expected{ev(SimEventKind::Explosion, 0, 1, 5, 0)};
    expected.insert(expected.end(), GetParam().events.begin(), GetParam().events.end());
    EXPECT_EQ(w.events, expected);
    EXPECT_GT(w.flame_timer[cell_index(2, 5)], 0);
    EXPECT_EQ(w.flame_timer[kObstacle], 0);
    EXPECT_EQ(w.flame_timer[cell_index(4, 5)], 0);
    if (w.bombs.size() == 2) {
        // The hit bomb now belongs to the flame's owner and goes off next tick without
        // its arm back toward the source.
        EXPECT_EQ(w.bombs[0].owner, 0);
        EXPECT_EQ(w.detonations, (std::vector<DetonationRequest>{{w.bombs[0].id, 3}}));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Obstacles, ArmObstacle,
    ::testing::Values(
        ArmCase{"BrickHidingAnItem",
                [](World& w) {
                    w.tiles[kObstacle] = kTileBrick;
                    w.hidden_items[kObstacle] = static_cast<std::uint8_t>(PowerupKind::Skate);
                },
                {ev(SimEventKind::PowerupRevealed, 255, 3, 5, 4),
                 ev(SimEventKind::BrickDestroyed, 255, 3, 5, 0)},
                1},
        ArmCase{"BareBrick",
                [](World& w) { w.tiles[kObstacle] = kTileBrick; },
                {ev(SimEventKind::BrickDestroyed, 255, 3, 5, 0)},
                1},
        ArmCase{
            "Item",
            [](World& w) { w.items[kObstacle] = static_cast<std::uint8_t>(PowerupKind::Kicker); },
            {ev(SimEventKind::PowerupBurned, 255, 3, 5, 3)},
            0},
        ArmCase{"SolidTile", [](World& w) { w.tiles[kObstacle] = kTileSolid; }, {}, 0},
        ArmCase{"OtherPlayersBomb", [](World& w) { create_bomb(w, 1, 3, 5, 0); }, {}, 0}),
    [](const ::testing::TestParamInfo<ArmCase>& info) { return std::string(info.param.name); });

TEST(Explosion, BrickBurnsRevealsThenBurnsItsItemAndVanishesAfterItsTimer) {
    World w = world_from({
        "...............",
        "...............",
        "...............",
        "...............",
        "...............",
        ".0.:...........",
        "...............",
        "...............",
        "...............",
        "...............",
        "..............1",
    });
    // The start cross of seat 0 reaches (3, 5); put the brick back.
    w.tiles[kObstacle] = kTileBrick;
    w.hidden_items[kObstacle] = static_cast<std::uint8_t>(PowerupKind::Bomb);
    w.tick_count = 1000;  // past the early-round swap of strong items
    create_bomb(w, 0, 1, 5, 0);
    explode_bomb(w, 0, -1);
    EXPECT_EQ(w.tiles[kObstacle], kTileBrick);
    EXPECT_EQ(w.burn_timer[kObstacle], 10);
    EXPECT_EQ(w.items[kObstacle], static_cast<std::uint8_t>(PowerupKind::Bomb));

    // A second explosion while the brick still burns burns the revealed item instead.
    w.events.clear();
    create_bomb(w, 0, 1, 5, 0);
    explode_bomb(w, 1, -1);
    EXPECT_EQ(count_events(w.events, SimEventKind::PowerupBurned), 1u);
    EXPECT_EQ(count_events(w.events, SimEventKind::BrickDestroyed), 0u);
    EXPECT_EQ(w.items[kObstacle], kNoItem);

    for (int t = 0; t < 9; ++t) decay_tick(w);
    EXPECT_EQ(w.tiles[kObstacle], kTileBrick) << "still burning after 9 ticks";
    EXPECT_EQ(w.flame_timer[cell_index(2, 5)], 1);
    decay_tick(w);
    EXPECT_EQ(w.tiles[kObstacle], kTileEmpty);
    EXPECT_EQ(w.flame_timer[cell_index(2, 5)], 0);
    EXPECT_EQ(w.flame_shape[cell_index(2, 5)], 5) << "the shape stays after the flame is out";
}

TEST(Explosion, ChainSetsOffOneBombPerTickAndHandsThemToTheFirstOwner) {
    World w = world_from(open_two_seat_config(0, 9));
    create_bomb(w, 0, 3, 5, 0);
    create_bomb(w, 1, 5, 5, 0);
    create_bomb(w, 1, 7, 5, 0);
    w.bombs[0].countdown = 3;

    const Played p = idle(w, 5);
    EXPECT_THAT(p.events[2],
                ::testing::ElementsAre(EventExactly(SimEventKind::Explosion, 0, 3, 5, 0)));
    EXPECT_EQ(w.players[0].bombs_out + w.players[1].bombs_out, 0);
    EXPECT_THAT(p.events[3],
                ::testing::ElementsAre(EventExactly(SimEventKind::Explosion, 0, 5, 5, 0)));
    EXPECT_THAT(p.events[4],
                ::testing::ElementsAre(EventExactly(SimEventKind::Explosion, 0, 7, 5, 0)));
    // The second bomb left out its arm back toward the first: (4, 5) still shows the
    // first explosion's arm, two ticks older than the second bomb's flames.
    EXPECT_EQ(w.flame_shape[cell_index(4, 5)], 5);
    EXPECT_EQ(w.flame_timer[cell_index(4, 5)], w.flame_timer[cell_index(5, 4)] - 1);
}

TEST(Explosion, QueuedTwiceExplodesOnceWithTheLaterSkip) {
    World w = world_from(open_two_seat_config(0, 9));
    create_bomb(w, 0, 7, 5, 0);
    queue_detonation(w, w.bombs[0].id, 0);
    queue_detonation(w, w.bombs[0].id, 2);
    queue_detonation(w, 999, kNoDirection);  // no such bomb: dropped
    w.events.clear();
    detonate_queued(w);
    EXPECT_EQ(count_events(w.events, SimEventKind::Explosion), 1u);
    EXPECT_GT(w.flame_timer[cell_index(7, 4)], 0) << "up arm present";
    EXPECT_EQ(w.flame_timer[cell_index(7, 6)], 0) << "down arm skipped";
    EXPECT_TRUE(w.detonations.empty());
}

TEST(Explosion, FlameLengthZeroBurnsOnlyTheCentre) {
    World w = world_from(open_two_seat_config(0, 9));
    w.players[0].flame = 0;
    create_bomb(w, 0, 7, 5, 0);
    explode_bomb(w, 0, -1);
    int burning = 0;
    for (int i = 0; i < kCells; ++i) burning += w.flame_timer[i] > 0 ? 1 : 0;
    EXPECT_EQ(burning, 1);
    EXPECT_EQ(w.flame_shape[cell_index(7, 5)], 8);
}

// Early in a round a strong item about to be revealed changes places with a weaker one
// hidden under another brick; later it is revealed where it lies.
TEST(Explosion, StrongItemIsSwappedAwayOnlyEarlyInTheRound) {
    for (const bool early : {true, false}) {
        World w = world_from({
            "...............",
            "...............",
            "...............",
            "...............",
            "...............",
            ".0.:...........",
            "...............",
            "::::::::.......",
            "::::::::.......",
            "::::::::.......",
            "::::::::......1",
        });
        w.tiles[kObstacle] = kTileBrick;
        for (int i = cell_index(0, 7); i < kCells; ++i) {
            if (w.tiles[i] == kTileBrick)
                w.hidden_items[i] = static_cast<std::uint8_t>(PowerupKind::Flame);
        }
        w.hidden_items[kObstacle] = static_cast<std::uint8_t>(PowerupKind::Punch);
        w.tick_count = early ? 799 : 800;  // 40 s
        create_bomb(w, 0, 1, 5, 0);
        explode_bomb(w, 0, -1);

        int punches_hidden = 0;
        for (int i = 0; i < kCells; ++i)
            punches_hidden +=
                w.hidden_items[i] == static_cast<std::uint8_t>(PowerupKind::Punch) ? 1 : 0;
        if (early) {
            EXPECT_EQ(w.items[kObstacle], static_cast<std::uint8_t>(PowerupKind::Flame));
            EXPECT_EQ(punches_hidden, 1) << "the punch now hides under another brick";
        } else {
            EXPECT_EQ(w.items[kObstacle], static_cast<std::uint8_t>(PowerupKind::Punch));
            EXPECT_EQ(punches_hidden, 0);
        }
    }
}

}  // namespace
}  // namespace zephon::sim::test
