// Starting a campaign on the virtual clock with pushed events: the picker by keys and by a
// press in window coordinates, the start notices, the files that start nothing, a second
// campaign replacing the first, window closes that go no further, and the notices' input
// rule with a recording sound sink.
#include <SDL3/SDL.h>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "app/app_clock.h"
#include "app/campaign.h"
#include "app/game_app.h"
#include "app/match_runner.h"
#include "app/round_list.h"
#include "app/screens/campaign_file_picker.h"
#include "tests/app_support/app_fixture.h"
#include "tests/presentation_assets/installations.h"
#include "tests/presentation_audio/recording_sink.h"
#include "tests/presentation_support/golden_image.h"
#include "tests/presentation_support/log_capture.h"
#include "tests/support/sample_install.h"

namespace zephon::game {
namespace {

namespace fs = std::filesystem;

// Each test gets a program booted on the sample installation, a 640x480 window, and a keyboard
// player in seat 0 with every other seat empty. The clock is declared before the app, so it is
// built first and destroyed last.
class CampaignStart : public ::testing::Test {
protected:
    void SetUp() override {
        app = test::make_app(test::sample_install(false), true);
        ASSERT_TRUE(app->boot());
        test::resize_window(*app, 640, 480);
        // Clearing every seat first makes computers() count only the seats a campaign entry
        // places, so a start that does nothing leaves it at 0.
        app->seat_kind.fill(0);
        app->seat_kind[0] = 2;
    }
    void TearDown() override {
        // Frame hooks capture the test body's locals by reference, so one left set would be called
        // after those locals are gone.
        set_frame_hook(nullptr);
        if (app) app->settings_dirty = false;
        // The folder exists only if write_campaign was called during this test.
        if (!folder.empty()) fs::remove_all(folder);
    }
    // Same context as the program's, with the sound sink swapped for the recording one so that
    // sound.take() sees what the notices play.
    CampaignScreens screens() {
        ScreenContext context = app->screen_context();
        context.sound = &sound;
        return CampaignScreens{context, app->campaign_state(), app->match_backdrop(), {}};
    }
    // Creates one temporary folder on first use and reuses it for every later file in the test.
    // Empty text still leaves an empty file behind.
    fs::path write_campaign(const std::string& name, const std::string& text) {
        if (folder.empty()) folder = test::make_temp_folder("campaign");
        std::ofstream(folder / name) << text;
        return folder / name;
    }
    // Button events carry window coordinates, so a point in the renderer's logical space is mapped
    // out through the renderer first; the screens must map it back to hit the same spot.
    SDL_Event mouse(SDL_FPoint logical, bool down) {
        SDL_Event event{};
        event.type = down ? SDL_EVENT_MOUSE_BUTTON_DOWN : SDL_EVENT_MOUSE_BUTTON_UP;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.down = down;
        SDL_RenderCoordinatesToWindow(app->renderer.get(), logical.x, logical.y, &event.button.x,
                                      &event.button.y);
        return event;
    }
    // Seat kind 1 is the computer player, as the seat-replacement test below treats it.
    int computers() const {
        return static_cast<int>(std::count(app->seat_kind.begin(), app->seat_kind.end(), 1));
    }

