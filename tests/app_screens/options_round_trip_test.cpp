// Every option changed on screen takes effect for the next round at once, and a normal
// start-up on the same folder after the save gives every value back, with the lines of
// "options.ini" the program does not own kept as they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "app/match_runner.h"
#include "app/screens/key_definitions.h"
#include "app/screens/options_scheme_choice.h"
#include "app/screens/options_screen.h"
#include "app/screens/video_settings.h"
#include "data/texts/match_config_builder.h"
#include "data/texts/scheme.h"
#include "presentation/input/legacy_scancodes.h"
#include "tests/app_screens/screen_fixture.h"
#include "tests/presentation_assets/installations.h"

namespace zephon::game {
namespace {

using test::key_down;
using test::mouse_button;
using test::text_event;

// Reads in binary so the "\r\n" endings written by SetUp come back unchanged; the line split
// further down strips the '\r' itself.
std::string read_text(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Lines the program does not own, written before the first boot. The end of the test looks for
// seven of them, in this order, in the saved file; the four modem lines are not among those it
// checks.
const std::vector<std::string> kForeignLines = {
    "; the user's own notes", "unknown_key=kept", "levelno=4",     "netprotocol=2",
    "# modem below",          "modemport=3",      "modemirq=5",    "modembaud=9600",
    "modemdial=ATDT 42",      "keydef=0,7,44",    "keydef=1,9,45",
};

class OptionsRoundTrip : public testing::ScreenTest {
protected:
    // Lines end in "\r\n" here. The window is resized and queued events are flushed before the
    // scripted run, so the run sees only the test's own events and the entry rectangles below
    // match the screen's layout.
    void SetUp() override {
        std::string text;
        for (const std::string& line : kForeignLines) text += line + "\r\n";
        std::ofstream(copy / "options.ini", std::ios::binary) << text;
        std::ofstream(copy / "nodename.ini", std::ios::binary) << "Fixture";
        app = test::make_app(copy.path(), false);
        ASSERT_TRUE(app->boot());
        SDL_SetWindowSize(app->window.get(), 640, 480);
        SDL_FlushEvents(SDL_EVENT_FIRST, SDL_EVENT_LAST);
    }

    // The middle of a key entry as the screen lays it out.
    SDL_FPoint entry(int layout, int action) {
        // A throwaway screen with the same store and font lays its entries out like the running
        // one, so the point below falls inside the entry the running screen hit-tests.
        KeyDefinitionsScreen probe;
        probe.store = &app->assets;
        probe.font = &app->font;
        const SDL_FRect r = probe.entry_rect(layout, action);
        return {r.x + r.w / 2, r.y + r.h / 2};
    }

    test::InstallCopy copy{false};
};

TEST_F(OptionsRoundTrip, InForceAtOnceAndKeptOverARestart) {
    ASSERT_EQ(app->settings.node_name, "Fixture");
    ASSERT_EQ(app->settings.modem_baud, 9600);
    // The expected settings further down are built from this snapshot, so flipped flags read as
    // "not before".
    const GameSettings before = app->settings;
    ASSERT_FALSE(before.team_play);
    ASSERT_EQ(before.conveyor_speed, 1);
    ASSERT_EQ(before.enclosement_depth, 1);
    ASSERT_EQ(before.play_time, 150);
    testing::FrameEvents events;
    // Each press takes the next frame number, so every key event lands on a frame of its own.
    std::uint64_t at = 2;
    const auto press = [&](SDL_Keycode key) { events.push_back({at++, key_down(key)}); };
    const auto next_row = [&](SDL_Keycode key) {
        press(SDLK_DOWN);
        press(key);
    };
    press(SDLK_RETURN);     // 0 team play on
    next_row(SDLK_RETURN);  // 1 random start off
    next_row(SDLK_RETURN);  // 2 node name entry
    events.push_back({at++, text_event(" Two  ")});
    press(SDLK_RETURN);
    next_row(SDLK_RIGHT);                          // 3 conveyor High
    next_row(SDLK_RETURN);                         // 4 stomped bombs off
    press(SDLK_DOWN);                              // 5 kills: locked by team play
    next_row(SDLK_RETURN);                         // 6 gold on
    next_row(SDLK_RIGHT);                          // 7 enclosement "A Lot"
    press(SDLK_DOWN);                              // 8 scheme: below
    next_row(SDLK_LEFT);                           // 9 play time 120
    // From 120 the three Lefts give 90, then 60, then untimed, which the settings hold as 1001.
    for (int i = 0; i < 3; ++i) press(SDLK_LEFT);  // 90, 60, untimed
    next_row(SDLK_RETURN);                         // 10 assign keyboards on
    next_row(SDLK_RETURN);                         // 11 diseases not destroyable
    next_row(SDLK_RETURN);                         // 12 lost players revert on
    next_row(SDLK_RETURN);                         // 13 game music off
    press(SDLK_DOWN);                              // 14 modem
    next_row(SDLK_RETURN);                         // 15 key definitions
    // up0 is layout 0, action 0 and b2 is layout 1, action 5: the key pressed after each click
    // becomes keys0[0] and keys1[5] in the checks further down.
    const SDL_FPoint up0 = entry(0, 0), b2 = entry(1, 5);
    events.push_back({at++, mouse_button(true, up0)});
    events.push_back({at, mouse_button(false, up0)});
    at += 260;
    press(SDLK_K);
    events.push_back({at++, mouse_button(true, b2)});
    events.push_back({at, mouse_button(false, b2)});
    at += 260;
    press(SDLK_F13);  // no 1997 code: bound for this run only
    // Escape leaves the key definitions on row 15. Down then moves to row 16, and next_row moves
    // to row 17 and presses Return there.
    press(SDLK_ESCAPE);
    press(SDLK_DOWN);
    next_row(SDLK_RETURN);  // 17 small memory on
    press(SDLK_ESCAPE);
    // Every field points into the app, so whatever the screen keeps is written straight into the
    // app's own state.
    OptionsContext options{context(),         &app->settings,    &app->settings_dirty,
                           &app->scheme,      &app->app_seed[0], &app->options.install_path,
                           &app->last_winner, &app->team_play,   &app->conveyor_option};
    ASSERT_EQ(run(events, [&options] { return run_options_screen(options); }), 1);

    // The scheme row's picker is not built yet, so the choice it makes is applied directly.
    OptionsScreen scheme_step;
    scheme_step.init(app->settings, "GLUE0");
    apply_scheme_choice(options, scheme_step, copy / "DATA" / "SCHEMES" / "CROSS.SCH");
    // apply_scheme_choice changes only the screen's working copy, so it is copied back by hand,
    // just as leaving the screen would do.
    app->settings = scheme_step.working;

    // Four Returns on successive rows of the panel. Only the flip of uncapped is checked here; the
    // other three values are recorded before the restart and compared after it.
    VideoSettingsPanel panel{context(),      &app->uncapped,     &app->native_cadence,
                             &app->show_fps, &app->soft_scaling, &app->settings_dirty};
    const bool uncapped = app->uncapped;
    run({{2, key_down(SDLK_RETURN)},
         {3, key_down(SDLK_DOWN)},
         {4, key_down(SDLK_RETURN)},
         {5, key_down(SDLK_DOWN)},
         {6, key_down(SDLK_RETURN)},
         {7, key_down(SDLK_DOWN)},
         {8, key_down(SDLK_RETURN)},
         {9, key_down(SDLK_ESCAPE)}},
        [&panel] {
            run_video_settings(panel);
            return 0;
        });

    GameSettings expected = before;
    expected.team_play = true;
    expected.random_start = !before.random_start;
    // The typed " Two  " is appended to "Fixture", and its trailing spaces are still there in
    // memory. After the restart the name reads "Fixture Two".
    expected.node_name = "Fixture Two  ";
    expected.conveyor_speed = 2;
    expected.stomped_bombs_detonate = !before.stomped_bombs_detonate;
    expected.goldfire = !before.goldfire;
    expected.enclosement_depth = 2;
    expected.scheme_file = "CROSS.SCH";
    // 1001 is the untimed value, and it reaches the round as 99999 round seconds.
    expected.play_time = 1001;
    expected.assign_keyboards = !before.assign_keyboards;
    expected.diseases_destroyable = !before.diseases_destroyable;
    expected.lost_net_revert_ai = !before.lost_net_revert_ai;
    expected.disable_game_music = !before.disable_game_music;
    expected.small_memory = !before.small_memory;
    EXPECT_EQ(app->settings, expected);
    EXPECT_TRUE(app->settings_dirty);
    PlayerKeys keys0 = default_player_keys(0), keys1 = default_player_keys(1);
    keys0[0] = SDL_SCANCODE_K;
    keys1[5] = SDL_SCANCODE_F13;
    const KeyBindings& bindings = *app->screen_context().key_bindings;
    EXPECT_EQ(bindings.keys[0], keys0);
    EXPECT_EQ(bindings.keys[1], keys1);
    EXPECT_EQ(app->uncapped, !uncapped);

    // The next round.
    const Scheme cross = read_scheme(copy / "DATA" / "SCHEMES" / "CROSS.SCH");
    EXPECT_EQ(app->scheme, cross);
    // With team play on, seats 0 and 2 are put in different teams (team_of 0 and 1), which the
    // team check on the round config relies on.
    app->seat_kind = {2, 1, 1, 1, 0, 0, 0, 0, 0, 0};
    app->team_of = {0, 0, 1, 1, 0, 0, 0, 0, 0, 0};
    // The round built through the app is compared with one built straight from CROSS.SCH with the
    // same seed, 99, and random-start value. This shows that the new scheme and start option reach
    // the next round without a restart.
    const sim::MatchConfig config =
        MatchRunner{app->screen_context(), app->match_runner_state()}.build_round_config(99);
    const sim::MatchConfig plan = build_match_config(cross, sim::kSeats, 99, &app->values.values,
                                                     expected.random_start, true);
    EXPECT_EQ(config.tiles, plan.tiles);
    EXPECT_EQ(config.starts, plan.starts);
    EXPECT_EQ(config.tuning.round_seconds, 99999);
    EXPECT_EQ(config.tuning.enclosement_depth, 2);
    EXPECT_EQ(config.tuning.stomped_bombs_detonate, expected.stomped_bombs_detonate ? 1 : 0);
    EXPECT_EQ(config.tuning.diseases_destroyable, expected.diseases_destroyable);
    EXPECT_EQ(config.tuning.conveyor_speed, 2);
    EXPECT_NE(config.team[0], config.team[2]);

    // Recorded before the app is destroyed, so the values the panel left can be compared after the
    // restart.
    const bool native = app->native_cadence, fps = app->show_fps, soft = app->soft_scaling;
    app.reset();  // saves
    app = test::make_app(copy.path(), false);
    ASSERT_TRUE(app->boot());
    expected.node_name = "Fixture Two";
    EXPECT_EQ(app->settings, expected);
    EXPECT_TRUE(app->team_play);
    EXPECT_EQ(app->conveyor_option, std::optional<std::int32_t>(2));
    EXPECT_EQ(app->scheme, cross);
    keys1[5] = SDL_SCANCODE_UNKNOWN;  // saved as code 0, which is no key
    EXPECT_EQ(app->screen_context().key_bindings->keys[0], keys0);
    EXPECT_EQ(app->screen_context().key_bindings->keys[1], keys1);
    EXPECT_EQ(app->uncapped, !uncapped);
    EXPECT_EQ(app->native_cadence, native);
    EXPECT_EQ(app->show_fps, fps);
    EXPECT_EQ(app->soft_scaling, soft);
    EXPECT_EQ(read_text(copy / "nodename.ini"), "Fixture Two");

    // The file is split on '\n' and a trailing '\r' is dropped, so the comparison does not depend
    // on the line endings the writer used.
    std::vector<std::string> lines;
    std::istringstream in(read_text(copy / "options.ini"));
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    // Each search starts at the previous hit, so the kept lines must appear in their original
    // order. Once one is missing, from stays at end and every later line is reported too.
    auto from = lines.begin();
    for (const std::string& line :
         {kForeignLines[0], kForeignLines[1], kForeignLines[2], kForeignLines[3], kForeignLines[4],
          kForeignLines[9], kForeignLines[10]}) {
        from = std::find(from, lines.end(), line);
        EXPECT_NE(from, lines.end()) << line;
    }
    // rfind(key, 0) == 0 is a prefix test: the video settings must be written as lines beginning
    // with these keys.
    for (const char* key : {"vsync=", "native_cadence=", "show_fps=", "soft_scaling="}) {
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [key](const std::string& l) {
            return l.rfind(key, 0) == 0;
        })) << key;
    }
    app->settings_dirty = false;
}

}  // namespace
}  // namespace zephon::game
