// The options screen: its rows on the screen record, and visits driven by pushed keys with
// its node name and scheme dialogs.
#include "app/screens/options_screen.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "app/screen_flow.h"
#include "app/screens/node_name_entry.h"
#include "app/screens/options_scheme_choice.h"
#include "app/screens/scheme_file_picker.h"
#include "data/settings/ini_lines.h"
#include "data/texts/scheme_search.h"
#include "tests/app_screens/screen_fixture.h"
#include "tests/foundation/file_system.h"
#include "tests/presentation_assets/installations.h"
#include "tests/presentation_support/golden_image.h"
#include "tests/presentation_support/log_capture.h"

namespace zephon::game {
namespace {

using test::key_down;
using test::text_event;
using testing::RecordingSink;

// Builds a screen with no store or font, so its texts are the built-in ones, and places the cursor
// straight on the given row.
OptionsScreen screen_on(const GameSettings& settings, int row) {
    OptionsScreen screen;
    screen.init(settings, "GLUE0");
    screen.row = row;
    return screen;
}

// Each case prepares default settings, steps one row once, and checks both the result and whether
// the screen counts it as a change. For example, conveyor 2 plus one wraps to 0; play time 600
// plus one gives 1001 and 60 minus one wraps back to 1001; kills with team play on stays put and
// is not a change.
TEST(OptionsRows, EachRowChangesInBothDirections) {
    struct Case {
        const char* name;
        int row;
        int step;
        std::function<void(GameSettings&)> before;
        std::function<bool(const GameSettings&)> after;
        bool changed;
    };
    using S = GameSettings;
    const Case cases[] = {
        {"team on", 0, 1, [](S& s) { s.win_by_kills = true; },
         [](const S& s) { return s.team_play && !s.win_by_kills; }, true},
        {"random start", 1, -1, [](S& s) { s.random_start = true; },
         [](const S& s) { return !s.random_start; }, true},
        {"conveyor high+1", 3, 1, [](S& s) { s.conveyor_speed = 2; },
         [](const S& s) { return s.conveyor_speed == 0; }, true},
        {"conveyor low-1", 3, -1, [](S& s) { s.conveyor_speed = 0; },
         [](const S& s) { return s.conveyor_speed == 2; }, true},
        {"stomped", 4, 1, [](S& s) { s.stomped_bombs_detonate = true; },
         [](const S& s) { return !s.stomped_bombs_detonate; }, true},
        {"kills alone", 5, -1, [](S& s) { s.team_play = false; },
         [](const S& s) { return s.win_by_kills; }, true},
        {"kills in teams", 5, 1, [](S& s) { s.team_play = true; },
         [](const S& s) { return !s.win_by_kills; }, false},
        {"gold", 6, -1, [](S&) {}, [](const S& s) { return s.goldfire; }, true},
        {"enclosement all+1", 7, 1, [](S& s) { s.enclosement_depth = 3; },
         [](const S& s) { return s.enclosement_depth == 0; }, true},
        {"enclosement none-1", 7, -1, [](S& s) { s.enclosement_depth = 0; },
         [](const S& s) { return s.enclosement_depth == 3; }, true},
        {"time 600+1", 9, 1, [](S& s) { s.play_time = 600; },
         [](const S& s) { return s.play_time == 1001; }, true},
        {"time 1001+1", 9, 1, [](S& s) { s.play_time = 1001; },
         [](const S& s) { return s.play_time == 60; }, true},
        {"time 60-1", 9, -1, [](S& s) { s.play_time = 60; },
         [](const S& s) { return s.play_time == 1001; }, true},
        {"time 100 odd", 9, -1, [](S& s) { s.play_time = 100; },
         [](const S& s) { return s.play_time == 150; }, true},
        {"assign", 10, 1, [](S&) {}, [](const S& s) { return s.assign_keyboards; }, true},
        {"diseases", 11, -1, [](S&) {}, [](const S& s) { return !s.diseases_destroyable; }, true},
        {"revert", 12, 1, [](S&) {}, [](const S& s) { return s.lost_net_revert_ai; }, true},
        {"music", 13, -1, [](S&) {}, [](const S& s) { return s.disable_game_music; }, true},
        {"modem", 14, 1, [](S&) {}, [](const S& s) { return s.modem_baud == 19200; }, false},
        {"protocol", 16, -1, [](S&) {}, [](const S& s) { return s == S{}; }, false},
        {"memory", 17, 1, [](S&) {}, [](const S& s) { return s.small_memory; }, true},
    };
    // A fresh GameSettings for every case, so one case's before-step cannot leak into the next.
    for (const Case& c : cases) {
        GameSettings settings;
        c.before(settings);
        OptionsScreen screen = screen_on(settings, c.row);
        screen.change(c.step);
        EXPECT_TRUE(c.after(screen.working)) << c.name;
        EXPECT_EQ(screen.changed, c.changed) << c.name;
        EXPECT_FALSE(screen.want_node_name || screen.want_scheme_file ||
                     screen.want_key_definitions)
            << c.name;
    }
    // Rows 2, 8 and 15 open a dialog in either direction instead of changing a value, so changed
    // stays false after all three.
    for (int step : {1, -1}) {
        OptionsScreen screen = screen_on(GameSettings{}, 2);
        screen.change(step);
        EXPECT_TRUE(screen.want_node_name);
        screen.row = 8;
        screen.change(step);
        EXPECT_TRUE(screen.want_scheme_file);
        screen.row = 15;
        screen.change(step);
        EXPECT_TRUE(screen.want_key_definitions);
        EXPECT_FALSE(screen.changed);
    }
}

// Up from row 0 wraps to 17 and Down wraps back to 0; eight more Downs reach the scheme row. All
// six key steps make one call each: 1 + 1 + 8 + 1 + 1 + 1 = 13.
TEST(OptionsRows, KeysMoveWrapAndClearRequests) {
    RecordingSink sink;
    OptionsScreen screen = screen_on(GameSettings{}, 0);
    screen.key(SDLK_UP, sink);
    EXPECT_EQ(screen.row, 17);
    screen.key(SDLK_DOWN, sink);
    EXPECT_EQ(screen.row, 0);
    for (int i = 0; i < 8; ++i) screen.key(SDLK_DOWN, sink);
    screen.key(SDLK_KP_ENTER, sink);
    EXPECT_TRUE(screen.want_scheme_file);
    screen.key(SDLK_X, sink);  // clicks and clears the request
    EXPECT_FALSE(screen.want_scheme_file);
    EXPECT_FALSE(screen.exit);
    screen.key(SDLK_ESCAPE, sink);
    EXPECT_TRUE(screen.exit);
    EXPECT_EQ(sink.calls.size(), 13u);
}

// With no store, each row falls back to its built-in text. Out-of-range values are clamped when
// init runs: conveyor 7 shows High, and enclosement -2 shows None.
TEST(OptionsRows, TextsWithoutAStore) {
    GameSettings settings;
    settings.small_memory = true;
    settings.conveyor_speed = 7;  // clamped on entry
    settings.enclosement_depth = -2;
    settings.play_time = 1001;
    settings.node_name = "Deck";
    settings.scheme_file = "CROSS.SCH";
    const auto rows = screen_on(settings, 0).row_texts();
    EXPECT_EQ(rows[0], "Team Play:  No ");
    EXPECT_EQ(rows[2], "Node Name: 'Deck'");
    EXPECT_EQ(rows[3], "Conveyor Speed: High");
    EXPECT_EQ(rows[7], "Enclosement Depth: None");
    EXPECT_EQ(rows[8], "Scheme File: CROSS.SCH");
    EXPECT_EQ(rows[9], "Play Time: Infinite");
    EXPECT_EQ(rows[14], "Modem:  P:2  I:3  B:19200  #:555-1212");
    EXPECT_EQ(rows[15], "Define keyboard layouts");
    EXPECT_EQ(rows[17], "Use Enhanced Memory Model:  No ");
    settings.play_time = 65;
    // 65 seconds shows as minutes and seconds, 1:05, while 1001 shows as Infinite.
    EXPECT_EQ(screen_on(settings, 0).row_texts()[9], "Play Time: 1:05");
}

// Values replace %u, %d, %i and %s in order, and "%%" is left as it stands. Once the values run
// out, the remaining conversions stay as they are. After the unknown %x nothing more is filled, so
// the second value "2" goes unused, and a lone % at the end is kept.
TEST(OptionsRows, FillConversions) {
    struct Case {
        const char* templ;
        std::vector<std::string> values;
        const char* expected;
    };
    for (const Case& c :
         {Case{"P:%u I:%d #:%s", {"2", "3", "x"}, "P:2 I:3 #:x"},
          Case{"100%% %i", {"7"}, "100%% 7"}, Case{"%u and %x %s", {"1", "2"}, "1 and %x %s"},
          Case{"%s %s %s", {"a"}, "a %s %s"}, Case{"end %", {"a"}, "end %"}}) {
        EXPECT_EQ(fill_conversions(c.templ, c.values), c.expected) << c.templ;
    }
}

// A 40-character name is cut to 30 for editing, and a full text takes no more characters. Escape
// gives back the untouched 40-character name; Return gives the cut 30.
TEST(NodeName, EditingRules) {
    OptionsContext context;
    const std::string forty(40, 'n');
    {
        NodeNameEntry entry(&context, "GLUE0", forty);
        EXPECT_EQ(entry.text, std::string(30, 'n'));
        entry.handle(text_event("more"));  // full: nothing added
        EXPECT_EQ(entry.text.size(), 30u);
        entry.handle(key_down(SDLK_ESCAPE));
        EXPECT_FALSE(entry.running);
        EXPECT_EQ(entry.result, forty);
    }
    {
        NodeNameEntry entry(&context, "GLUE0", forty);
        entry.handle(key_down(SDLK_RETURN));
        EXPECT_EQ(entry.result, std::string(30, 'n'));
    }
    {
        NodeNameEntry entry(&context, "GLUE0", "ab");
        // Three Backspaces on the two-character "ab" stop at empty.
        for (int i = 0; i < 3; ++i) entry.handle(key_down(SDLK_BACKSPACE));  // past empty
        EXPECT_EQ(entry.text, "");
        entry.handle(key_down(SDLK_KP_ENTER));  // an empty text keeps the name
        EXPECT_EQ(entry.result, "ab");
    }
    {
        NodeNameEntry entry(&context, "GLUE0", "");
        // The two non-ASCII bytes and the tab are dropped, leaving "Kse!". A close then ends the
        // entry and keeps the original name, empty here.
        entry.handle(text_event("K\xC3\xA4se\t!"));
        EXPECT_EQ(entry.text, "Kse!");
        entry.handle(test::quit_event());
        EXPECT_FALSE(entry.running);
        EXPECT_EQ(entry.result, "");
    }
}

class Options : public testing::ScreenTest {
protected:
    // Every field points into the app, so the checks after a run read the app's state directly.
    OptionsContext options_context() {
        return {context(),         &app->settings,    &app->settings_dirty,
                &app->scheme,      &app->app_seed[0], &app->options.install_path,
                &app->last_winner, &app->team_play,   &app->conveyor_option};
    }
    ScreenOutcome run_options(const testing::FrameEvents& events) {
        OptionsContext c = options_context();
        return run(events, [&c] { return run_options_screen(c); });
    }
};

// Return turns team play on and Left turns it off again: the settings end up equal, but the visit
// still counts as a change, so they are marked dirty. Three keys make three "play 20" calls. The
// app's team play flag and conveyor option are refreshed from the written settings, with 1 as the
// default conveyor speed.
TEST_F(Options, EscapeWritesBackAndForgetsTheLastWinner) {
    app->settings = GameSettings{};
    app->settings_dirty = false;
    app->last_winner = 3;
    app->team_play = true;
    // Team play on and off again: the settings come back equal but are still written.
    EXPECT_EQ(
        run_options(
            {{2, key_down(SDLK_RETURN)}, {3, key_down(SDLK_LEFT)}, {4, key_down(SDLK_ESCAPE)}}),
        1);
    EXPECT_EQ(app->settings, GameSettings{});
    EXPECT_TRUE(app->settings_dirty);
    EXPECT_EQ(app->last_winner, -1);
    EXPECT_FALSE(app->team_play);
    EXPECT_EQ(app->conveyor_option, std::optional<std::int32_t>(1));
    EXPECT_EQ(count("play 20"), 3);

    app->settings_dirty = false;
    app->last_winner = 2;
    // Only a Down, so nothing is changed: settings_dirty stays false and the last winner, 2, is
    // kept.
    EXPECT_EQ(run_options({{2, key_down(SDLK_DOWN)}, {3, key_down(SDLK_ESCAPE)}}), 1);
    EXPECT_FALSE(app->settings_dirty);  // nothing changed: nothing written
    EXPECT_EQ(app->last_winner, 2);
}

// A close returns 12 and drops every change made on the screen, so the settings stay at their
// defaults and the last winner is kept.
TEST_F(Options, AWindowCloseChangesNothing) {
    app->settings = GameSettings{};
    app->settings_dirty = false;
    app->last_winner = 4;
    EXPECT_EQ(run_options({{2, key_down(SDLK_RETURN)},  // team play
                           {3, key_down(SDLK_UP)},
                           {4, key_down(SDLK_RIGHT)},  // small memory
                           {5, key_down(SDLK_DOWN)},
                           {6, key_down(SDLK_DOWN)},
                           {7, key_down(SDLK_DOWN)},
                           {8, key_down(SDLK_DOWN)},
                           {9, key_down(SDLK_RIGHT)},  // conveyor
                           {10, test::quit_event()}}),
              12);
    EXPECT_EQ(app->settings, GameSettings{});
    EXPECT_FALSE(app->settings_dirty);
    EXPECT_EQ(app->last_winner, 4);
    // A close inside a dialog the screen opened ends the screen too, with nothing written
    // back: the help browser, the node name entry (row 2), the scheme file choice (row 8)
    // and the key definitions (row 15), each after a change on the screen (team play).
    for (const int row : {-1, 2, 8, 15}) {
        testing::FrameEvents events = {{2, key_down(SDLK_RETURN)}};
        std::uint64_t at = 3;
        // Row -1 adds no Downs, and F1 opens the help instead. For other rows, the Downs after the
        // team-play Return move the cursor onto the dialog row.
        for (int i = 0; i < row; ++i) events.emplace_back(at++, key_down(SDLK_DOWN));
        events.emplace_back(at++, row < 0 ? key_down(SDLK_F1) : key_down(SDLK_RETURN));
        events.emplace_back(at + 3, test::quit_event());
        events.emplace_back(at + 6, key_down(SDLK_ESCAPE));  // only if the close was lost
        EXPECT_EQ(run_options(events), 12) << "row " << row;
        EXPECT_EQ(app->settings, GameSettings{}) << "row " << row;
        EXPECT_FALSE(app->settings_dirty) << "row " << row;
    }
}

TEST_F(Options, NodeNameDialogReplacesTheWorkingName) {
    app->settings = GameSettings{};
    app->settings.node_name = "Old";
    app->settings_dirty = false;
    // Two Downs reach the node name row and Return opens the entry on "Old". Backspace leaves
    // "Ol", the typed text makes "Old Deck", and Return accepts it.
    EXPECT_EQ(run_options({{2, key_down(SDLK_DOWN)},
                           {3, key_down(SDLK_DOWN)},
                           {4, key_down(SDLK_RETURN)},  // opens the entry
                           {6, key_down(SDLK_BACKSPACE)},
                           {7, text_event("d Deck")},
                           {8, key_down(SDLK_RETURN)},
                           {10, key_down(SDLK_ESCAPE)}}),
              1);
    EXPECT_EQ(app->settings.node_name, "Old Deck");
    EXPECT_TRUE(app->settings_dirty);
    EXPECT_EQ(count("play 10"), 1);
    // Text input must be stopped once the entry closes.
    EXPECT_FALSE(SDL_TextInputActive(app->window.get()));

    // A close inside the entry drops the typed text and ends the screen and the program.
    app->settings_dirty = false;
    EXPECT_EQ(run_options({{2, key_down(SDLK_DOWN)},
                           {3, key_down(SDLK_DOWN)},
                           {4, key_down(SDLK_RETURN)},
                           {6, text_event("zzz")},
                           {7, test::quit_event()},
                           {9, key_down(SDLK_ESCAPE)}}),
              12);
    // The typed "zzz" is dropped with the close, so the name from the first visit stays and
    // nothing is marked dirty.
    EXPECT_EQ(app->settings.node_name, "Old Deck");
    EXPECT_FALSE(app->settings_dirty);
}

TEST_F(Options, Golden) {
    GameSettings settings;
    settings.team_play = true;
    settings.conveyor_speed = 2;
    settings.enclosement_depth = 3;
    settings.play_time = 1001;
    settings.node_name = "Deck";
    settings.scheme_file = "CROSS.SCH";
    OptionsScreen screen;
    screen.store = &app->assets;
    screen.font = &app->font;
    screen.init(settings, "GLUE3");
    // The cursor on row 7 and a fixed time of 5 keep the highlight in the picture the same on
    // every run.
    screen.row = 7;
    screen.now = 5;
    // Cleared to black first, so the comparison covers only what draw puts on the screen.
    SDL_SetRenderDrawColor(app->renderer.get(), 0, 0, 0, 255);
    SDL_RenderClear(app->renderer.get());
    screen.draw(app->renderer.get());
    EXPECT_TRUE(
        test::matches_golden(app->renderer.get(), "tests/app_screens/golden/options.png", 2));
}

TEST_F(Options, ReachedFromTheMainMenuAndBackWithEscape) {
    // With item 3 selected, the Return on frame 3 leaves the main menu for the options screen.
    app->menu_item = 3;  // OPTIONS
    app->settings = GameSettings{};
    app->settings_dirty = false;
    const ScreenResult menu =
        run({{3, key_down(SDLK_RETURN)}}, [this] { return app->run_screen(ScreenId::MainMenu); });
    ASSERT_EQ(next_screen(ScreenId::MainMenu, menu), ScreenId::Options);
    // Down and Return flip random start on row 1, and Escape goes back to the main menu with the
    // change kept.
    const ScreenResult options =
        run({{2, key_down(SDLK_DOWN)}, {3, key_down(SDLK_RETURN)}, {4, key_down(SDLK_ESCAPE)}},
            [this] { return app->run_screen(ScreenId::Options); });
    EXPECT_EQ(next_screen(ScreenId::Options, options), ScreenId::MainMenu);
    EXPECT_EQ(app->settings.random_start, !GameSettings{}.random_start);
    EXPECT_TRUE(app->settings_dirty);
}

// The scheme choice on a copy of the installation, one file of which is broken.
class SchemeChoice : public testing::ScreenTest {
protected:
    void SetUp() override {
        // The base SetUp runs first so the app exists before its fields are wired below.
        ScreenTest::SetUp();
        std::ofstream(copy / "DATA" / "SCHEMES" / "broken.sch") << "not a scheme\n";
        // The scheme file is renamed in lowercase, so the later test can show that the stored name
        // comes out in capitals.
        test::respell(copy / "DATA" / "SCHEMES" / "CROSS.SCH",
                      copy / "DATA" / "SCHEMES" / "cross.sch");
        // The context points at this folder instead of the app's install path, so scheme lookups
        // see the copy with the broken and renamed files.
        folder = copy.path();
        options = {context(),         &app->settings,    &app->settings_dirty,
                   &app->scheme,      &app->app_seed[0], &folder,
                   &app->last_winner, &app->team_play,   &app->conveyor_option};
        screen.init(GameSettings{}, "GLUE0");
    }
    test::InstallCopy copy{false};
    std::filesystem::path folder;
    OptionsContext options;
    OptionsScreen screen;
};

TEST_F(SchemeChoice, AChosenFileIsNamedInCapitalsAndLoadedAtOnce) {
    Scheme expected;
    // find_scheme still finds the scheme by "CROSS" even though the file is now spelled in
    // lowercase.
    ASSERT_TRUE(find_scheme(expected, folder, "CROSS"));
    app->scheme = Scheme{};
    apply_scheme_choice(options, screen, copy / "DATA" / "SCHEMES" / "cross.sch");
    EXPECT_EQ(screen.working.scheme_file, "CROSS.SCH");
    EXPECT_TRUE(screen.changed);
    EXPECT_EQ(app->scheme, expected);
}

// The broken file's name is still stored in capitals, but the loaded scheme is kept, and exactly
// one log line names the file.
TEST_F(SchemeChoice, ABrokenFileIsLoggedAndKeepsTheScheme) {
    const Scheme before = app->scheme;
    test::LogCapture log;
    apply_scheme_choice(options, screen, copy / "DATA" / "SCHEMES" / "broken.sch");
    EXPECT_EQ(screen.working.scheme_file, "BROKEN.SCH");
    EXPECT_EQ(app->scheme, before);
    EXPECT_EQ(log.count("BROKEN.SCH"), 1);
    EXPECT_EQ(log.lines().size(), 1u);
}

// A file named to smuggle a line into "options.ini" is not offered, a choice of it is
// refused, and the settings writer keeps such a name on one line all the same.
TEST_F(SchemeChoice, ANameWithALineBreakIsNeitherListedNorStored) {
    const std::filesystem::path schemes = copy / "DATA" / "SCHEMES";
    // One name holds a line feed and the other a carriage return, each followed by a settings key.
    for (const char* name : {"X.SCH\nNUM_TO_WIN_MATCH=99.SCH", "Y.SCH\rNUM_TO_WIN_MATCH=99.SCH"}) {
        SCOPED_TRACE(name);
        const std::filesystem::path crafted = schemes / name;
        if (test::kNamesMayHoldLineBreaks) {  // Windows takes no such name
            std::filesystem::copy_file(schemes / "BASIC.SCH", crafted);
            SchemeFilePicker picker(&app->assets, &app->font);
            picker.enter(schemes, "GLUE0");
            EXPECT_FALSE(picker.list.entries.empty());
            for (const std::filesystem::path& entry : picker.list.entries) {
                EXPECT_NE(entry.filename(), crafted.filename());
            }
        }

        // Handed to the choice all the same, it is refused before the file is looked at.
        const std::string before = screen.working.scheme_file;
        apply_scheme_choice(options, screen, crafted);
        EXPECT_EQ(screen.working.scheme_file, before);
        EXPECT_FALSE(screen.changed);

        const std::filesystem::path ini = copy / "options.ini";
        // The file is rewritten with only a user line, so what is read back comes from
        // save_options alone.
        std::ofstream(ini) << "; the user's line\n";
        OptionsIni written;
        written.schemefilename = std::string(name);
        save_options(ini, written);
        // With no num_to_win_match read back, the key inside the name was not split onto a line of
        // its own.
        const OptionsIni back = read_options_ini(ini).value();
        EXPECT_FALSE(back.num_to_win_match.has_value());
        // Only a line feed ends a line for the reader: a carriage return inside the value
        // is kept and reads back as it was.
        std::string one_line = name;
        // The expected value is the name with its line feed removed, which is what the reader
        // gives back.
        std::erase(one_line, '\n');
        EXPECT_EQ(back.schemefilename, one_line);
        // The crafted file is removed, so the next name and later tests see the schemes folder as
        // it was.
        if (test::kNamesMayHoldLineBreaks) std::filesystem::remove(crafted);
    }
}

}  // namespace
}  // namespace zephon::game
