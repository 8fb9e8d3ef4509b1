// The configuration of a round built from the application's state: seats, teams, prizes,
// the stage, the rules the settings override, round lists and automated runs. No window:
// the runner's bundles point into an application that was never started.
#include <gtest/gtest.h>

#include "app/game_app.h"
#include "app/match_runner.h"
#include "data/texts/match_config_builder.h"
#include "data/texts/scheme.h"
#include "tests/support/sample_install.h"

namespace zephon::game {
namespace {

struct Case {
    const char* name = "";
    // By default seat 0 is kind 2, seats 1 and 2 are computers (kind 1), and the rest are off.
    SeatInts kinds{2, 1, 1, 0, 0, 0, 0, 0, 0, 0};
    SeatInts teams{};
    bool team_play = false;
    std::int32_t prize = -1;
    std::int32_t last_winner = -1;
    std::int32_t level = 3;
    std::int32_t play_time = 150;
    std::optional<std::int32_t> conveyor{};
    bool round_list = false;
    std::int32_t round_index = 0;
    bool automated = false;
    std::optional<std::int32_t> seconds{};
    // Expected.
    std::uint16_t handicapped = 0;  // seats with handicap 1
    std::uint16_t skates = 0;       // seats given the skate prize
    std::array<std::uint8_t, 10> team_bytes{};
    std::int32_t stage = 3;
    std::int32_t round_seconds = 150;
    // When non-negative, the config must carry the rover counts and parameters of the single
    // round-list entry: 4, 7, 2 and 9.
    std::int32_t rovers1 = -1;  // -1: as the scheme and extras leave it
};

class RoundConfig : public ::testing::Test {
protected:
    RoundConfig() {
        LaunchOptions options;
        options.install_path = test::sample_install(false);
        app = std::make_unique<GameApp>(std::move(options));
        // The scheme comes from the sample install, so every case builds on the same basic rules.
        app->scheme = read_scheme(app->options.install_path / "DATA" / "SCHEMES" / "BASIC.SCH");
        // A stage list of our own: stages 3 and 5 only.
        app->assets.stages = {StageInfo{3, "THREE", "FIELD3", "TILES3", "XBRICK3", true},
                              StageInfo{5, "FIVE", "FIELD5", "TILES5", "XBRICK5", true}};
        // The only round-list entry; its 4, 7, 2 and 9 are the rover values the table expects.
        app->round_list = {CampaignEntry{"ONE", 0, "BASIC", 4, 7, 2, 9, 1, 0}};
    }

    MatchRunner runner() {
        ScreenContext context;
        context.assets = &app->assets;
        context.values = &app->values;
        return MatchRunner{context, app->match_runner_state()};
    }

    // Every input of the case is written into the application before each build, so no case
    // inherits state from the one before. Seed 77 is used unless a test gives one.
    sim::MatchConfig build(const Case& c, std::uint32_t seed = 77) {
        app->seat_kind = c.kinds;
        app->team_of = c.teams;
        app->team_play = c.team_play;
        app->prize = c.prize;
        app->last_winner = c.last_winner;
        app->level = c.level;
        app->settings.play_time = c.play_time;
        app->conveyor_option = c.conveyor;
        app->round_list_active = c.round_list;
        app->round_index = c.round_index;
        app->options.automated = c.automated;
        app->game_seconds = c.seconds;
        return runner().build_round_config(seed);
    }

