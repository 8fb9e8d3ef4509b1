// Building a round from a match configuration: players on their start tiles with their
// start power-ups, cleared start crosses, hidden power-ups, rovers and the first dud time,
// and configurations that are wrong or hostile.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <random>

#include "sim/rule_bounds.h"
#include "sim/simulation.h"
#include "tests/sim/harness/harness.h"

namespace zephon::sim {
namespace {

using ::testing::Each;
using ::testing::Eq;

// Index of a power-up kind in the per-kind arrays of the configuration, the tuning and the start
// flags.
constexpr int P(PowerupKind k) { return static_cast<int>(k); }

// Counts the cells of a layer equal to value. With kNoItem it also proves that no other kind
// appears anywhere.
int count_cells(const BoardLayer& layer, std::uint8_t value) {
    int n = 0;
    for (std::uint8_t v : layer) n += v == value ? 1 : 0;
    return n;
}

// Every cell is ':' and there are no start digits, so no seat takes part (see the NoStarts case)
// and no start cross clears anything. All 165 cells stay bricks that power-ups can hide under.
MatchConfig brick_field() {
    return test::board_config({
        ":::::::::::::::",
        ":::::::::::::::",
        ":::::::::::::::",
        ":::::::::::::::",
        ":::::::::::::::",
        ":::::::::::::::",
        ":::::::::::::::",
        ":::::::::::::::",
        ":::::::::::::::",
        ":::::::::::::::",
        ":::::::::::::::",
    });
}

TEST(WorldInit, PlacesPlayersWithTheirStartRules) {
    MatchConfig c = test::open_two_seat_config();
    c.computer[1] = true;
    c.team[1] = 2;
    c.starts[1] = StartTile{20, -3};  // clamped onto the board
    World w;
    w.init(c);

    const PlayerState& p0 = w.players[0];
    EXPECT_TRUE(p0.present && p0.alive && !p0.computer);
    // Seat 0 starts at column 0, row 0: x is the column centre 2000 of a 4000-wide cell and y is
    // 1800. Bombs 1, flame 2 and speed 923 match the Tuning defaults.
    EXPECT_EQ(p0.x, 2000);
    EXPECT_EQ(p0.y, 1800);
    EXPECT_EQ(p0.bombs_max, 1);
    EXPECT_EQ(p0.flame, 2);
    EXPECT_EQ(p0.speed, 923);
    EXPECT_EQ(p0.facing, 1);
    // No direction has been held yet, so every history slot is -1.
    EXPECT_THAT(p0.dir_history, Each(Eq(-1)));

    const PlayerState& p1 = w.players[1];
    EXPECT_EQ(p1.computer, 1);
    EXPECT_EQ(p1.team, 2);
    // The start (20, -3) clamps to column 14, row 0, giving x = 14 * 4000 + 2000 and the same y as
    // seat 0. The warp position records the clamped tile.
    EXPECT_EQ(p1.x, 14 * 4000 + 2000);
    EXPECT_EQ(p1.y, 1800);
    EXPECT_EQ(p1.warp_col, 14);
    EXPECT_EQ(p1.warp_row, 0);

    // Seats without a start keep a default PlayerState. A fresh round has no hidden or visible
    // items and no flames.
    for (int s = 2; s < kSeats; ++s) EXPECT_EQ(w.players[s], PlayerState{}) << "seat " << s;
    EXPECT_THAT(w.hidden_items, Each(Eq(kNoItem)));
    EXPECT_THAT(w.items, Each(Eq(kNoItem)));
    EXPECT_THAT(w.flame_timer, Each(Eq(0)));
}

TEST(WorldInit, WhichSeatsTakePart) {
    struct Case {
        const char* name;
        int player_count;
        int starts;
        std::vector<int> disabled;
        std::vector<int> present;
    };
    // The seats taking part are the first min(player_count, starts, kSeats) seats minus the
    // disabled ones. A disabled seat is not replaced by a later one (4 asked with seat 2 off gives
    // 0, 1, 3). Counts above ten stop at ten, and a negative count or no start gives nobody.
    const Case cases[] = {
        {"MorePlayersThanStarts", 4, 2, {}, {0, 1}},
        {"FewerPlayersThanStarts", 3, 10, {}, {0, 1, 2}},
        {"DisabledSeat", 4, 4, {2}, {0, 1, 3}},
        {"CountAboveTen", 12, 12, {}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"NegativeCount", -3, 4, {}, {}},
        {"NoStarts", 2, 0, {}, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        MatchConfig c;
        c.player_count = k.player_count;
        // Start i sits at column i, row i % kRows, so each start is a different cell.
        for (int i = 0; i < k.starts; ++i) c.starts.push_back(StartTile{i, i % kRows});
        for (int s : k.disabled) c.enabled[static_cast<std::size_t>(s)] = false;
        World w;
        w.init(c);
        std::vector<int> present;
        for (int s = 0; s < kSeats; ++s) {
            if (w.players[s].present) present.push_back(s);
        }
        EXPECT_EQ(present, k.present);
    }
}

TEST(WorldInit, ClearsTheStartCrossOfEachPlayerOnly) {
    // Start 0 is at (5, 3), start 1 is at (6, 3) and a solid block is at (6, 2).
    MatchConfig c = test::board_config({
        ":::::::::::::::",
        ":::::::::::::::",
        "::::::#::::::::",
        ":::::01::::::::",
        ":::::::::::::::",
        ":::::::::::::::",
        ":::::::::::::::",
        ":::::::::::::::",
        ":::::::::::::::",
        ":::::::::::::::",
        ":::::::::::::::",
    });
    // The picture marks start tiles as empty; put bricks under them to see them cleared.
    c.tiles[cell_index(5, 3)] = kTileBrick;
    c.tiles[cell_index(6, 3)] = kTileBrick;
    World w;
    w.init(c);
    // Each start clears two cells each way along its row and column. (5, 3) clears columns 3 to 7
    // of row 3 and rows 1 to 5 of column 5; (6, 3) clears columns 4 to 8 and rows 1 to 5 of column
    // 6. The solid block at (6, 2) stays, yet (6, 1) behind it is still cleared, and every other
    // brick stays.
    const char* expected[kRows] = {
        ":::::::::::::::", ":::::..::::::::", ":::::.#::::::::", ":::......::::::",
        ":::::..::::::::", ":::::..::::::::", ":::::::::::::::", ":::::::::::::::",
        ":::::::::::::::", ":::::::::::::::", ":::::::::::::::",
    };
    for (int row = 0; row < kRows; ++row) {
        std::string got;
        // Indexes the string by tile value, so tile values 0, 1 and 2 print as '.', ':' and '#'.
        for (int col = 0; col < kColumns; ++col) got += ".:#"[w.tiles[cell_index(col, row)]];
        EXPECT_EQ(got, expected[row]) << "row " << row;
    }
}

TEST(WorldInit, HidesBoardCountsUnderBricks) {
    struct Case {
        const char* name;
        std::int32_t config_count;
        std::int32_t rules_count;
        int min_hidden;
        int max_hidden;
    };
    // config_count comes from the match configuration and rules_count from the tuning. The
    // configuration's own count wins when it is zero or positive, while -1000 and anything below
    // fall back to the rules' count. A -200 count in either place hides a varying number, 5 to 45
    // of the 165 bricks here, so only that range is checked.
    const Case cases[] = {
        {"Exact", 5, 0, 5, 5},
        {"DefaultMarker", -1000, 7, 7, 7},
        {"BelowDefaultMarker", -5000, 7, 7, 7},
        {"Zero", 0, 9, 0, 0},
        {"LowestInt", 0, std::numeric_limits<std::int32_t>::min(), 0, 0},
        {"OneInTenTries", -200, 0, 5, 45},
        {"ChancesFromRules", -1000, -200, 5, 45},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        MatchConfig c = brick_field();
        const int kind = P(PowerupKind::Kicker);
        c.tuning.board_count[static_cast<std::size_t>(kind)] = k.rules_count;
        // Only this case uses the named default marker, so the rules' INT32_MIN count is the one
        // read, and it must hide nothing.
        if (k.name == std::string("LowestInt"))
            c.board_powerups[static_cast<std::size_t>(kind)] = kBoardCountDefault;
        else
            c.board_powerups[static_cast<std::size_t>(kind)] = k.config_count;
        World w;
        w.init(c);
        const int hidden = count_cells(w.hidden_items, static_cast<std::uint8_t>(kind));
        EXPECT_GE(hidden, k.min_hidden);
        EXPECT_LE(hidden, k.max_hidden);
        // Cells that do not hold the asked kind must hold kNoItem, so no other kind was hidden.
        EXPECT_EQ(count_cells(w.hidden_items, kNoItem), kCells - hidden)
            << "only the asked kind is hidden";
        // A hidden item is only ever placed under a brick.
        for (int i = 0; i < kCells; ++i) {
            if (w.hidden_items[i] != kNoItem) {
                EXPECT_EQ(w.tiles[i], kTileBrick);
            }
        }
    }
}

TEST(WorldInit, DefaultCountsFillABrickBoardAndABoardWithoutBricksGetsNone) {
    MatchConfig bricks = brick_field();
    bricks.board_powerups.fill(kBoardCountDefault);
    World w;
    w.init(bricks);
    // With every count left at the default marker, the brick board gets the rules' counts: 10
    // bombs and 8 skates among its bricks.
    EXPECT_EQ(count_cells(w.hidden_items, P(PowerupKind::Bomb)), 10);
    EXPECT_EQ(count_cells(w.hidden_items, P(PowerupKind::Skate)), 8);

    MatchConfig bare = test::open_two_seat_config();
    bare.board_powerups.fill(kBoardCountDefault);
    // Re-initialising the same World must drop the earlier hidden items. An open board has no
    // bricks to hide under, so none are placed.
    w.init(bare);
    EXPECT_THAT(w.hidden_items, Each(Eq(kNoItem)));
}

TEST(WorldInit, StartPowerupsApplyWithExclusionsAndHandicap) {
    MatchConfig c = test::open_two_seat_config();
    auto& seat0 = c.start_powerups[0];
    seat0[P(PowerupKind::Punch)] = true;
    seat0[P(PowerupKind::Trigger)] = true;  // the later kind's exclusion removes the punch
    seat0[P(PowerupKind::Bomb)] = true;
    seat0[P(PowerupKind::Skate)] = true;
    seat0[P(PowerupKind::Disease)] = true;  // no effect at the start
    c.handicap[0] = 2;
    c.start_powerups[1][P(PowerupKind::Grab)] = true;
    c.start_powerups[1][P(PowerupKind::Spooge)] = true;
    World w;
    w.init(c);

    const PlayerState& p0 = w.players[0];
    EXPECT_EQ(p0.trigger, 1);
    EXPECT_EQ(p0.punch, 0);
    // One start bomb plus the Bomb power-up gives 2.
    EXPECT_EQ(p0.bombs_max, 2);
    EXPECT_EQ(p0.skates, 1);
    EXPECT_EQ(p0.handicap, 2);
    // 923, plus 150 for one skate, minus 150 for each handicap step: 923 + 150 - 300 = 773.
    EXPECT_EQ(p0.speed, 923 + 150 - 2 * 150);
    EXPECT_EQ(p0.disease_ticks, 0);
    EXPECT_THAT(p0.diseases, Each(Eq(0)));

    const PlayerState& p1 = w.players[1];
    // Spooge excludes grab in the same way that trigger excludes punch on seat 0.
    EXPECT_EQ(p1.grab, 0);
    EXPECT_EQ(p1.spooge, 1);

    // The removed punch and grab lie on the board as visible items.
    EXPECT_EQ(count_cells(w.items, P(PowerupKind::Punch)), 1);
    EXPECT_EQ(count_cells(w.items, P(PowerupKind::Grab)), 1);
    EXPECT_EQ(count_cells(w.items, kNoItem), kCells - 2);
}

// When the rules' start amount already gives a punch, the trigger's exclusion does not remove it,
// and nothing is dropped onto the board.
TEST(WorldInit, StartAmountsOfOneAreKeptWhenExcluded) {
    MatchConfig c = test::open_two_seat_config();
    c.tuning.start_amount[P(PowerupKind::Punch)] = 1;
    c.start_powerups[0][P(PowerupKind::Trigger)] = true;
    World w;
    w.init(c);
    EXPECT_EQ(w.players[0].punch, 1);
    EXPECT_EQ(w.players[0].trigger, 1);
    EXPECT_THAT(w.items, Each(Eq(kNoItem)));
}

TEST(WorldInit, SpawnsRoversAwayFromPlayersKindTwoFirst) {
    MatchConfig c = test::open_two_seat_config();
    // A solid block in the middle checks that no rover is placed on a solid tile.
    c.tiles[cell_index(7, 5)] = kTileSolid;
    c.rover1_count = 3;
    c.rover1_param = 120;
    c.rover2_count = 2;
    c.rover2_param = 80;
    World w;
    w.init(c);
    EXPECT_TRUE(w.has_rovers);
    // Kind 2 rovers come first in the list, with speed from rover2_param, then kind 1 with
    // rover1_param. Each spawn adds one RoverSpawned event in the same order.
    ASSERT_EQ(w.rovers.size(), 5u);
    ASSERT_EQ(w.events.size(), 5u);
    for (std::size_t i = 0; i < w.rovers.size(); ++i) {
        SCOPED_TRACE(i);
        const Rover& r = w.rovers[i];
        const int col = column_of(r.x);
        const int row = row_of(r.y);
        EXPECT_EQ(r.kind, i < 2 ? 2 : 1);
        EXPECT_EQ(r.speed, i < 2 ? 80 : 120);
        EXPECT_EQ(r.alive, 1);
        EXPECT_EQ(r.direction, 0);
        EXPECT_EQ(r.x, centre_x(col));
        EXPECT_EQ(r.y, centre_y(row));
        EXPECT_NE(w.tiles[cell_index(col, row)], kTileSolid);
        // Seat 0 starts at (0, 0) and seat 1 at (14, 10). Each rover must be more than three steps
        // from both, counted as columns plus rows.
        EXPECT_GT(col + row, 3) << "too close to seat 0";
        EXPECT_GT((14 - col) + (10 - row), 3) << "too close to seat 1";
        // The event carries the rover index in the player field, then the cell and the kind.
        EXPECT_EQ(w.events[i], (SimEvent{SimEventKind::RoverSpawned, static_cast<std::uint8_t>(i),
                                         static_cast<std::uint8_t>(col),
                                         static_cast<std::uint8_t>(row), r.kind}));
    }

    c.rover1_count = 0;
    c.rover2_count = -4;
    // Counts of zero and below spawn nothing, and re-initialising drops the rovers of the previous
    // round.
    w.init(c);
    EXPECT_FALSE(w.has_rovers);
    EXPECT_TRUE(w.rovers.empty());
}

TEST(WorldInit, SeedsTheGeneratorAndTheFirstDudTime) {
    World w;
    w.init(test::open_two_seat_config());
    // The first dud time is drawn at init and lands between ticks 3600 and 7180.
    EXPECT_GE(w.next_dud_tick, 3600u);
    EXPECT_LE(w.next_dud_tick, 7180u);

    // Zero would freeze xorshift; it plays as the fixed replacement seed.
    MatchConfig zero = test::open_two_seat_config();
    zero.seed = 0;
    MatchConfig replacement = zero;
    // A world seeded with zero must be identical, field by field, to one seeded with this
    // replacement.
    replacement.seed = 0x01234567u;
    World a;
    World b;
    a.init(zero);
    b.init(replacement);
    EXPECT_NE(a.rng, 0u);
    EXPECT_EQ(a, b);

    MatchConfig other = test::open_two_seat_config();
    other.seed = 99;
    b.init(other);
    // Different seeds must leave different generator states after init.
    EXPECT_NE(w.rng, b.rng);
}

TEST(WorldInit, SameConfigurationSameWorld) {
    MatchConfig c = brick_field();
    c.board_powerups.fill(kBoardCountDefault);
    c.starts = {{0, 0}, {14, 10}, {7, 5}};
    c.player_count = 3;
    c.enabled.fill(true);
    c.rover1_count = 2;
    World a;
    World b;
    a.init(c);
    b.init(c);
    EXPECT_EQ(a, b);
    // Constructing a Simulation from the same configuration yields an equal world and an empty
    // millisecond backlog.
    Simulation s(c);
    EXPECT_EQ(s.world, a);
    EXPECT_EQ(s.accumulator_ms, 0);
}

TEST(WorldInit, BringsOutsideValuesIntoRange) {
    MatchConfig c = test::open_two_seat_config();
    c.directions.fill(0xFF);
    c.tuning.round_seconds = std::numeric_limits<std::int32_t>::max();
    c.tuning.base_speed = std::numeric_limits<std::int32_t>::max();
    c.handicap[1] = std::numeric_limits<std::int32_t>::min();
    c.rover1_count = std::numeric_limits<std::int32_t>::max();
    c.rover1_param = std::numeric_limits<std::int32_t>::max();
    World w;
    w.init(c);
    // Every direction byte was 0xFF, and each must end as 3.
    EXPECT_THAT(w.directions, Each(Eq(3)));
    EXPECT_GT(w.clock, 99999 * 20) << "a huge round length stays an untimed round";
    EXPECT_LE(w.players[0].speed, kSpeedLimit);
    // Seat 1's INT32_MIN handicap subtracts a negative amount per step, yet its speed must still
    // end within kSpeedLimit.
    EXPECT_LE(w.players[1].speed, kSpeedLimit);
    // The INT32_MAX rover count must be cut to kRoverCountLimit, and the INT32_MAX rover speed to
    // kSpeedLimit.
    EXPECT_LE(w.rovers.size(), static_cast<std::size_t>(kRoverCountLimit));
    for (const Rover& r : w.rovers) EXPECT_LE(r.speed, kSpeedLimit);
}

// Fills every field with raw random values, as a hostile or corrupted network peer could.
MatchConfig random_config(std::mt19937& gen) {
    // any is a raw 32-bit draw; small is uniform over the inclusive range lo to hi.
    auto any = [&] { return static_cast<std::int32_t>(gen()); };
    auto small = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(gen); };
    // Mostly extreme or small values, sometimes anything: hostile records aim at edges.
    auto value = [&]() -> std::int32_t {
        // Each of the four modes has a one-in-four chance: a raw value, a small value, an int32
        // extreme or a mid-sized value.
        switch (small(0, 3)) {
        case 0: return any();
        case 1: return small(-3, 300);
        case 2:
            return small(0, 1) ? std::numeric_limits<std::int32_t>::max()
                               : std::numeric_limits<std::int32_t>::min();
        default: return small(-100000, 100000);
        }
    };
    MatchConfig c;
    for (auto* layer : {&c.tiles, &c.specials, &c.directions, &c.warp_cols, &c.warp_rows}) {
        // Board layers get raw bytes, so tile, direction and warp values may lie outside their
        // valid ranges.
        for (auto& v : *layer) v = static_cast<std::uint8_t>(gen());
    }
    // Up to 14 starts, more than there are seats, each at arbitrary coordinates.
    c.starts.resize(static_cast<std::size_t>(small(0, 14)));
    for (StartTile& s : c.starts) s = StartTile{value(), value()};
    c.player_count = value();
    for (int s = 0; s < kSeats; ++s) {
        c.computer[s] = small(0, 1) != 0;
        c.enabled[s] = small(0, 3) != 0;
        c.team[s] = static_cast<std::uint8_t>(gen());
        c.handicap[s] = value();
        for (auto& f : c.start_powerups[s]) f = small(0, 1) != 0;
    }
    c.seed = gen();
    visit_tuning_fields(
        c.tuning, [&](std::int32_t& v) { v = value(); }, [&](bool& b) { b = small(0, 1) != 0; });
    for (auto& n : c.board_powerups) n = value();
    for (auto& f : c.forbidden) f = small(0, 1) != 0;
    c.rover1_count = value();
    c.rover1_param = value();
    c.rover2_count = value();
    c.rover2_param = value();
    return c;
}

TEST(WorldInit, HostileConfigurationsBuildAndTick) {
    // A fixed seed keeps the 40 configurations the same on every run, so a failing round can be
    // reproduced.
    std::mt19937 gen(20261212);
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        const MatchConfig c = random_config(gen);
        Simulation sim(c);
        InputFrame frame{};
        for (int t = 0; t < 60; ++t) {
            for (SeatInput& in : frame)
                in = test::parse_keys(t % 7 == 0 ? "B" : (t % 3 ? "R+S" : "U"));
            sim.world.fixed_tick(frame);
            ASSERT_THAT(test::broken_invariants(sim.world), ::testing::IsEmpty()) << "tick " << t;
            // Between fixed ticks the frame-time path also runs with 0 to 119 ms, so both cadences
            // see the hostile world.
            sim.advance(frame, static_cast<int>(gen() % 120));
        }
        (void)sim.world.hash();
    }
}

TEST(WorldInit, EveryFieldAtItsExtremesBuildsAndTicks) {
    for (std::int32_t extreme : {std::numeric_limits<std::int32_t>::min(), -1, 0,
                                 std::numeric_limits<std::int32_t>::max()}) {
        SCOPED_TRACE(extreme);
        MatchConfig c = brick_field();
        // Ten starts, all at the same extreme coordinates.
        c.starts.assign(10, StartTile{extreme, extreme});
        c.player_count = extreme;
        visit_tuning_fields(
            c.tuning, [&](std::int32_t& v) { v = extreme; }, [](bool&) {});
        c.board_powerups.fill(extreme);
        c.handicap.fill(extreme);
        c.rover1_count = c.rover2_count = extreme;
        c.rover1_param = c.rover2_param = extreme;
        // Seat 0 asks for every start power-up at once, so all exclusions apply in the same init.
        c.start_powerups[0].fill(true);
        Simulation sim(c);
        for (int t = 0; t < 40; ++t) {
            sim.world.fixed_tick(InputFrame{});
            ASSERT_THAT(test::broken_invariants(sim.world), ::testing::IsEmpty()) << "tick " << t;
        }
    }
}

}  // namespace
}  // namespace zephon::sim