    test::VirtualClock clock;
    std::unique_ptr<GameApp> app;
    testing::RecordingSink sound;
    fs::path folder;
};

TEST_F(CampaignStart, PickerByKeysStartsTheGauntletThroughBothNotices) {
    test::EventScript script;
    script.at(1, test::key_down(SDLK_RETURN));  // the picker: the first file
    script.at(3, test::key_down(SDLK_SPACE));   // the activation note
    script.at(5, test::key_down(SDLK_ESCAPE));  // the prepare notice
    run_campaign_picker(screens());
    // The events at frames 1, 3 and 5 are taken one per screen: the picker, then the activation
    // note, then the prepare notice.
    EXPECT_TRUE(app->round_list_active);
    ASSERT_EQ(app->round_list.size(), 3u);
    EXPECT_EQ(app->round_list[0].name, "Castle Siege");
    EXPECT_EQ(app->round_index, 0);
    // The campaign name is the current entry's name in parentheses.
    EXPECT_EQ(app->campaign_name, "(Castle Siege)");
    EXPECT_EQ(computers(), 2);
    EXPECT_GE(script.frames_seen(), 5u);
}

TEST_F(CampaignStart, PickerByAPressOnTheRowInWindowCoordinates) {
    // A second picker entered on the same folder and picture has the same layout as the one
    // run_campaign_picker shows. It gives the row geometry without touching the real picker.
    CampaignFilePicker probe(&app->assets, &app->font);
    probe.enter(app->assets.game_dir, "GLUE0");
    ASSERT_EQ(narrow_name(probe.list.entries.at(1)), "TRAINING.CAM");
    const ListBoxLayout box = probe.list.layout();
    // The second row sits one row_h below the first; the point is 2 pixels right of and 1 pixel
    // below that row's top-left corner.
    const SDL_FPoint second{float(box.x + box.rows_x + 2),
                            float(box.y + box.rows_y + box.row_h + 1)};
    test::EventScript script;
    // Press and release arrive in the same frame.
    script.at(1, mouse(second, true));
    script.at(1, mouse(second, false));
    script.at(3, test::key_down(SDLK_RETURN));
    script.at(5, test::key_down(SDLK_RETURN));
    run_campaign_picker(screens());
    EXPECT_TRUE(app->round_list_active);
    EXPECT_FALSE(app->round_list.empty());
    EXPECT_NE(app->campaign_name, "");
}

TEST_F(CampaignStart, WindowClosesGoNoFurther) {
    {
        test::EventScript script;
        script.at(1, test::quit_event());
        run_campaign_picker(screens());
        EXPECT_FALSE(app->round_list_active);
        EXPECT_TRUE(app->round_list.empty());
    }
    // Case 0 closes the window during the activation note at frame 2. Case 1 first closes that
    // note with Return at frame 2, then closes the window during the prepare notice at frame 4.
    for (int notice = 0; notice < 2; ++notice) {
        SCOPED_TRACE(notice);
        test::EventScript script;
        script.at(1, test::key_down(SDLK_RETURN));
        if (notice == 1) script.at(2, test::key_down(SDLK_RETURN));
        script.at(notice == 0 ? 2 : 4, test::quit_event());
        run_campaign_picker(screens());
        EXPECT_FALSE(app->round_list_active);
        EXPECT_TRUE(app->round_list.empty());
    }
    SDL_Event left{};
    EXPECT_FALSE(SDL_PollEvent(&left));  // every close was taken
}

TEST_F(CampaignStart, FilesThatStartNothingShowNothing) {
    struct Case {
        const char* name;
        std::string text;
        int log_lines;
    };
    const Case cases[] = {
        {"EMPTY.CAM", "; no rounds here\n", 0},
        {"MISSING.CAM", "", 1},
        {"NOSCHEME.CAM", "-C,Nowhere,1,NOSUCHSCHEME,0,0,0,0,1,0\n", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path path = write_campaign(c.name, c.text);
        // log_lines == 1 also marks the case whose file must not exist, so start_campaign gets a
        // path to nothing.
        if (c.log_lines == 1) fs::remove(path);
        test::LogCapture log;
        const std::uint64_t frames = app_presented_frames();
        start_campaign(screens(), path);
        EXPECT_FALSE(app->round_list_active);
        EXPECT_TRUE(app->round_list.empty());
        // An unchanged frame count shows that no notice was presented.
        EXPECT_EQ(app_presented_frames(), frames);
        EXPECT_EQ(log.count("campaign"), c.log_lines);
        EXPECT_EQ(computers(), 0);
    }
}

TEST_F(CampaignStart, ASecondCampaignReplacesTheFirst) {
    // ONE.CAM has two entries and TWO.CAM has one, so a list size of 1 afterwards shows the second
    // start replaced the list rather than appending to it.
    const fs::path first = write_campaign("ONE.CAM",
                                          "-C,One A,1,BASIC,0,0,0,0,1,0\n"
                                          "-C,One B,1,BASIC,0,0,0,0,1,0\n");
    const fs::path second = write_campaign("TWO.CAM", "-C,Two A,1,BASIC,1,50,0,0,0,0\n");
    for (const fs::path& path : {first, second}) {
        test::EventScript script;
        script.at(1, test::key_down(SDLK_RETURN));
        script.at(3, test::key_down(SDLK_RETURN));
        start_campaign(screens(), path);
        app->round_index = 1;  // as if a round had been played
    }
    // Index 1 would be past the end of the one-entry list the second file left.
    app->round_index = 0;
    ASSERT_EQ(app->round_list.size(), 1u);
    EXPECT_EQ(app->round_list[0].name, "Two A");
    EXPECT_EQ(app->campaign_name, "(Two A)");
    EXPECT_TRUE(app->round_list_active);
    // Cancelling clears both the flag and the list.
    cancel_campaign(app->campaign_state());
    EXPECT_FALSE(app->round_list_active);
    EXPECT_TRUE(app->round_list.empty());
}

// Each entry's computer players replace the last entry's, a retry adds none, and the player's
// own seats stay as they are.
TEST_F(CampaignStart, EntriesReplaceTheComputerSeatsTheListPlaced) {
    app->seat_kind[6] = 1;  // the player's own computer opponent
    app->round_list = {CampaignEntry{"A", 1, "BASIC", 0, 0, 0, 0, 4, 0},
                       CampaignEntry{"B", 2, "SPEED", 0, 0, 0, 0, 2, 0},
                       CampaignEntry{"C", 3, "CASTLE", 0, 0, 0, 0, 0, 0}};
    CampaignState state = app->campaign_state();
    // Seat 6 stays a computer throughout. Entry A adds 4 for a total of 5, and loading A again
    // still gives 5, not 9. B's 2 replaces A's 4 for 3, and C's 0 leaves only seat 6, so 1.
    const int want[] = {5, 5, 3, 1};
    const int entries[] = {0, 0, 1, 2};
    for (int step = 0; step < 4; ++step) {
        SCOPED_TRACE(step);
        ASSERT_TRUE(load_round_list_entry(entries[step], state));
        EXPECT_EQ(computers(), want[step]);
        EXPECT_EQ(app->seat_kind[0], 2);
        EXPECT_EQ(app->seat_kind[6], 1);
    }
    // After entry C, which places no computers, the list's count of placed seats is back to 0.
    EXPECT_EQ(app->round_list_seats, 0);
}

// A scheme that fails to read keeps the current one and answers false, with one log line.
TEST_F(CampaignStart, AnUnreadableSchemeIsALoadThatFailed) {
    // A private copy of the installation keeps the broken scheme file out of the shared sample;
    // install_path is pointed at it so scheme lookups read from it.
    test::InstallCopy copy(false);
    std::ofstream(copy / "DATA/SCHEMES/BROKEN.SCH") << "-V,2\n-B,notanumber\n";
    app->options.install_path = copy.path();
    app->round_list = {CampaignEntry{"A", 1, "BASIC", 0, 0, 0, 0, 1, 0},
                       CampaignEntry{"B", 2, "BROKEN", 0, 0, 0, 0, 1, 0}};
    CampaignState state = app->campaign_state();
    ASSERT_TRUE(load_round_list_entry(0, state));
    // The name is taken from the scheme entry A loaded, to show that the failed load of B leaves
    // it in place.
    const std::string name = app->scheme.name;
    test::LogCapture log;
    EXPECT_FALSE(load_round_list_entry(1, state));
    EXPECT_EQ(log.count("scheme 'BROKEN' not loaded"), 1);
    EXPECT_EQ(app->scheme.name, name);
    EXPECT_EQ(app->campaign_name, "(A)");
}

TEST_F(CampaignStart, NoticesClickOnOtherKeysAndIgnoreTheMouse) {
    const CampaignScreens s = screens();
    test::EventScript script;
    // X at frame 1 clicks without closing the note, the mouse at frame 2 does nothing, and keypad
    // Enter at frame 4 closes it. That makes two clicks and at least four frames.
    script.at(1, test::key_down(SDLK_X));
    script.at(2, mouse({320, 240}, true));
    script.at(2, mouse({320, 240}, false));
    script.at(4, test::key_down(SDLK_KP_ENTER));
    EXPECT_EQ(show_campaign_activated(s), 0);
    EXPECT_GE(script.frames_seen(), 4u);
    EXPECT_EQ(sound.take(), (std::vector<std::string>{"play 20", "play 20"}));

    test::EventScript fail;
    // F5 clicks once without closing the box; the window close then ends it with a nonzero result
    // and no further sound.
    fail.at(1, test::key_down(SDLK_F5));
    fail.at(2, test::quit_event());
    EXPECT_EQ(show_campaign_failed(s), 12);
    EXPECT_EQ(sound.take(), (std::vector<std::string>{"play 20"}));
}

TEST_F(CampaignStart, PrepareRunsOutAtTwoSecondsAndSkipsAnEmptyName) {
    CampaignScreens s = screens();
    s.backdrop = {};  // a thousand frames: the clock is what counts here
    app->campaign_name = "(Round)";
    std::uint64_t start = app_ticks_ms();
    EXPECT_EQ(show_campaign_prepare(s), 0);
    // The notice with a name lasts two seconds of virtual time, ending less than 10 ms past that.
    EXPECT_GE(app_ticks_ms() - start, 2000u);
    EXPECT_LT(app_ticks_ms() - start, 2010u);
    app->campaign_name.clear();
    start = app_ticks_ms();
    const std::uint64_t frames = app_presented_frames();
    EXPECT_EQ(show_campaign_prepare(s), 0);
    // With an empty name no virtual time passes and no frame is presented.
    EXPECT_EQ(app_ticks_ms(), start);
    EXPECT_EQ(app_presented_frames(), frames);
}

TEST_F(CampaignStart, ActivationPanelIsAtLeast144Wide) {
    // A short body gets the 144-wide floor. A 40-character body is its text width plus 64 wide,
    // and the panel is six lines plus 64 high.
    EXPECT_EQ(activation_panel_rect(&app->font, "NOTE!", "Go").w, 144);
    const std::string wide(40, 'W');
    EXPECT_EQ(activation_panel_rect(&app->font, "NOTE!", wide).w,
              float(app->font.text_width(wide) + 64));
    EXPECT_EQ(activation_panel_rect(&app->font, "NOTE!", "Go").h,
              float(6 * app->font.line_height + 64));
}

// Before the campaign's first round the board holds no round of it (a default World after
// start-up): the start notices show the picker's backdrop instead.
TEST_F(CampaignStart, StartNoticesShowTheMenuPictureBeforeTheFirstRound) {
    CampaignScreens s = screens();
    s.menu_picture = "GLUE2";
    int frames = 0;
    // Return is pushed on every presented frame, so each notice closes after its first frame. The
    // golden image is compared only on the first frame.
    set_frame_hook([&](std::uint64_t) {
        if (++frames == 1) {
            EXPECT_TRUE(test::matches_golden(
                app->renderer.get(), "tests/app/golden/campaign_before_first_round.png", 2));
        }
        SDL_Event close = test::key_down(SDLK_RETURN);
        SDL_PushEvent(&close);
    });
    start_campaign(s, app->options.install_path / "GAUNTLET.CAM");
    // Cleared here, while the captured counter still exists.
    set_frame_hook(nullptr);
    EXPECT_TRUE(app->round_list_active);
    EXPECT_EQ(frames, 2);  // one frame of each notice
}

// The notices over a frozen round, as their first presented frame shows them. The board's
// partly transparent sprites go through SDL's blending code, which may round differently.
TEST_F(CampaignStart, NoticesOverTheFrozenRound) {
    app->seat_kind = {2, 1, 1, 0, 0, 0, 0, 0, 0, 0};
    app->level = 2;
    MatchRunner runner{app->screen_context(), app->match_runner_state()};
    runner.load_round(33);
    // Twenty fixed ticks move the world past its starting position before the notices are drawn
    // over it.
    for (int tick = 0; tick < 20; ++tick) app->simulation.world.fixed_tick({});
    app->campaign_name = "(Castle Siege)";
    const CampaignScreens s = screens();
    struct Case {
        const char* golden;
        std::function<std::uint8_t()> show;
    };
    const Case cases[] = {
        {"campaign_activated", [&] { return show_campaign_activated(s); }},
        {"campaign_prepare", [&] { return show_campaign_prepare(s); }},
        {"campaign_failed", [&] { return show_campaign_failed(s); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        int frames = 0;
        set_frame_hook([&](std::uint64_t) {
            // Later frames are ignored, so each notice is compared and closed exactly once.
            if (++frames > 1) return;
            EXPECT_TRUE(test::matches_golden(
                app->renderer.get(), "tests/app/golden/" + std::string(c.golden) + ".png", 2));
            SDL_Event close = test::key_down(SDLK_RETURN);
            SDL_PushEvent(&close);
        });
        EXPECT_EQ(c.show(), 0);
        // One frame per notice shows the Return pushed on that frame closed it, and the 0 returned
        // is the key-close result.
        EXPECT_EQ(frames, 1);
        set_frame_hook(nullptr);
    }
}

}  // namespace
}  // namespace zephon::game
