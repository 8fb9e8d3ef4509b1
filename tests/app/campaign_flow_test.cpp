// Campaigns played through the program's screens in process: the main menu, player setup with
// its five C presses, the picker, the start notices, the rounds the state machine plays from
// the round list and the notices after them. Each run has its own copy of the sample
// installation and is driven only by events pushed per screen on the virtual clock, with
// fixed seeds; a bound on the rounds ends a run that would loop.
#include <SDL3/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>

#include "app/app_clock.h"
#include "app/game_app.h"
#include "app/match_runner.h"
#include "app/screens/campaign_file_picker.h"
#include "data/texts/scheme_search.h"
#include "tests/app_support/app_fixture.h"
#include "tests/app_support/screen_script.h"
#include "tests/foundation/environment.h"

namespace zephon::game {
namespace {

using Path = std::vector<std::string>;
using test::key_down;

// Sets an environment variable for the life of the object.
class EnvVar {
public:
    EnvVar(const char* name, const char* value) : name_(name) { setenv(name, value, 1); }
    ~EnvVar() { unsetenv(name_); }
    EnvVar(const EnvVar&) = delete;
    EnvVar& operator=(const EnvVar&) = delete;

private:
    const char* name_;
};

// Player setup takes a start key only after its first second: 2 ms frames.
constexpr int kPastSetupLock = 510;

const Path kToThePicker = {"screen Title",    "slide VTLOGO", "slide RZLOGO",   "slide TITLE",
                           "screen MainMenu", "player setup", "campaign picker"};

// One run of the program on its own copy of the installation.
struct CampaignRun {
    CampaignRun() : install(false) {}

    // The way into a campaign: the title pages skipped, "start game", five C presses in
    // player setup, `pick` in the picker, the start notices closed, setup's start key once
    // its first second is over; every later notice closed by a key, and a window close in
    // the main menu when the campaign is over.
    void script_start(std::vector<SDL_Event> pick) {
        for (const char* slide : {"slide VTLOGO", "slide RZLOGO", "slide TITLE"})
            script.on(slide, {key_down(SDLK_ESCAPE)}, 1);
        script.on("screen MainMenu", {key_down(SDLK_RETURN)}, 1);
        const SDL_Event c = key_down(SDLK_C);
        script.on("player setup", {c, c, c, c, c}, 1);
        script.on("campaign picker", std::move(pick), 1);
        script.on("player setup", {key_down(SDLK_RETURN)}, 1, kPastSetupLock);
        for (const char* notice :
             {"campaign activated", "campaign prepare", "campaign failed", "campaign complete"})
            script.on(notice, {key_down(SDLK_RETURN)});
        script.on("screen MainMenu", {test::quit_event()}, 2);
        script.bound("screen Match", 12);
    }

    // Runs the program. Every round is checked against its entry when it starts, and the
    // path the notices must take is worked out from the way it ended.
    int run() {
        expected = kToThePicker;
        expected.insert(expected.end(), {"campaign activated", "campaign prepare"});
        script.observe = [this](const std::string& where) {
            GameApp& a = *app;
            if (where == "screen Title") {
                // Fixed seeds and the seats as the player left them last time.
                a.app_seed = {1, 2, 3, 4};
                a.seat_kind = seats;
                a.seat_device.fill(0);
                a.team_play = false;
                SDL_SetWindowSize(a.window.get(), 640, 480);  // presents cost less
            } else if (where == "campaign picker" && pick_by_mouse) {
                press_first_row(a);
            } else if (where == "screen Match") {
                expected.push_back(where);
                check_round(a);
            } else if (where == "screen AfterMatch") {
                expected.push_back(where);
                after_round(a);
            } else if (where == "screen MainMenu" && script.count(where) == 2) {
                EXPECT_FALSE(a.round_list_active);
                EXPECT_TRUE(a.round_list.empty());
                EXPECT_EQ(a.round_index, 0);
            }
            if (on_report) on_report(where);
        };
        app = test::make_app(install.path());
        return app->run();
    }

    // A press and release on GAUNTLET.CAM's row, in window coordinates.
    static void press_first_row(GameApp& a) {
        CampaignFilePicker probe(&a.assets, &a.font);
        probe.enter(a.assets.game_dir, "GLUE0");
        ASSERT_EQ(narrow_name(probe.list.entries.at(0)), "GAUNTLET.CAM");
        const ListBoxLayout box = probe.list.layout();
        SDL_Event press{};
        press.type = SDL_EVENT_MOUSE_BUTTON_DOWN;
        press.button.button = SDL_BUTTON_LEFT;
        press.button.down = true;
        SDL_RenderCoordinatesToWindow(a.renderer.get(), float(box.x + box.rows_x + 2),
                                      float(box.y + box.rows_y + 1), &press.button.x,
                                      &press.button.y);
        SDL_Event release = press;
        release.type = SDL_EVENT_MOUSE_BUTTON_UP;
        release.button.down = false;
        SDL_PushEvent(&press);
        SDL_PushEvent(&release);
    }

