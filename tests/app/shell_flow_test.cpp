// Whole runs of the program's screens in process, on copies of the sample installation,
// driven only by events pushed per screen on the virtual clock.
#include <SDL3/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>

#include "app/app_clock.h"
#include "app/game_app.h"
#include "sim/world.h"
#include "tests/app_support/app_fixture.h"
#include "tests/app_support/screen_script.h"
#include "tests/foundation/environment.h"
#include "tests/foundation/file_system.h"
#include "tests/presentation_support/log_capture.h"

namespace zephon::game {
namespace {

using Path = std::vector<std::string>;
using test::key_down;

// Sets an environment variable for the life of the object.
class EnvVar {
public:
    EnvVar(const char* name, const char* value) : name_(name) {
        if (value == nullptr) {
            unsetenv(name);
        } else {
            setenv(name, value, 1);
        }
    }
    ~EnvVar() { unsetenv(name_); }

private:
    const char* name_;
};

// One run of GameApp::run on its own copy of the installation.
struct ShellRun {
    // A copy of the generated installation: the runs damage it by removing or cutting files.
    ShellRun() : install(false) {}

    // The value table's entry `id` replaced by `value`.
    void set_value(int id, const std::string& value) {
        const auto path = install / "DATA/RES/VALUELST.RES";
        std::ifstream in(path);
        std::stringstream out;
        std::string line;
        const std::string prefix = std::to_string(id) + ",";
        while (std::getline(in, line)) {
            if (line.rfind(prefix, 0) != 0) out << line << "\n";
        }
        out << id << ", " << value << "\n";
        in.close();
        std::ofstream(path) << out.str();
    }

    int run() {
        app = test::make_app(install.path());
        app->seat_kind = seats;
        return run_app();
    }

    // Presents scale the logical screen up in software, which costs more than a whole frame
    // of these runs; from the first screen on, the window has the logical size (the 1280 x
    // 960 mapping has its own test and the real run under Xvfb).
    int run_app() {
        bool resized = false;
        auto observer = script.observe;
        script.observe = [this, observer, resized](const std::string& where) mutable {
            if (!resized && app->window) {
                SDL_SetWindowSize(app->window.get(), 640, 480);
                resized = true;
            }
            if (observer) observer(where);
        };
        const int code = app->run();
        script.observe = observer;
        return code;
    }

