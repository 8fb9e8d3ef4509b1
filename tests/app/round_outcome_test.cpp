// The after-round decisions, the shared winner rules and the round-list steps, as tables.
#include <gtest/gtest.h>

#include "app/backdrop_name.h"
#include "app/round_list.h"
#include "app/round_outcome.h"
#include "app/screen_flow.h"
#include "data/texts/res_table.h"

namespace zephon::game {
namespace {

// Value-initialised flags with only the listed seats set; the indices are not range-checked, so
// callers pass seat numbers the array holds.
SeatFlags seats(std::initializer_list<int> on) {
    SeatFlags f{};
    for (int s : on) f[static_cast<std::size_t>(s)] = true;
    return f;
}

// Each case copies base, changes a few inputs, and checks all five parts of the decision that
// decide_after_round returns: draw flag, win counts, match winner, last winner and victory picture
// name.
TEST(AfterRound, Decisions) {
    struct Case {
        const char* name;
        AfterRoundInput in;
        bool draw;
        SeatInts wins;
        int match_winner;
        int last_winner;
        std::string victory;
    };
    // Four seats, two wins to take the match, goldfire on, and a last winner of 5 that no case
    // produces, so a kept value can be told apart from a new one.
    AfterRoundInput base;
    base.present = seats({0, 1, 2, 3});
    base.wins_needed = 2;
    base.goldfire = true;
    base.last_winner = 5;

    std::vector<Case> cases;
    {
        // Round winner -1 means a draw: the counts come back as they went in, and last_winner
        // stays 5.
        Case c{"no winner", base, true, {}, -1, 5, ""};
        c.in.round_winner = -1;
        c.in.wins = {1, 0, 0, 0};
        c.wins = {1, 0, 0, 0};
        cases.push_back(c);
    }
    {
        // Seat 1 goes from 0 to 1 of the 2 wins needed, so there is no match winner; with goldfire
        // on, last_winner is expected to follow the match winner, -1 here, rather than keep 5.
        Case c{"first win, gold on", base, false, {0, 1}, -1, -1, ""};
        c.in.round_winner = 1;
        cases.push_back(c);
    }
    {
        // Seat 3 goes from 1 to 2 wins and reaches wins_needed, so it takes the match, its picture
        // is VICTORY3, and with goldfire on it becomes the last winner.
        Case c{"second win ends the match", base, false, {0, 0, 0, 2}, 3, 3, "VICTORY3"};
        c.in.round_winner = 3;
        c.in.wins = {0, 0, 0, 1};
        cases.push_back(c);
    }
    {
        // The same win with goldfire off still ends the match, but last_winner is -1.
        Case c{"gold off", base, false, {0, 0, 0, 2}, 3, -1, "VICTORY3"};
        c.in.round_winner = 3;
        c.in.wins = {0, 0, 0, 1};
        c.in.goldfire = false;
        cases.push_back(c);
    }
    {
        // Seats 0 and 3 on team 1: the mate shows the new count; the team wins.
        Case c{"team mates", base, false, {2, 0, 0, 2}, 0, 1, "TEAM1"};
        // Seat 0 wins, and its mate seat 3 is expected to show the same new count of 2; the
        // expected last_winner 1 is the team id, while match_winner stays the seat number 0.
        c.in.round_winner = 0;
        c.in.wins = {1, 0, 0, 0};
        c.in.team_play = true;
        c.in.teams = true;
        c.in.team_of = {1, 2, 3, 1};
        cases.push_back(c);
    }
    {
        // With win_by_kills the round winner's win is still counted, but kills of 3 and 3 tie, so
        // no seat leads and the match goes on.
        Case c{"kills tie", base, false, {0, 1}, -1, -1, ""};
        c.in.round_winner = 1;
        c.in.win_by_kills = true;
        c.in.kills = {3, 3};
        cases.push_back(c);
    }
    {
        // Kills of 3 to 2 make seat 0 the unique leader, so seat 0 takes the match although seat 1
        // won the round.
        Case c{"kills leader", base, false, {0, 1}, 0, 0, "VICTORY0"};
        c.in.round_winner = 1;
        c.in.win_by_kills = true;
        c.in.kills = {3, 2};
        cases.push_back(c);
    }
    {
        // Team ids outside 0..9 are no team: no teams in play, the mate keeps its count only
        // through the shared id.
        Case c{"team ids outside 0..9", base, false, {1, 0, 0, 1}, -1, -1, ""};
        c.in.round_winner = 0;
        c.in.team_play = true;
        // Every id here is outside 0..9, so teams_in_play returns false even with team_play set;
        // seats 0 and 3 share id 10 and both still show 1 win.
        c.in.teams = teams_in_play(true, base.present, SeatInts{10, 11, -1, 10});
        c.in.team_of = {10, 11, -1, 10};
        cases.push_back(c);
    }
    for (const Case& c : cases) {
        // Names the case in any failure message from the checks below.
        SCOPED_TRACE(c.name);
        const AfterRoundDecision d = decide_after_round(c.in);
        EXPECT_EQ(d.draw, c.draw);
        EXPECT_EQ(d.wins, c.wins);
        EXPECT_EQ(d.match_winner, c.match_winner);
        EXPECT_EQ(d.last_winner, c.last_winner);
        EXPECT_EQ(d.victory_picture, c.victory);
    }
    EXPECT_FALSE(teams_in_play(true, base.present, SeatInts{10, 11, -1, 10}));
}

TEST(AfterRound, SharedRules) {
    const SeatFlags four = seats({0, 1, 2, 3});
    // In these calls the third argument acts as a floor: 6 leads at 4, 3 does not, and a tie at
    // the top gives -1.
    EXPECT_EQ(unique_leader({5, 5, 2}, four, 4), -1);
    EXPECT_EQ(unique_leader({6, 5, 2}, four, 4), 0);
    EXPECT_EQ(unique_leader({3, 2}, four, 4), -1);
    EXPECT_EQ(unique_leader({1, 9}, seats({0}), 1), 0);           // absent seats never lead
    // Seat 2 reads 0 from the value-initialised tail of the two-entry list; it is the only present
    // seat not below zero, so it leads with a floor of -5.
    EXPECT_EQ(unique_leader({-1, -2}, seats({0, 1, 2}), -5), 2);  // negatives never lead
    EXPECT_EQ(unique_leader({}, SeatFlags{}, 0), -1);
    // Without teams the name is VICTORY plus the seat; with teams it is TEAM plus the third
    // argument.
    EXPECT_EQ(victory_picture_name(false, 4, 0), "VICTORY4");
    EXPECT_EQ(victory_picture_name(true, 4, 1), "TEAM1");
    // Seat 2 has 3 wins of the 3 needed; in the next call seat 0's 2 wins fall short, so nobody
    // wins.
    EXPECT_EQ(match_winner(false, false, {0, 0, 3}, {}, four, 3), 2);
    EXPECT_EQ(match_winner(false, false, {2, 1}, {}, four, 3), -1);
    EXPECT_EQ(match_winner(true, true, {0, 3}, {9}, four, 3), 1);  // teams: by wins

    // No table entry and no option give 2, and an option is raised to at least 1; entry 310 in the
    // table takes over from the option and is also raised to at least 1, so -2 gives 1.
    ValueTable values;
    EXPECT_EQ(wins_needed_from(values, std::nullopt), 2);
    EXPECT_EQ(wins_needed_from(values, 0), 1);
    EXPECT_EQ(wins_needed_from(values, 4), 4);
    values.values[310] = 3;
    EXPECT_EQ(wins_needed_from(values, 5), 3);
    values.values[310] = -2;
    EXPECT_EQ(wins_needed_from(values, 5), 1);
}

// Each outcome {result, retry} is stepped at every index of a three-entry list; only four of the
// five RoundListStep fields are compared.
TEST(RoundList, Steps) {
    struct Case {
        RoundListOutcome outcome;
        int index;
        RoundListStep step;
    };
    // A list of three entries: first, middle and last.
    const Case cases[] = {
        {{0, 0}, 0, {false, false, false, false, 0}}, {{0, 0}, 1, {false, false, false, false, 1}},
        {{0, 0}, 2, {false, false, false, false, 2}}, {{1, 0}, 0, {false, false, false, true, 1}},
        {{1, 0}, 1, {false, false, false, true, 2}},  {{1, 0}, 2, {false, false, true, false, 3}},
        {{2, 1}, 0, {false, true, false, true, 0}},   {{2, 1}, 2, {false, true, false, true, 2}},
        {{2, 0}, 1, {false, true, false, true, 2}},   {{2, 0}, 2, {false, true, true, false, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.outcome.result) + "/" + std::to_string(c.outcome.retry) +
                     " at " + std::to_string(c.index));
        // Result 0 keeps the index. Result 1 advances by one, and from the last entry it gives
        // index 3 with another flag set. Result 2 sets a further flag: with retry 1 it keeps the
        // index, and with retry 0 it advances like result 1.
        const RoundListStep s = round_list_step(c.outcome, c.index, 3);
        EXPECT_EQ(s.failed, c.step.failed);
        EXPECT_EQ(s.finished, c.step.finished);
        EXPECT_EQ(s.has_next, c.step.has_next);
        EXPECT_EQ(s.next_index, c.step.next_index);
    }
}

// A true entry marks a seat that cannot be picked, so with all ten taken the list is empty.
TEST(RoundList, PickFreeSeats) {
    bool all[10];
    std::fill(all, all + 10, true);
    std::uint32_t seed = 1;
    EXPECT_TRUE(pick_free_seats(seed, 5, all).empty());

    bool three_free[10];
    std::fill(three_free, three_free + 10, true);
    three_free[2] = three_free[5] = three_free[9] = false;
    seed = 42;
    // Asking for 20 seats when only seats 2, 5 and 9 are free returns just those three, in
    // ascending order.
    EXPECT_EQ(pick_free_seats(seed, 20, three_free), (std::vector<int>{2, 5, 9}));

    bool none[10] = {};
    seed = 7;
    const std::uint32_t before = seed;
    // A negative count with every seat free returns nothing and leaves the seed as it was.
    EXPECT_TRUE(pick_free_seats(seed, -1, none).empty());
    EXPECT_EQ(seed, before);  // nothing drawn

    // The draws follow the generator: seed 0 gives 1013904223, seat (x >> 16) % 10 = 7.
    seed = 0;
    // One draw from seed 0 leaves 1013904223 in the caller's seed variable, which is updated in
    // place.
    EXPECT_EQ(pick_free_seats(seed, 1, none), (std::vector<int>{(1013904223u >> 16) % 10}));
    EXPECT_EQ(seed, 1013904223u);
}

// Each row holds the current screen, the outcome and the expected next screen, with nullopt where
// next_screen gives none.
TEST(ScreenFlow, NextScreenTable) {
    using S = ScreenId;
    struct Case {
        S current;
        ScreenOutcome outcome;
        std::optional<S> next;
    };
    std::vector<Case> cases = {
        {S::Title, 1, S::MainMenu},      {S::Title, 0, S::Blank1},
        {S::Title, 3, S::Blank1},        {S::Blank1, 0, S::Blank2},
        {S::Blank1, 7, S::Blank2},       {S::Blank2, 0, S::MainMenu},
        {S::MainMenu, 1, std::nullopt},  {S::MainMenu, 5, S::Match},
        {S::MainMenu, 0, S::MainMenu},   {S::MainMenu, 2, S::MainMenu},
        {S::MainMenu, 13, S::MainMenu},  {S::Match, 2, S::AfterMatch},
        {S::Match, 0, S::Match},         {S::AfterMatch, 3, S::Match},
        {S::AfterMatch, 4, S::Match},    {S::AfterMatch, 0, S::MainMenu},
        {S::AfterMatch, 1, S::MainMenu},
    };
    // For ids 6 to 11, the outcome of the same number opens that screen from MainMenu, and
    // outcomes 0 and 5 lead back to MainMenu.
    for (int id = 6; id <= 11; ++id) {
        cases.push_back({S::MainMenu, static_cast<ScreenOutcome>(id), static_cast<S>(id)});
        cases.push_back({static_cast<S>(id), 0, S::MainMenu});
        cases.push_back({static_cast<S>(id), 5, S::MainMenu});
    }
    // Outcome 12 gives no next screen from any of the twelve screens 0 to 11.
    for (int id = 0; id <= 11; ++id) cases.push_back({static_cast<S>(id), 12, std::nullopt});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.current)) + " -> " + std::to_string(int(c.outcome)));
        EXPECT_EQ(next_screen(c.current, {c.outcome, true}), c.next);
    }
    // With the second member false, pairs that lead on when it is true give nullopt instead.
    EXPECT_EQ(next_screen(S::MainMenu, {5, false}), std::nullopt);
    EXPECT_EQ(next_screen(S::Title, {1, false}), std::nullopt);
}

TEST(ScreenFlow, GlueBackdropName) {
    ValueTable values;
    std::uint32_t seed = 0;
    // An empty table takes one draw: seed 0 becomes 1013904223, and the name is GLUE plus (x >>
    // 16) % 7.
    EXPECT_EQ(glue_backdrop_name(seed, values), "GLUE" + std::to_string((1013904223u >> 16) % 7));
    EXPECT_EQ(seed, 1013904223u);
    // With list 16 holding only 0, every seed tried gives GLUE0; the loop passes copies, so the
    // seed is not checked there.
    values.lists[16] = {0};
    for (std::uint32_t s : {0u, 1u, 99u}) {
        EXPECT_EQ(glue_backdrop_name(s, values), "GLUE0");
    }
    // A list holding -3 also gives GLUE0.
    values.lists[16] = {-3};
    seed = 5;
    EXPECT_EQ(glue_backdrop_name(seed, values), "GLUE0");
}

}  // namespace
}  // namespace zephon::game
