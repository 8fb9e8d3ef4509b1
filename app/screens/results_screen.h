#pragma once
// The scoreboard after every round on the "RESULTS" picture: the round's winner, every
// player's wins and kills (or every team's wins) and the match winner or the match's target.
// Locally it closes on a key, or by itself after six seconds when no human plays; between
// networked rounds a gate keeps it open until every machine is ready.
#include <cstdint>

#include "app/bundles.h"
#include "app/screens/results_text.h"
#include "presentation/screen_context.h"

namespace zephon::game {

struct ResultsArgs {
    ScreenContext context;
    ScoreboardState scoreboard;
};

struct ResultsLayout {
    float round_line_x = 150, round_line_y = 140;
    float scores_x = 150, scores_y = 210, score_step = 20;
    float match_line_x = 150, match_line_y = 94;
};

ResultsLayout read_results_layout(const ValueTable& values);

struct ResultsScreen {
    ScreenContext context;
    ScoreboardState scoreboard;
    ResultsLayout layout;
    std::uint8_t result = 0;
    bool teams_shown = false;
    std::int32_t match_winner = -1;
    std::uint64_t opened_ms = 0;
    bool running = true;
    ResultsTexts texts;

    std::uint8_t run();
    void draw();
    void draw_round_line();
    void draw_player_scores();
    void draw_team_scores();
    void draw_match_line();
    std::string winner_text() const;
    std::string target_text() const;

    bool win_by_kills() const;
    bool closes_by_itself() const;
};

// 0 go on, 1 leave (Escape, or the other machines are gone), 12 the window was closed.
ScreenOutcome run_results_screen(ResultsArgs& args);
// The screen as it opens, without running it: layout, teams and match winner.
ResultsScreen open_results_screen(const ResultsArgs& args);

}  // namespace zephon::game