    test::InstallCopy install;
    test::VirtualClock clock;
    test::ScreenScript script;
    SeatInts seats{1, 1, 1, 1, 0, 0, 0, 0, 0, 0};
    std::unique_ptr<GameApp> app;
};

// Player setup and the level select take a start key only after their first second: 2 ms
// frames.
constexpr int kPastSetupLock = 510;

const Path kTitleEscapes = {"screen Title", "slide VTLOGO", "slide RZLOGO", "slide TITLE",
                            "screen MainMenu"};

// Four computer seats play rounds until one seat has `needed` wins; the results close by
// themselves; the victory page leads to the menu, where Esc and Y say farewell. Without
// `escape_title` the title pages time out.
void play_local_match(ShellRun& run, Path& expected, std::int32_t& match_winner, int needed = 2,
                      bool escape_title = true) {
    if (escape_title) {
        run.script.on("slide VTLOGO", {key_down(SDLK_ESCAPE)}, 1);
        run.script.on("slide TITLE", {key_down(SDLK_ESCAPE)}, 1);
    }
    run.script.on("screen MainMenu", {key_down(SDLK_RETURN)}, 1);
    run.script.on("player setup", {key_down(SDLK_RETURN)}, 0, kPastSetupLock);
    run.script.on("screen LevelSelect", {key_down(SDLK_RETURN)}, 0, kPastSetupLock);
    run.script.on("screen MainMenu", {key_down(SDLK_ESCAPE), key_down(SDLK_Y)}, 2);
    run.script.bound("screen Match", 12);

    expected = kTitleEscapes;
    if (!escape_title) {
        expected.pop_back();
        expected.insert(expected.end(), {"screen Blank1", "screen Blank2", "screen MainMenu"});
    }
    SeatInts wins{};
    match_winner = -1;
    std::uint64_t farewell_ms = 0;
    run.script.observe = [&](const std::string& where) {
        GameApp& app = *run.app;
        // Fixed seeds: the same rounds on every run.
        if (where == "screen Title") app.app_seed = {1, 2, 3, 4};
        if (where == "screen Match" || where == "player setup" || where == "screen LevelSelect") {
            expected.push_back(where);
        } else if (where == "screen AfterMatch") {
            expected.push_back(where);
            const int w = app.simulation.world.winner();
            if (w < 0) {
                expected.push_back("slide DRAW");
                expected.push_back("screen Results");
                return;
            }
            wins[static_cast<std::size_t>(w)] += 1;
            expected.push_back("screen Results");
            if (wins[static_cast<std::size_t>(w)] >= needed) {
                match_winner = w;
                expected.push_back("slide VICTORY" + std::to_string(w));
                expected.push_back("screen MainMenu");
                expected.push_back("exit question");  // the farewell's Esc
            }
        } else if (where == "screen Results") {
            EXPECT_EQ(app.wins, wins);  // counted before the results show
        } else if (where == "screen MainMenu" && match_winner >= 0) {
            farewell_ms = app_ticks_ms();
        }
    };
    EXPECT_EQ(run.run(), 0);
    EXPECT_EQ(run.app->wins, wins);
    EXPECT_GE(app_ticks_ms() - farewell_ms, 4000u);
}

TEST(ShellFlow, LocalMatchFromTitleToFarewell) {
    EnvVar seconds("ZEPHON_GAME_SECONDS", "40");
    ShellRun run;
    Path expected;
    std::int32_t winner = -1;
    play_local_match(run, expected, winner);
    EXPECT_EQ(run.script.path(), expected);
    EXPECT_GE(winner, 0);
    // Gold is off in the sample: the last winner stays -1.
    EXPECT_EQ(run.app->last_winner, run.app->settings.goldfire ? winner : -1);
}

TEST(ShellFlow, TitlePagesTimeOutThroughTheBlankStates) {
    EnvVar boot("ZEPHON_BOOT_MATCH", "");
    ShellRun run;
    run.script.on("screen MainMenu", {test::quit_event()}, 1);
    const std::uint64_t start = app_ticks_ms();
    EXPECT_EQ(run.run(), 0);
    EXPECT_EQ(run.script.path(),
              (Path{"screen Title", "slide VTLOGO", "slide RZLOGO", "slide TITLE", "screen Blank1",
                    "screen Blank2", "screen MainMenu"}));
    EXPECT_GE(app_ticks_ms() - start, 21000u);  // three pages of 7 s
}

// With a keyboard seat the DRAW page and the results wait for a key; Escape on the results
// goes back to the menu. A one-second round ends in a draw.
TEST(ShellFlow, DefaultSeatsWaitForKeys) {
    for (const char* boot_match : {static_cast<const char*>(nullptr), "1"}) {
        SCOPED_TRACE(boot_match == nullptr ? "from the title" : "booted into a match");
        EnvVar seconds("ZEPHON_GAME_SECONDS", "1");
        EnvVar boot("ZEPHON_BOOT_MATCH", boot_match);
        ShellRun run;
        run.seats = {2, 1, 0, 0, 0, 0, 0, 0, 0, 0};
        run.script.on("slide VTLOGO", {key_down(SDLK_ESCAPE)}, 1);
        run.script.on("slide RZLOGO", {key_down(SDLK_ESCAPE)}, 1);
        run.script.on("slide TITLE", {key_down(SDLK_ESCAPE)}, 1);
        if (boot_match == nullptr) run.script.on("screen MainMenu", {key_down(SDLK_RETURN)}, 1);
        run.script.on("player setup", {key_down(SDLK_RETURN)}, 1, kPastSetupLock);
        run.script.on("screen LevelSelect", {key_down(SDLK_RETURN)}, 1, kPastSetupLock);
        // Later than either page's time-out would have closed it.
        run.script.on("slide DRAW", {key_down(SDLK_RETURN)}, 1, 700);
        run.script.on("screen Results", {key_down(SDLK_ESCAPE)}, 1, 3500);
        run.script.on("screen MainMenu", {test::quit_event()}, boot_match ? 1 : 2);
        run.script.bound("screen Match", 2);
        // A fixed stage and fixed seeds, so the short round is the same draw every time.
        run.script.observe = [&run](const std::string& where) {
            if (run.script.count(where) != 1 ||
                (where != "screen Title" && where != "screen Match"))
                return;
            run.app->level = 0;
            run.app->app_seed = {1, 2, 3, 4};
        };
        EXPECT_EQ(run.run(), 0);
        Path expected = boot_match ? Path{} : Path(kTitleEscapes);
        if (boot_match == nullptr)
            expected.insert(expected.end(), {"player setup", "screen LevelSelect"});
        for (const char* step : {"screen Match", "screen AfterMatch", "slide DRAW",
                                 "screen Results", "screen MainMenu"}) {
            expected.push_back(step);
        }
        EXPECT_EQ(run.script.path(), expected);
    }
}

// A close while the start-up is loading cannot stop the loading, but ends the program as
// soon as it is done: no title page is shown.
TEST(ShellFlow, ACloseWhileLoadingEndsTheProgramOnceLoaded) {
    ShellRun run;
    bool pushed = false;
    set_present_hook([&pushed](SDL_Renderer*) {
        if (pushed) return;
        SDL_Event quit = test::quit_event();
        SDL_PushEvent(&quit);
        pushed = true;
    });
    EXPECT_EQ(run.run(), 0);
    set_present_hook(nullptr);
    EXPECT_TRUE(pushed);
    EXPECT_TRUE(run.script.path().empty());
}

TEST(ShellFlow, AttractMatchRestoresTheSetup) {
    ShellRun run;
    run.seats = {2, 3, 0, 1, 0, 0, 0, 0, 0, 0};
    run.script.on("slide VTLOGO", {key_down(SDLK_ESCAPE)}, 1);
    run.script.on("slide RZLOGO", {key_down(SDLK_ESCAPE)}, 1);
    run.script.on("slide TITLE", {key_down(SDLK_ESCAPE)}, 1);
    run.script.on("screen MainMenu", {key_down(SDLK_A, SDL_KMOD_LALT)}, 1);
    run.script.on("attract match", {key_down(SDLK_X)}, 1, 300);
    run.script.on("screen MainMenu", {test::quit_event()}, 2);
    int computers = 0;
    SeatInts wins_at_start{1}, kills_at_start{1};
    run.script.observe = [&](const std::string& where) {
        GameApp& app = *run.app;
        if (where == "screen Title") {
            // The setup as player setup would leave it, once start-up loaded the settings,
            // and a score left from an earlier match. Fixed seeds: the same match every run.
            app.app_seed = {1, 2, 3, 4};
            app.seat_device = {0, 1, 0, 0, 0, 0, 0, 0, 0, 0};
            app.team_of = {0, 1, 1, 0, 0, 0, 0, 0, 0, 0};
            app.team_play = true;
            app.level = 3;
            app.wins = {1, 1};
            app.kills = {2, 0, 3};
        }
        if (where == "attract match") {
            for (const std::int32_t kind : app.seat_kind) {
                EXPECT_TRUE(kind == 0 || kind == 1);
                computers += kind == 1 ? 1 : 0;
            }
            EXPECT_FALSE(app.team_play);
            wins_at_start = app.wins;
            kills_at_start = app.kills;
        }
    };
    const int code = run.run();
    EXPECT_EQ(code, 0);
    EXPECT_GE(computers, 3);
    EXPECT_LE(computers, 10);
    EXPECT_EQ(run.app->seat_kind, run.seats);
    EXPECT_EQ(run.app->seat_device, (SeatInts{0, 1}));
    EXPECT_EQ(run.app->team_of, (SeatInts{0, 1, 1}));
    EXPECT_TRUE(run.app->team_play);
    EXPECT_EQ(run.app->level, 3);
    EXPECT_EQ(wins_at_start, SeatInts{});
    EXPECT_EQ(kills_at_start, SeatInts{});
    EXPECT_FALSE(run.app->attract_mode);
    EXPECT_EQ(run.script.path(),
              (Path{"screen Title", "slide VTLOGO", "slide RZLOGO", "slide TITLE",
                    "screen MainMenu", "attract match", "screen MainMenu"}));
}

// Value 92 is the idle time: at 6 the attract match starts after 6 s without input; at 5
// it never starts, nor while the exit question is open.
TEST(ShellFlow, IdleAttract) {
    struct Case {
        const char* value;
        bool question;
        bool starts;
    };
    for (const Case& c :
         {Case{"6", false, true}, Case{"5", false, false}, Case{"6", true, false}}) {
        SCOPED_TRACE(std::string(c.value) + (c.question ? " with the question open" : ""));
        EnvVar boot("ZEPHON_BOOT_MATCH", nullptr);
        ShellRun run;
        run.set_value(92, c.value);
        for (const char* slide : {"slide VTLOGO", "slide RZLOGO", "slide TITLE"})
            run.script.on(slide, {key_down(SDLK_ESCAPE)}, 1);
        if (c.question) run.script.on("screen MainMenu", {key_down(SDLK_ESCAPE)}, 1);
        run.script.on("screen MainMenu", {test::quit_event()}, 1, 1200);  // 20 s
        run.script.on("attract match", {key_down(SDLK_X)}, 1, 10);
        run.script.on("screen MainMenu", {test::quit_event()}, 2);
        std::uint64_t menu_ms = 0, attract_ms = 0;
        run.script.observe = [&](const std::string& where) {
            if (where == "screen MainMenu" && menu_ms == 0) menu_ms = app_ticks_ms();
            if (where == "attract match") attract_ms = app_ticks_ms();
        };
        EXPECT_EQ(run.run(), 0);
        EXPECT_EQ(run.script.count("attract match"), c.starts ? 1 : 0);
        if (c.starts) {
            EXPECT_GE(attract_ms - menu_ms, 6000u);
            EXPECT_LT(attract_ms - menu_ms, 6100u);
        }
    }
}

// Damaged installations: the flow still completes (a match of one win), with black pages,
// fallback texts, no text at all or classic artwork only.
void play_damaged(const std::function<void(const test::InstallCopy&)>& damage, bool escape_title,
                  const std::function<void(GameApp&)>& check) {
    EnvVar seconds("ZEPHON_GAME_SECONDS", "30");
    ShellRun run;
    damage(run.install);
    std::ofstream(run.install / "options.ini") << "num_to_win_match=1\n";
    Path expected;
    std::int32_t winner = -1;
    play_local_match(run, expected, winner, 1, escape_title);
    EXPECT_EQ(run.script.path(), expected);
    EXPECT_GE(winner, 0);
    check(*run.app);
}

TEST(ShellFlow, PicturesLeftOut) {
    std::vector<std::string> pictures = {"DATA/RES/MAINMENU.PCX", "DATA/RES/TITLE.PCX",
                                         "DATA/RES/RESULTS.PCX"};
    for (int seat = 0; seat < 10; ++seat)
        pictures.push_back("DATA/RES/VICTORY" + std::to_string(seat) + ".PCX");
    // The title pages time out as black pages.
    const auto remove = [&](const test::InstallCopy& install) {
        for (const std::string& file : pictures) install.remove(file);
    };
    play_damaged(remove, false, [](GameApp& app) {
        EXPECT_EQ(app.assets.picture("TITLE").texture, nullptr);
        EXPECT_EQ(app.assets.picture("MAINMENU").texture, nullptr);
    });
}

TEST(ShellFlow, MessagesLeftOut) {
    play_damaged([](const test::InstallCopy& install) { install.remove("MESSAGES.TXT"); }, true,
                 [](GameApp& app) { EXPECT_EQ(app.assets.text(30, "fallback"), "fallback"); });
}

TEST(ShellFlow, FontTruncated) {
    play_damaged([](const test::InstallCopy& install) { install.truncate("FONT6.FON"); }, true,
                 [](GameApp& app) { EXPECT_TRUE(app.font.glyphs.empty()); });
}

// An HD folder that cannot be looked at (a link loop) costs the HD artwork only: the menus,
// the stage and the match run on the classic artwork.
TEST(ShellFlow, UnreadableHdFolder) {
    if (!test::kTestsCanMakeLinks) GTEST_SKIP() << "no link loop can be made here";
    test::LogCapture log;
    const auto loop = [](const test::InstallCopy& install) {
        std::filesystem::create_directory_symlink(install / "DATA_HD", install / "DATA_HD");
    };
    play_damaged(loop, true, [](GameApp& app) {
        EXPECT_TRUE(app.assets.hd_unreadable);
        EXPECT_NE(app.assets.field_texture, nullptr);
    });
    EXPECT_EQ(log.count("HD artwork disabled"), 1);
    EXPECT_EQ(log.count("load failed"), 0);
    EXPECT_EQ(log.count("skipped"), 0);
}

}  // namespace
}  // namespace zephon::game
