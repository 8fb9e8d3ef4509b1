// The help over a local round on the virtual clock: F1 opens it, the round stands still for
// as long as it is open, its keys stay in the help, and a quit inside it closes the window.
#include <SDL3/SDL.h>
#include <gtest/gtest.h>

#include "app/app_clock.h"
#include "app/game_app.h"
#include "app/match_runner.h"
#include "app/screens/help_loop.h"
#include "tests/app_support/app_fixture.h"
#include "tests/app_support/screen_script.h"
#include "tests/foundation/environment.h"
#include "tests/presentation_support/golden_image.h"
#include "tests/support/sample_install.h"

namespace zephon::game {
namespace {

class HelpOverMatch : public ::testing::Test {
protected:
    void SetUp() override {
        app = test::make_app(test::sample_install(false), true);
        ASSERT_TRUE(app->boot());
        test::resize_window(*app, 640, 480);
        app->game_seconds = 60;
        app->seat_kind.fill(0);
        app->seat_kind[0] = 2;  // the keyboard
        app->seat_kind[1] = 1;
        app->seat_device.fill(0);
    }
    void TearDown() override {
        set_frame_hook(nullptr);
        if (app) app->settings_dirty = false;
    }
    ScreenOutcome play_round() {
        MatchRunner runner{app->screen_context(), app->match_runner_state()};
        return runner.run();
    }
    static void push(const SDL_Event& event) {
        SDL_Event copy = event;
        SDL_PushEvent(&copy);
    }

    test::VirtualClock clock;
    std::unique_ptr<GameApp> app;
};

TEST_F(HelpOverMatch, TheRoundStandsStillWhileOpenAndKeepsItsKeys) {
    constexpr std::uint64_t kF1Frame = 30;
    constexpr std::uint64_t kHelpMs = 10'000;
    std::uint64_t frame = 0, help_opened_ms = 0, help_frames = 0;
    std::uint64_t tick_in_help = 0, tick_at_close = 0, esc_frame = 0;
    bool in_help = false;
    set_frame_hook([&](std::uint64_t) {
        ++frame;
        const std::uint64_t tick = app->simulation.world.tick_count;
        if (frame == kF1Frame) {
            push(test::key_down(SDLK_F1));
        } else if (frame == kF1Frame + 2) {
            in_help = true;
            help_opened_ms = app_ticks_ms();
            tick_in_help = tick;
        } else if (in_help && esc_frame == 0) {
            ++help_frames;
            if (app_ticks_ms() - help_opened_ms >= kHelpMs) {
                tick_at_close = tick;
                push(test::key_down(SDLK_ESCAPE));  // leaves the help, not the round
                esc_frame = frame;
            }
        } else if (esc_frame != 0 && frame == esc_frame + 40) {
            push(test::key_down(SDLK_ESCAPE));
        }
        if (frame > 20'000) push(test::quit_event());  // a bound, not a path
    });
    EXPECT_EQ(play_round(), 2);
    ASSERT_NE(esc_frame, 0u);
    EXPECT_GT(help_frames, 1000u);
    EXPECT_EQ(tick_at_close, tick_in_help);
    EXPECT_GT(app->simulation.world.tick_count, tick_at_close);  // the round ran on after it
    EXPECT_LT(frame, 20'000u);
}

TEST_F(HelpOverMatch, AQuitInsideTheHelpClosesTheWindow) {
    std::uint64_t frame = 0;
    set_frame_hook([&](std::uint64_t) {
        ++frame;
        if (frame == 10) push(test::key_down(SDLK_F1));
        if (frame == 12) push(test::key_down(SDLK_RETURN));  // a page open
        if (frame == 14) push(test::quit_event());
        if (frame > 2000) push(test::key_down(SDLK_ESCAPE));
    });
    EXPECT_EQ(play_round(), 12);
    EXPECT_LT(frame, 100u);
}

// The program started straight in a round: F1, then a window close inside the help ends the
// program with exit code 0 and no after-round step.
TEST(HelpOverMatchProgram, AQuitInsideTheHelpEndsTheProgramWithZero) {
    setenv("ZEPHON_BOOT_MATCH", "1", 1);
    test::InstallCopy install(false);
    test::VirtualClock clock;
    test::ScreenScript script;
    script.on("screen Match", {test::key_down(SDLK_F1)}, 1, 30);
    script.on("screen Match", {test::key_down(SDLK_RETURN), test::quit_event()}, 1, 33);
    std::unique_ptr<GameApp> app = test::make_app(install.path());
    const int code = app->run();
    unsetenv("ZEPHON_BOOT_MATCH");
    EXPECT_EQ(code, 0);
    EXPECT_EQ(script.path(), (std::vector<std::string>{"screen Match", "help browser"}));
}

// The help list over a frozen round, as its first presented frame shows it; the board's
// blended sprites may round differently on other CPUs.
TEST_F(HelpOverMatch, GoldenOverTheFrozenRound) {
    app->level = 2;
    MatchRunner runner{app->screen_context(), app->match_runner_state()};
    runner.load_round(33);
    for (int tick = 0; tick < 20; ++tick) app->simulation.world.fixed_tick({});
    int frames = 0;
    set_frame_hook([&](std::uint64_t) {
        if (++frames > 1) return;
        EXPECT_TRUE(
            test::matches_golden(app->renderer.get(), "tests/app/golden/help_over_match.png", 2));
        push(test::key_down(SDLK_ESCAPE));
    });
    EXPECT_EQ(run_help_over_match(MatchHelpArgs{app->screen_context(), app->match_backdrop()}), 0);
    EXPECT_GE(frames, 1);
}

}  // namespace
}  // namespace zephon::game
