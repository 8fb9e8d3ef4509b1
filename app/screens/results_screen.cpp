/*
 * Shows the results between rounds. open_results_screen reads the layout, the texts, whether teams
 * are shown and the match winner. run_results_screen then sets the timer and runs the loop. Each
 * pass handles keys, either pumps the network gate or checks the auto-close, and redraws every
 * line from the scoreboard, pausing 2 ms each time. Without a gate any key other than Escape
 * closes with 0; with one, keys press the gate, and only its ready or aborted state ends the loop.
 */
#include "app/screens/results_screen.h"

#include "app/app_clock.h"
#include "app/round_gate.h"
#include "app/round_outcome.h"
#include "presentation/asset_store.h"
#include "presentation/audio/audio_engine.h"
#include "presentation/bitmap_font.h"
#include "sim/simulation.h"

namespace zephon::game {
namespace {

constexpr std::uint64_t kAutoCloseMs = 6000;

// Each lookup falls back to the struct's built-in text, so a null store keeps every default.
ResultsTexts read_texts(const AssetStore* assets) {
    ResultsTexts t;
    if (assets == nullptr) return t;
    t.round = assets->text(30, t.round);
    t.player = assets->text(31, t.player);
    t.team = assets->text(38, t.team);
    t.winner_name = assets->text(35, t.winner_name);
    t.winner_number = assets->text(36, t.winner_number);
    t.target_wins = assets->text(120, t.target_wins);
    t.target_kills = assets->text(121, t.target_kills);
    return t;
}

}  // namespace

// Id 780 places the round line, 785 the score rows plus the row spacing at index 2, and 800 the
// match line.
ResultsLayout read_results_layout(const ValueTable& values) {
    auto v = [&values](std::int32_t id, std::size_t index, std::int64_t fallback) {
        return static_cast<float>(values.list_value(id, index, fallback));
    };
    ResultsLayout l;
    l.round_line_x = v(780, 0, 150);
    l.round_line_y = v(780, 1, 140);
    l.scores_x = v(785, 0, 150);
    l.scores_y = v(785, 1, 210);
    l.score_step = v(785, 2, 20);
    l.match_line_x = v(800, 0, 150);
    l.match_line_y = v(800, 1, 94);
    return l;
}

ResultsScreen open_results_screen(const ResultsArgs& args) {
    ResultsScreen screen;
    screen.context = args.context;
    screen.scoreboard = args.scoreboard;
    // Without a value table the layout keeps its defaults.
    if (args.context.values != nullptr) screen.layout = read_results_layout(*args.context.values);
    screen.texts = read_texts(args.context.assets);
    const ScoreboardState& s = args.scoreboard;
    // Dereferences simulation, team_of, wins and kills, so all of them must be set; the match
    // winner is worked out once here and kept for the screen's life.
    const sim::World& world = s.simulation->world;
    screen.teams_shown = teams_in_play(s.team_play, world, *s.team_of);
    screen.match_winner = match_winner(screen.teams_shown, screen.win_by_kills(), *s.wins, *s.kills,
                                       present_seats(world), s.wins_needed);
    return screen;
}

ScreenOutcome run_results_screen(ResultsArgs& args) {
    ResultsScreen screen = open_results_screen(args);
    // The six-second auto-close counts from this moment.
    screen.opened_ms = app_ticks_ms();
    screen.running = true;
    screen.result = 0;
    return screen.run();
}

bool ResultsScreen::win_by_kills() const {
    return scoreboard.settings != nullptr && scoreboard.settings->win_by_kills;
}

bool ResultsScreen::closes_by_itself() const {
    // A non-empty set of demo shots counts like a demo run.
    const bool shots = scoreboard.demo_shots != nullptr && !scoreboard.demo_shots->empty();
    return results_close_by_themselves(scoreboard.automated, scoreboard.demo_ticks, shots,
                                       *scoreboard.seat_kind);
}

std::uint8_t ResultsScreen::run() {
    app_report("screen Results");
    auto play = [this](int group) {
        if (context.sound != nullptr) context.sound->play(group);
    };
    NetRoundGate* gate = scoreboard.gate;
    while (running) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (event.type == SDL_EVENT_QUIT) return 12;
            if (event.type != SDL_EVENT_KEY_DOWN) continue;
            play(20);
            if (event.key.key == SDLK_ESCAPE) {
                result = 1;
                running = false;
            } else if (gate != nullptr) {
                // A locked gate answers the key with a sound and does not press it.
                if (gate->locked()) {
                    play(40);
                } else {
                    gate->press();
                }
            } else {
                play(10);
                result = 0;
                running = false;
            }
        }
        if (gate != nullptr) {
            gate->pump();
            // Ready ends the loop with the current result, which is 0 unless Escape already set it
            // to 1.
            if (gate->ready()) {
                running = false;
            } else if (gate->aborted()) {
                result = 1;
                running = false;
            }
        } else if (running && closes_by_itself() && app_ticks_ms() - opened_ms >= kAutoCloseMs) {
            play(10);
            running = false;
        }
        pump_music(context.sound);
        draw();
        app_present(context.renderer);
        app_delay_ms(2);
    }
    return result;
}

