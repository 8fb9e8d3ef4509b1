// The results screen's lines, colours and automatic close, over fixed Worlds.
#include <gtest/gtest.h>

#include "app/round_outcome.h"
#include "app/screens/results_text.h"

namespace zephon::game {
namespace {

SeatFlags seats_on(std::initializer_list<int> on) {
    SeatFlags f{};
    for (int s : on) f[static_cast<std::size_t>(s)] = true;
    return f;
}

TEST(ResultsText, Lines) {
    const ResultsTexts texts;
    EXPECT_EQ(round_line(texts, 3), "Game Winner was P4 !");
    EXPECT_EQ(round_line(texts, -1), "Game Winner was - !");
    EXPECT_EQ(player_line(texts, 9, 2, 7), "Player 10 score: 2 (kills: 7)");
    // Both forms of text 38: the sample's single conversion gets the wins appended, the
    // fallback's second conversion gets them filled in.
    EXPECT_EQ(team_line(texts, 0, 3), "Team 1 score: 3");
    ResultsTexts sample;
    sample.team = "Team %u score:";
    EXPECT_EQ(team_line(sample, 1, 2), "Team 2 score: 2");
    sample.team = "Team score";
    EXPECT_EQ(team_line(sample, 1, 2), "Team score 2");
}

TEST(ResultsText, MatchLine) {
    const ResultsTexts t;
    const SeatFlags two = seats_on({0, 1});
    const SeatFlags three = seats_on({0, 1, 2});
    struct Case {
        const char* name;
        bool kills_rule;
        int needed;
        int winner;
        std::string text;
        PanelColour colour;
    };
    const PanelColour grey{168, 168, 164}, cyan{96, 252, 252};
    const Case cases[] = {
        {"wins 2 and 1 of 3", false, 3, match_winner(false, false, {2, 1}, {}, two, 3),
         "(Match winner must score 3 victories)", grey},
        {"kills tie", true, 4, match_winner(false, true, {}, {5, 5, 2}, three, 4),
         "(Match winner must score 4 kills)", grey},
        {"kills leader", true, 4, match_winner(false, true, {}, {6, 5, 2}, three, 4),
         "PLAYER 1 WINS THE MATCH!", cyan},
        {"seat 2 by wins", false, 4, match_winner(false, false, {0, 1, 4}, {}, three, 4),
         "P3 WINS THE MATCH!", cyan},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MatchLine line = match_line(t, c.kills_rule, c.winner, c.needed);
        EXPECT_EQ(line.text, c.text);
        EXPECT_EQ(line.colour, c.colour);
    }
}

TEST(ResultsText, TeamsAndColours) {
    // Seats 0 and 2 in team 0, seat 1 in team 1: team 1 (white) first, then team 2 (red),
    // each with the wins of its first present member; ids outside 0..9 get no line.
    const std::vector<TeamScore> lines =
        team_scores(seats_on({0, 1, 2, 3}), SeatInts{0, 1, 0, 12}, SeatInts{2, 1, 2, 9});
    EXPECT_EQ(lines, (std::vector<TeamScore>{{0, 2}, {1, 1}}));
    EXPECT_EQ(team_line_colours(0).fill, (PanelColour{255, 255, 255}));
    EXPECT_EQ(team_line_colours(1).fill, (PanelColour{252, 80, 80}));
    EXPECT_TRUE(team_scores(SeatFlags{}, SeatInts{}, SeatInts{}).empty());

    // Tints {100, 50, 0} %: c = 31, 16, 0 spread over eight bits; seat 1 outlined in white.
    const LineColours one = player_line_colours({100, 50, 0}, 1);
    EXPECT_EQ(one.fill, (PanelColour{255, 132, 0}));
    EXPECT_EQ(one.outline, (PanelColour{255, 255, 255}));
    EXPECT_EQ(player_line_colours({100, 50, 0}, 0).outline, (PanelColour{0, 0, 0}));
}

TEST(ResultsText, AutomaticClose) {
    const SeatInts human{2, 1};
    const SeatInts pad{1, 3};
    const SeatInts computers{1, 1, 1, 1};
    struct Case {
        bool automated;
        int demo_ticks;
        bool shots;
        SeatInts seats;
        bool closes;
    };
    const Case cases[] = {
        {false, 0, false, human, false},    {false, 0, false, pad, false},
        {false, 0, false, computers, true}, {true, 0, false, human, true},
        {false, 100, false, human, true},   {false, 0, true, human, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(results_close_by_themselves(c.automated, c.demo_ticks, c.shots, c.seats),
                  c.closes)
            << c.automated << c.demo_ticks << c.shots << c.seats[0] << c.seats[1];
    }
}

}  // namespace
}  // namespace zephon::game