    void check_round(GameApp& a) {
        ASSERT_TRUE(a.round_list_active);
        ASSERT_LT(a.round_index, static_cast<std::int32_t>(a.round_list.size()));
        const CampaignEntry& entry = a.round_list[static_cast<std::size_t>(a.round_index)];
        SCOPED_TRACE(entry.name);
        played.push_back(a.round_index);
        Scheme scheme;
        ASSERT_TRUE(find_scheme(scheme, install.path(), entry.scheme));
        EXPECT_EQ(a.scheme, scheme);
        int computers = 0;
        for (std::size_t seat = 0; seat < seats.size(); ++seat) {
            if (seats[seat] != 0) {
                EXPECT_EQ(a.seat_kind[seat], seats[seat]) << seat;
            }
            computers += a.seat_kind[seat] == 1 && seats[seat] == 0 ? 1 : 0;
        }
        EXPECT_EQ(computers, entry.computer_players);
        const MatchRunner probe{a.screen_context(), a.match_runner_state()};
        const sim::MatchConfig config = probe.build_round_config(7);
        EXPECT_EQ(config.rover1_count, entry.rover1_count);
        EXPECT_EQ(config.rover1_param, entry.rover1_param);
        EXPECT_EQ(config.rover2_count, entry.rover2_count);
        EXPECT_EQ(config.rover2_param, entry.rover2_param);
    }

    void after_round(const GameApp& a) {
        const RoundListOutcome outcome = a.round_list_outcome;
        outcomes.push_back(outcome.result);
        if (outcome.result == 0) {  // left by a key: no notice
            expected.push_back("screen MainMenu");
            return;
        }
        if (outcome.result == 2) expected.push_back("campaign failed");
        const std::size_t next =
            static_cast<std::size_t>(a.round_index) + (outcome.retry != 0 ? 0u : 1u);
        if (next < a.round_list.size() && loads(a.round_list[next])) {
            expected.push_back("campaign prepare");
        } else {
            expected.insert(expected.end(), {"campaign complete", "screen MainMenu"});
        }
    }

    bool loads(const CampaignEntry& entry) {
        Scheme scheme;
        try {
            return find_scheme(scheme, install.path(), entry.scheme);
        } catch (const std::exception&) {
            return false;
        }
    }

    // Leaves `text` as the installation's only campaign file.
    void only_campaign(const std::string& text) {
        install.remove("GAUNTLET.CAM");
        install.remove("TRAINING.CAM");
        std::ofstream(install / "FIXTURE.CAM") << text;
    }