void ResultsScreen::draw() {
    SDL_Renderer* renderer = context.renderer;
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    // Cleared first, so without the picture the lines sit on black.
    if (context.assets != nullptr) {
        const Picture& picture = context.assets->picture("RESULTS");
        if (picture.texture != nullptr) {
            const SDL_FRect dst{0, 0, static_cast<float>(picture.width),
                                static_cast<float>(picture.height)};
            SDL_RenderTexture(renderer, picture.texture, nullptr, &dst);
        }
    }
    draw_round_line();
    if (teams_shown) {
        draw_team_scores();
    } else {
        draw_player_scores();
    }
    draw_match_line();
}

namespace {

void draw_line(const ScreenContext& context, const std::string& text, float x, float y,
               const LineColours& c) {
    if (context.font == nullptr) return;
    context.font->draw_outlined(context.renderer, text, x, y,
                                OutlineTextStyle{c.fill.r, c.fill.g, c.fill.b, c.outline.r,
                                                 c.outline.g, c.outline.b, 0.0f});
}

}  // namespace

void ResultsScreen::draw_round_line() {
    const std::int32_t winner = scoreboard.simulation->world.winner();
    draw_line(context, round_line(texts, winner), layout.round_line_x, layout.round_line_y,
              {{255, 255, 255}, {0, 0, 0}});
}

void ResultsScreen::draw_player_scores() {
    const SeatFlags present = present_seats(scoreboard.simulation->world);
    // k counts only present seats, so the rows pack without gaps: the third present seat is at 210
    // + 2 * 20 = 250.
    int k = 0;
    for (int seat = 0; seat < 10; ++seat) {
        const auto s = static_cast<std::size_t>(seat);
        if (!present[s]) continue;
        // Without assets the tint is all zero.
        const std::array<std::uint8_t, 3> tint =
            context.assets != nullptr ? context.assets->tints[s] : std::array<std::uint8_t, 3>{};
        draw_line(context, player_line(texts, seat, (*scoreboard.wins)[s], (*scoreboard.kills)[s]),
                  layout.scores_x, layout.scores_y + static_cast<float>(k) * layout.score_step,
                  player_line_colours(tint, seat));
        ++k;
    }
}

void ResultsScreen::draw_team_scores() {
    const SeatFlags present = present_seats(scoreboard.simulation->world);
    int k = 0;
    for (const TeamScore& team : team_scores(present, *scoreboard.team_of, *scoreboard.wins)) {
        draw_line(context, team_line(texts, team.team, team.wins), layout.scores_x,
                  layout.scores_y + static_cast<float>(k) * layout.score_step,
                  team_line_colours(team.team));
        ++k;
    }
}

std::string ResultsScreen::winner_text() const {
    return match_line(texts, win_by_kills(), match_winner, scoreboard.wins_needed).text;
}

std::string ResultsScreen::target_text() const {
    // Passing -1 always yields the target line, whoever has won.
    return match_line(texts, win_by_kills(), -1, scoreboard.wins_needed).text;
}

void ResultsScreen::draw_match_line() {
    const MatchLine line = match_line(texts, win_by_kills(), match_winner, scoreboard.wins_needed);
    draw_line(context, line.text, layout.match_line_x, layout.match_line_y,
              {line.colour, {0, 0, 0}});
}

}  // namespace zephon::game
