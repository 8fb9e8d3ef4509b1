// Golden pictures of the automation runner and the match HUD, drawn in process by the
// application on the sample installation into a 640 x 480 window, and one golden event
// trace. Regenerate only deliberately, with ZEPHON_REGEN_GOLDEN=1.
#include <SDL3/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>

#include "app/app_clock.h"
#include "app/automation.h"
#include "app/game_app.h"
#include "app/match_runner.h"
#include "presentation/text/text_view.h"
#include "tests/app_support/app_fixture.h"
#include "tests/foundation/environment.h"
#include "tests/foundation/temp_folder.h"
#include "tests/presentation_support/golden_image.h"
#include "tests/presentation_support/log_capture.h"
#include "tests/support/sample_install.h"

namespace zephon::game {
namespace {

// Partly transparent sprites go through SDL's blending code, whose CPU-specific paths may
// round differently.
constexpr int kTolerance = 2;

std::string golden(const std::string& name) { return "tests/app/golden/" + name + ".png"; }

class Automation : public ::testing::Test {
protected:
    // The window is resized to 640 x 480 so that every picture is compared at one fixed size.
    void SetUp() override {
        app = test::make_app(test::sample_install(false), true);
        ASSERT_TRUE(app->boot());
        test::resize_window(*app, 640, 480);
    }
    void TearDown() override {
        if (app) app->settings_dirty = false;
    }
    SDL_Renderer* renderer() { return app->renderer.get(); }
    // A single-shot demo of `ticks` ticks; the frame stays in the render target.
    int demo(int ticks, std::uint32_t seed) {
        // run_automation returns the exit code, and the tests expect 0.
        app->options.demo_ticks = ticks;
        app->options.demo_seed = seed;
        app->options.demo_screenshot = folder.path() / "demo.bmp";
        return app->run_automation();
    }

    // Members are destroyed in reverse order, so the app goes first, while the virtual clock and
    // the temporary folder still exist.
    test::VirtualClock clock;
    TempFolder folder;
    std::unique_ptr<GameApp> app;
};

TEST_F(Automation, DemoShotOnEachStage) {
    // Eleven stages, 0 to 10, each with its own seed 500 + stage. Each run must also carry the
    // chosen level into the world's tuning.
    for (int stage = 0; stage <= 10; ++stage) {
        SCOPED_TRACE(stage);
        app->level = stage;
        ASSERT_EQ(demo(90, 500u + static_cast<std::uint32_t>(stage)), 0);
        EXPECT_EQ(app->simulation.world.tuning.stage, stage);
        EXPECT_TRUE(test::matches_golden(renderer(), golden("demo_stage" + std::to_string(stage)),
                                         kTolerance));
    }
}

TEST_F(Automation, DemoShotsWithDemoPlayers) {
    app->level = 3;
    // The count of present seats must equal demo_players for each of 1, 2, 4 and 10.
    for (const int players : {1, 2, 4, 10}) {
        SCOPED_TRACE(players);
        app->options.demo_players = players;
        ASSERT_EQ(demo(70, 21), 0);
        int present = 0;
        for (const sim::PlayerState& player : app->simulation.world.players)
            present += player.present;
        EXPECT_EQ(present, players);
        EXPECT_TRUE(test::matches_golden(
            renderer(), golden("demo_players" + std::to_string(players)), kTolerance));
    }
}

TEST_F(Automation, MenuAndPageShots) {
    app->options.menu_shot = folder.path() / "menu.bmp";
    ASSERT_EQ(app->run_automation(), 0);
    EXPECT_TRUE(test::matches_golden(renderer(), golden("menu_shot"), kTolerance));
    // Clearing menu_shot leaves only the page options set for the second run.
    app->options.menu_shot.clear();
    app->options.page_name = "CREDITS";
    app->options.page_shot = folder.path() / "credits.bmp";
    app->options.page_scroll = 2;
    ASSERT_EQ(app->run_automation(), 0);
    EXPECT_TRUE(test::matches_golden(renderer(), golden("page_shot_credits"), kTolerance));
}

// A count far past the page's end costs no presses beyond it.
TEST_F(Automation, PageScrollStopsAtThePageEnd) {
    TextView view(&app->assets, &app->font);
    ASSERT_TRUE(view.load("CREDITS"));
    ASSERT_GT(view.max_scroll(), 2);
    // scroll_page_down reports the steps actually taken. If max_scroll were 10, the second call
    // would return 8, not the requested count.
    EXPECT_EQ(scroll_page_down(view, 2), 2);
    EXPECT_EQ(scroll_page_down(view, std::numeric_limits<std::int32_t>::max()),
              view.max_scroll() - 2);
    EXPECT_EQ(view.scroll, view.max_scroll());
}

TEST_F(Automation, HudPanelsOverAFixedWorldWithADeadSeat) {
    app->seat_kind = {2, 1, 1, 1, 1, 0, 0, 0, 0, 0};
    app->level = 2;
    app->show_fps = true;
    app->wins = {1, 0, 2, 0, 0, 0, 0, 0, 0, 0};
    app->kills = {3, 1, 0, 4, 0, 0, 0, 0, 0, 0};
    MatchRunner runner{app->screen_context(), app->match_runner_state()};
    runner.load_round(33);
    // Twenty scripted ticks give a fixed world, and seat 2 is then marked dead by hand so its
    // panel is drawn as a dead seat.
    for (int tick = 0; tick < 20; ++tick) app->simulation.world.fixed_tick(scripted_input(tick));
    app->simulation.world.players[2].alive = 0;
    app->board_view->draw_frame(app->simulation.world, 1.0f);
    // 16,666,666 ns is one frame at 60 Hz. fps is set to 60 so the counter's text is the same on
    // every run.
    RunnerLoopState loop = RunnerLoopState::start(app_ticks_ns(), 16'666'666);
    loop.fps = 60;
    runner.draw_hud(loop);
    EXPECT_TRUE(test::matches_golden(renderer(), golden("hud_dead_seat"), kTolerance));
}

TEST_F(Automation, GoldenEventTrace) {
    // The demo reads the variable from this process, and it is removed afterwards so later tests
    // run without tracing.
    ASSERT_EQ(setenv("ZEPHON_DEMO_TRACE", "1", 1), 0);
    test::LogCapture log;
    app->options.demo_players = 4;
    ASSERT_EQ(demo(400, 0x5EED), 0);
    unsetenv("ZEPHON_DEMO_TRACE");
    std::string trace;
    for (const std::string& line : log.lines()) {
        // This filter matches the one the program tests use on stderr.
        if (line.find("  t=") != std::string::npos || line.find("tuning: ") != std::string::npos)
            trace += line + "\n";
    }
    ASSERT_NE(trace.find(" PlayerDied "), std::string::npos);
    const std::filesystem::path path =
        std::filesystem::path(ZEPHON_SOURCE_DIR) / "tests/app/golden/demo_trace.txt";
    const char* regen = std::getenv("ZEPHON_REGEN_GOLDEN");
    // After regenerating, the file is read straight back, so the comparison passes against the new
    // trace.
    if (regen != nullptr && std::string(regen) == "1")
        std::ofstream(path, std::ios::binary) << trace;
    // A missing golden file gives an empty expected string, so the test fails with the
    // regeneration hint.
    std::ifstream in(path, std::ios::binary);
    const std::string expected(std::istreambuf_iterator<char>(in), {});
    EXPECT_EQ(trace, expected) << "regenerate with ZEPHON_REGEN_GOLDEN=1";
}

}  // namespace
}  // namespace zephon::game