    test::InstallCopy install;
    test::VirtualClock clock;
    test::ScreenScript script;
    // The keyboard player and the player's own computer opponent.
    SeatInts seats{2, 1, 0, 0, 0, 0, 0, 0, 0, 0};
    bool pick_by_mouse = false;
    std::function<void(const std::string&)> on_report;  // after the run's own checks
    std::unique_ptr<GameApp> app;
    Path expected;
    std::vector<std::int32_t> played;
    std::vector<int> outcomes;
};

TEST(CampaignFlow, TheGauntletByKeysFromTheMenuBackToIt) {
    EnvVar seconds("ZEPHON_GAME_SECONDS", "4");
    CampaignRun run;
    run.script_start({key_down(SDLK_RETURN)});  // the first file, GAUNTLET.CAM
    EXPECT_EQ(run.run(), 0);
    EXPECT_EQ(run.script.path(), run.expected);
    // Every entry in order; a retry plays the same one again.
    const std::vector<std::int32_t>& played = run.played;
    ASSERT_FALSE(played.empty());
    EXPECT_EQ(played.front(), 0);
    EXPECT_EQ(played.back(), 2);
    for (std::size_t i = 1; i < played.size(); ++i) {
        const std::int32_t step = played[i] - played[i - 1];
        EXPECT_TRUE(step == 0 || step == 1) << i;
    }
    EXPECT_EQ(std::count(run.outcomes.begin(), run.outcomes.end(), 0), 0);
}

// The picker by a press on the file's row in window coordinates; Esc in the first round ends
// the list with no notice.
TEST(CampaignFlow, APressOnTheRowThenEscInTheRoundEndsTheListQuietly) {
    EnvVar seconds("ZEPHON_GAME_SECONDS", "60");
    CampaignRun run;
    run.pick_by_mouse = true;
    run.script_start({});
    run.script.on("screen Match", {key_down(SDLK_ESCAPE)}, 1, 30);
    EXPECT_EQ(run.run(), 0);
    EXPECT_EQ(run.script.path(), run.expected);
    EXPECT_EQ(run.outcomes, std::vector<int>{0});
    EXPECT_EQ(run.played, std::vector<std::int32_t>{0});
}

// A gamepad as SDL's virtual joystick, attached once the program's SDL is up.
class VirtualPad {
public:
    VirtualPad() {
        SDL_VirtualJoystickDesc desc;
        SDL_INIT_INTERFACE(&desc);
        desc.type = SDL_JOYSTICK_TYPE_GAMEPAD;
        desc.naxes = SDL_GAMEPAD_AXIS_COUNT;
        desc.nbuttons = SDL_GAMEPAD_BUTTON_COUNT;
        id_ = SDL_AttachVirtualJoystick(&desc);
        joystick_ = id_ != 0 ? SDL_OpenJoystick(id_) : nullptr;
    }
    ~VirtualPad() {
        if (joystick_ != nullptr) SDL_CloseJoystick(joystick_);
        if (id_ != 0) SDL_DetachVirtualJoystick(id_);
    }
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;
    bool attached() const { return joystick_ != nullptr; }
    void hold_bomb(bool down) {
        SDL_SetJoystickVirtualButton(joystick_, SDL_GAMEPAD_BUTTON_SOUTH, down);
    }

private:
    SDL_JoystickID id_ = 0;
    SDL_Joystick* joystick_ = nullptr;
};

// The player on a gamepad drops a bomb as the round starts and stays on it: the failure box,
// then the same entry announced and played again, where Esc ends the list with no notice.
TEST(CampaignFlow, KilledByHisOwnBombTheRoundIsPlayedAgain) {
    EnvVar seconds("ZEPHON_GAME_SECONDS", "30");
    CampaignRun run;
    run.seats = {3, 1, 0, 0, 0, 0, 0, 0, 0, 0};
    run.only_campaign("-C,Fuse,1,BASIC,0,0,0,0,0,0\n");
    run.script_start({key_down(SDLK_RETURN)});
    run.script.on("screen Match", {key_down(SDLK_ESCAPE)}, 2, 30);
    std::unique_ptr<VirtualPad> pad;
    bool died = false;
    run.on_report = [&](const std::string& where) {
        if (where == "player setup") {  // it lists a pad plugged in while it runs
            pad = std::make_unique<VirtualPad>();
            ASSERT_TRUE(pad->attached()) << SDL_GetError();
        } else if (where == "screen Match" && run.script.count(where) == 1) {
            pad->hold_bomb(true);
        } else if (where == "screen AfterMatch" && run.script.count(where) == 1) {
            pad->hold_bomb(false);
            died = !run.app->simulation.world.players[0].living();
        }
    };
    EXPECT_EQ(run.run(), 0);
    EXPECT_TRUE(died);
    EXPECT_EQ(run.outcomes, (std::vector<int>{2, 0}));
    EXPECT_EQ(run.played, (std::vector<std::int32_t>{0, 0}));
    Path want = kToThePicker;
    want.insert(want.end(), {"campaign activated", "campaign prepare", "screen Match",
                             "screen AfterMatch", "campaign failed", "campaign prepare",
                             "screen Match", "screen AfterMatch", "screen MainMenu"});
    EXPECT_EQ(run.script.path(), want);
}

// One round that runs out of time, alone or before an entry whose scheme is missing or does
// not read: the failure box, the completion box, the main menu.
TEST(CampaignFlow, ARoundLostByTimeEndsWithBothBoxes) {
    struct Case {
        const char* name;
        const char* later;
    };
    for (const Case& c : {Case{"one round", ""}, Case{"missing scheme", "NOSUCHSCHEME"},
                          Case{"malformed scheme", "BROKEN"}}) {
        SCOPED_TRACE(c.name);
        EnvVar seconds("ZEPHON_GAME_SECONDS", "3");
        CampaignRun run;
        std::ofstream(run.install / "DATA/SCHEMES/BROKEN.SCH") << "-V,2\n-B,notanumber\n";
        std::string text = "-C,Lone,1,BASIC,0,0,0,0,1,0\n";
        if (*c.later != '\0') text += std::string("-C,Later,2,") + c.later + ",0,0,0,0,1,0\n";
        run.only_campaign(text);
        run.script_start({key_down(SDLK_RETURN)});
        EXPECT_EQ(run.run(), 0);
        Path want = kToThePicker;
        want.insert(want.end(),
                    {"campaign activated", "campaign prepare", "screen Match", "screen AfterMatch",
                     "campaign failed", "campaign complete", "screen MainMenu"});
        EXPECT_EQ(run.script.path(), want);
    }
}

}  // namespace
}  // namespace zephon::game
