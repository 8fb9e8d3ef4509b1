// The pure rules of a networked match's rounds, as tables: first ticks, next seeds, the end
// classification, the scoring of a round and the seat controls; and the scripted seat input.
#include <gtest/gtest.h>

#include "netplay/round_scoring.h"
#include "netplay/scripted_seats.h"

namespace zephon::game {
namespace {

// The table gives ((base + round) mod 1024) << 22, e.g. base 5 with round 1 gives 6 << 22 =
// 25,165,824, and 1020 + 4 wraps to 0. So 1024 rounds each own a 2^22-tick block of the 32-bit
// tick range.
TEST(RoundRules, FirstTicksNeverShareARound) {
    struct Case {
        std::int32_t base, round;
        std::uint32_t tick;
    };
    const Case cases[] = {
        {0, 0, 0},    {0, 3, 12'582'912}, {6, 0, 25'165'824}, {0, 1023, 1023u << 22},
        {0, 1024, 0}, {1020, 4, 0},       {1023, 1, 0},       {5, 1, 25'165'824},
    };
    for (const Case& c : cases)
        EXPECT_EQ(round_first_tick(c.base, c.round), c.tick) << c.base << "+" << c.round;
    // The same wrap: 1023 + 1 is session round 0.
    EXPECT_EQ(session_round(1023, 1), 0);
}

TEST(RoundRules, NextSeedsFollowTheFirstSeed) {
    const std::uint32_t s = 0x1234;
    // Round r's seed is the first seed + r + 1, wrapping as unsigned: 0xFFFFFFFF + 1 gives 0.
    EXPECT_EQ(next_round_seed(s, 0), s + 1);
    EXPECT_EQ(next_round_seed(s, 1), s + 2);
    EXPECT_EQ(next_round_seed(s, 2), s + 3);
    EXPECT_EQ(next_round_seed(0xFFFFFFFFu, 0), 0u);
    // Both sides of the boundary: 99999 is untimed, 99998 is not.
    EXPECT_TRUE(untimed_round(99999));
    EXPECT_FALSE(untimed_round(99998));
}

// The first three flags decide in order. Otherwise, with the last flag set, the count picks the
// end: 1 Forfeit, 2 BailedOut, 0 Abandoned. With the last flag clear the round is Scored whatever
// the count.
TEST(RoundRules, EndClassificationOrder) {
    struct Case {
        RoundEndFacts facts;
        RoundEnd expected;
    };
    // Each row holds every later fact too: the earliest one decides.
    const Case cases[] = {
        {{true, true, true, 1, true}, RoundEnd::Desync},
        {{false, true, true, 1, true}, RoundEnd::PlayerLost},
        {{false, false, true, 1, true}, RoundEnd::WindowClosed},
        {{false, false, false, 1, true}, RoundEnd::Forfeit},
        {{false, false, false, 2, true}, RoundEnd::BailedOut},
        {{false, false, false, 0, true}, RoundEnd::Abandoned},
        {{false, false, false, 0, false}, RoundEnd::Scored},
        {{false, false, false, 7, false}, RoundEnd::Scored},
    };
    // The failure message names the expected end by its number.
    for (const Case& c : cases)
        EXPECT_EQ(classify_round_end(c.facts), c.expected) << static_cast<int>(c.expected);
}

// One scoring row: wins_before is copied into a mutable array that score_round updates, then
// compared with wins_after.
struct ScoreCase {
    const char* name;
    bool abandoned;
    std::int32_t winner;
    // The case names show the meaning: the first flag is team scoring, the second kill-based match
    // wins, the third the target.
    ScoringRules rules;
    SeatInts wins_before;
    SeatInts kills;
    SeatInts wins_after;
    RoundScore expected;
};

TEST(RoundRules, ScoringTable) {
    SeatFlags present{};
    present[0] = present[1] = present[2] = present[3] = true;
    // Seats 0 and 2 are team 1, seats 1 and 3 team 0; seat 4 is team 1 but not present.
    const SeatInts teams{1, 0, 1, 0, 1, 0, 0, 0, 0, 0};
    // Traced rows: "match won" takes seat 1 from 1 to 2 wins, reaching target 2. In "team mates
    // share", winner seat 2 goes from 0 to 1 and its mate seat 0, already at 1, stays there.
    // Absent seat 4 keeps 0. A draw (-1) or an abandoned round leaves the wins untouched.
    const ScoreCase cases[] = {
        {"abandoned", true, 1, {false, false, 2}, {}, {}, {}, {-1, -1}},
        {"draw", false, -1, {false, false, 2}, {1}, {}, {1}, {-1, -1}},
        {"plain win", false, 1, {false, false, 2}, {}, {}, {0, 1}, {1, -1}},
        {"match won", false, 1, {false, false, 2}, {0, 1}, {}, {0, 2}, {1, 1}},
        {"team mates share", false, 2, {true, false, 3}, {1, 0, 0}, {}, {1, 0, 1}, {2, -1}},
        {"team reaches target", false, 0, {true, false, 2}, {1, 0, 1}, {}, {2, 0, 2}, {0, 0}},
        {"kills leader", false, 1, {false, true, 3}, {}, {0, 3, 1, 2}, {0, 1}, {1, 1}},
        {"kills tie", false, 1, {false, true, 3}, {}, {0, 3, 3}, {0, 1}, {1, -1}},
        {"kills below target", false, 1, {false, true, 4}, {}, {0, 3}, {0, 1}, {1, -1}},
        // With teams in play the kills do not count.
        {"teams ignore kills", false, 0, {true, true, 2}, {}, {0, 9}, {1, 0, 1}, {0, -1}},
    };
    for (const ScoreCase& c : cases) {
        SeatInts wins = c.wins_before;
        const RoundScore score =
            score_round(c.abandoned, c.winner, present, teams, c.kills, c.rules, wins);
        EXPECT_EQ(score.round_winner, c.expected.round_winner) << c.name;
        EXPECT_EQ(score.match_winner, c.expected.match_winner) << c.name;
        EXPECT_EQ(wins, c.wins_after) << c.name;
    }
}

TEST(RoundRules, ControlsFromTheConfiguration) {
    sim::MatchConfig config;
    config.enabled.fill(false);
    // Seats 0, 1, 2, 3 and 5 play; seat 4 and seats 6 to 9 are off.
    for (const std::size_t seat : {0u, 1u, 2u, 3u, 5u}) config.enabled[seat] = true;
    config.computer[3] = true;
    config.computer[6] = true;  // disabled: stays off
    config.team = {1, 2, 0, 2, 0, 0, 0, 0, 3, 0};
    // Kind 2 for local seats, 4 for the remote seat 1, 1 for the computer seat 3 and 0 for
    // disabled seats. Local seats take devices 0, 1 and 2 in seat order.
    const SeatControls controls = assign_controls(config, 0x025);  // seats 0, 2, 5
    EXPECT_EQ(controls.kind, (SeatInts{2, 4, 2, 1, 0, 2, 0, 0, 0, 0}));
    EXPECT_EQ(controls.device, (SeatInts{0, 0, 1, 0, 0, 2, 0, 0, 0, 0}));
    // Team bytes 1 and 2 come out as 0 and 1, byte 0 stays 0, and disabled seat 8 reads 0.
    EXPECT_EQ(controls.team, (SeatInts{0, 1, 0, 1, 0, 0, 0, 0, 0, 0}));
    // A team byte of a disabled seat still turns team play on.
    EXPECT_TRUE(controls.team_play);
    config.team.fill(0);
    EXPECT_FALSE(assign_controls(config, 0x001).team_play);
}

TEST(SeatScript, ListsAndWalks) {
    // Entries are tick:keys in rising tick order, and `-` means no key. `at` returns the latest
    // entry at or before the tick and nothing before the first.
    const auto list = SeatScript::parse("0:-,20:RA,40:UL");
    ASSERT_TRUE(list);
    EXPECT_EQ(list->at(-1), sim::SeatInput{});
    EXPECT_EQ(list->at(19), sim::SeatInput{});
    // R sets the fourth field and A the fifth; below, U sets the first and L the third.
    EXPECT_EQ(list->at(20), (sim::SeatInput{false, false, false, true, true, false}));
    EXPECT_EQ(list->at(39), list->at(20));
    EXPECT_EQ(list->at(1000), (sim::SeatInput{true, false, true, false, false, false}));

    const auto walk = SeatScript::parse("walk:7");
    ASSERT_TRUE(walk);
    int bombs = 0;
    int moves = 0;
    // The walk depends only on its number and the tick, so a fresh parse gives the same input.
    // Over 800 ticks it must press the first button more than 5 times and move on more than 400
    // ticks.
    for (int tick = 0; tick < 800; ++tick) {
        const sim::SeatInput in = walk->at(tick);
        EXPECT_EQ(in, SeatScript::parse("walk:7")->at(tick));
        bombs += in.button1;
        moves += in.up || in.down || in.left || in.right;
    }
    EXPECT_GT(bombs, 5);
    EXPECT_GT(moves, 400);

    // Rejected: empty text, a walk with no number or a non-number, an entry with no colon, an
    // unknown letter, ticks that fall or repeat, and a non-numeric tick.
    for (const char* bad : {"", "walk:", "walk:x", "5", "5:Q", "10:R,5:L", "10:R,10:L", "a:R"})
        EXPECT_FALSE(SeatScript::parse(bad)) << bad;
}

}  // namespace
}  // namespace zephon::game