    std::unique_ptr<GameApp> app;
};

TEST_F(RoundConfig, TableOfSeatsTeamsPrizesStagesAndRules) {
    const SeatInts shared{0, 0, 1, 1, 0, 0, 0, 0, 0, 0};  // seats 0 and 1 share team 0
    const SeatInts apart{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};   // nobody shares a team
    std::vector<Case> cases;
    cases.push_back(Case{.name = "defaults"});
    // A play time of 1001 means untimed and gives 99999 seconds, 1000 is taken as it is, and an
    // explicit seconds value overrides both.
    cases.push_back(Case{.name = "untimed play time", .play_time = 1001, .round_seconds = 99999});
    cases.push_back(Case{.name = "1000 seconds", .play_time = 1000, .round_seconds = 1000});
    cases.push_back(Case{.name = "seconds override wins over play time",
                         .play_time = 1001,
                         .seconds = 12,
                         .round_seconds = 12});
    // Level 4 has no stage in this list, and the config carries stage 10.
    cases.push_back(Case{.name = "no stage of the chosen number", .level = 4, .stage = 10});
    cases.push_back(Case{.name = "chosen stage", .level = 5, .stage = 5});
    cases.push_back(Case{.name = "team play off clears team bytes", .teams = shared});
    cases.push_back(Case{.name = "team play on: id + 1",
                         .teams = shared,
                         .team_play = true,
                         .team_bytes = {1, 1, 2, 0, 0, 0, 0, 0, 0, 0}});
    cases.push_back(
        Case{.name = "handicap prize to seat 2", .prize = 13, .last_winner = 2, .handicapped = 4});
    cases.push_back(Case{.name = "prize 2 gives nothing", .prize = 2, .last_winner = 2});
    // Seat 5 is off, so the prize goes to no one.
    cases.push_back(Case{.name = "prize to a seat that is off", .prize = 4, .last_winner = 5});
    cases.push_back(Case{.name = "no last winner", .prize = 4, .last_winner = -1});
    // Seat 0 won and shares team 0 with seat 1, so both get the skates while seat 2, in team 1,
    // does not.
    cases.push_back(Case{.name = "team prize to every enabled team mate",
                         .teams = shared,
                         .team_play = true,
                         .prize = 4,
                         .last_winner = 0,
                         .skates = 0b011,
                         .team_bytes = {1, 1, 2, 0, 0, 0, 0, 0, 0, 0}});
    // Team play on but no two seats share a team: the last winner is a seat.
    cases.push_back(Case{.name = "team play without teams in play: the seat gets it",
                         .teams = apart,
                         .team_play = true,
                         .prize = 4,
                         .last_winner = 2,
                         .skates = 0b100,
                         .team_bytes = {1, 2, 3, 0, 0, 0, 0, 0, 0, 0}});
    cases.push_back(
        Case{.name = "round list entry sets the rovers", .round_list = true, .rovers1 = 4});
    // Index 1 is past the one-entry list, so the rovers stay as a plain build leaves them.
    cases.push_back(Case{.name = "round index past the end", .round_list = true, .round_index = 1});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const sim::MatchConfig config = build(c);
        for (std::size_t seat = 0; seat < 10; ++seat) {
            EXPECT_EQ(config.enabled[seat], c.kinds[seat] != 0) << seat;
            EXPECT_EQ(config.computer[seat], c.kinds[seat] == 1) << seat;
            // Team bytes are compared only on enabled seats; off seats are masked to 0 on both
            // sides.
            EXPECT_EQ(config.team[seat] & (c.kinds[seat] != 0 ? 0xFF : 0),
                      c.team_bytes[seat] & (c.kinds[seat] != 0 ? 0xFF : 0))
                << seat;
            EXPECT_EQ(config.handicap[seat], (c.handicapped >> seat) & 1) << seat;
            for (std::size_t kind = 0; kind < config.start_powerups[seat].size(); ++kind) {
                // Only kind 4, where the skate prize lands, may be set, and only on the seats in
                // the skate mask.
                const bool want = kind == 4 && ((c.skates >> seat) & 1) != 0;
                EXPECT_EQ(config.start_powerups[seat][kind], want) << seat << " " << kind;
            }
        }
        EXPECT_EQ(config.tuning.stage, c.stage);
        EXPECT_EQ(config.tuning.round_seconds, c.round_seconds);
        if (c.rovers1 >= 0) {
            EXPECT_EQ(config.rover1_count, 4);
            EXPECT_EQ(config.rover1_param, 7);
            EXPECT_EQ(config.rover2_count, 2);
            EXPECT_EQ(config.rover2_param, 9);
        } else {
            // A plain build of the same stage is the reference for the rovers.
            const sim::MatchConfig plain = build(Case{.level = c.level});
            EXPECT_EQ(config.rover1_count, plain.rover1_count);
            EXPECT_EQ(config.rover2_param, plain.rover2_param);
        }
    }
}

TEST_F(RoundConfig, OneSeedDrivesBuilderStagePickAndExtras) {
    Case random_stage{.name = "random", .level = -1};
    // One seed fixes both the stage picked for level -1 and the tile layout. The same seed repeats
    // both, and seeds 1 and 2 give different tiles.
    for (const std::uint32_t seed : {1u, 2u, 3u, 99u}) {
        const sim::MatchConfig config = build(random_stage, seed);
        EXPECT_EQ(config.tuning.stage, pick_stage(app->tuning, seed, app->assets.stages));
        EXPECT_EQ(config.tiles, build(random_stage, seed).tiles);
    }
    EXPECT_NE(build(random_stage, 1).tiles, build(random_stage, 2).tiles);
}

TEST_F(RoundConfig, ConveyorOptionAndAutomatedRuns) {
    const sim::MatchConfig plain = build(Case{});
    EXPECT_EQ(plain.tuning.start_freeze_ticks, sim::Tuning{}.start_freeze_ticks);
    // The conveyor option sets the conveyor speed, and an automated run drops the start freeze to
    // 0. Without either, both keep the Tuning defaults.
    const sim::MatchConfig set = build(Case{.conveyor = 2, .automated = true});
    EXPECT_EQ(set.tuning.conveyor_speed, 2);
    EXPECT_EQ(set.tuning.start_freeze_ticks, 0);
    EXPECT_EQ(plain.tuning.conveyor_speed, sim::Tuning{}.conveyor_speed);
}

TEST(PrizeTable, CodesAndWhatTheyGive) {
    EXPECT_EQ(prize_powerup(0), static_cast<int>(sim::PowerupKind::Bomb));
    EXPECT_EQ(prize_powerup(1), static_cast<int>(sim::PowerupKind::Flame));
    EXPECT_EQ(prize_powerup(3), static_cast<int>(sim::PowerupKind::Kicker));
    EXPECT_EQ(prize_powerup(4), static_cast<int>(sim::PowerupKind::Skate));
    EXPECT_EQ(prize_powerup(8), static_cast<int>(sim::PowerupKind::Goldflame));
    // Code 13 gives -1 rather than a powerup; in the table test it gives seat 2 a handicap. The
    // other listed codes give -2, nothing at all.
    EXPECT_EQ(prize_powerup(13), -1);
    for (const int nothing : {-1, 2, 5, 12, 14}) EXPECT_EQ(prize_powerup(nothing), -2);
}

}  // namespace
}  // namespace zephon::game
