// Start-up and shut-down in process, on copies of the generated installation: seeds,
// presentation mode, audio, the members made, SDL's life, and the bundles handed out.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <map>

#include "app/app_clock.h"
#include "app/game_app.h"
#include "data/texts/match_config_builder.h"
#include "presentation/logical_screen.h"
#include "tests/app_support/app_fixture.h"
#include "tests/foundation/environment.h"
#include "tests/presentation_support/log_capture.h"

namespace zephon::game {
namespace {
namespace fs = std::filesystem;
using test::InstallCopy;

// Every file of a folder with its size and time, to show that nothing was written.
std::map<std::string, std::pair<std::uintmax_t, fs::file_time_type>> snapshot(
    const fs::path& folder) {
    std::map<std::string, std::pair<std::uintmax_t, fs::file_time_type>> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) {
            files[entry.path().string()] = {entry.file_size(), entry.last_write_time()};
        }
    }
    return files;
}

TEST(Boot, AnApplicationThatNeverBootsTouchesNothing) {
    InstallCopy install(false);
    std::ofstream(install / "options.ini") << "goldfire=1\n";
    const auto before = snapshot(install.path());
    const int quits = SdlSession::quit_calls();
    {
        auto app = test::make_app(install.path());
        app->settings.node_name = "Somebody";  // never loaded: no paths to write to
        EXPECT_FALSE(app->sdl.has_value());
        EXPECT_EQ(app->app_seed[0], 0x5E7C0DE5u);
        EXPECT_EQ(app->seat_kind[0], 2);
        EXPECT_EQ(app->seat_kind[1], 1);
        EXPECT_EQ(app->menu_cursor.random_state, 0x51D0C0DEu);
        EXPECT_TRUE(app->show_fps);
        EXPECT_EQ(app->sprites.kSlotCount, 590);
    }
    EXPECT_EQ(SDL_WasInit(0), 0u);
    EXPECT_EQ(SdlSession::quit_calls(), quits);
    EXPECT_EQ(snapshot(install.path()), before);
}

TEST(Boot, AutomatedAndOrdinaryRuns) {
    for (const bool automated : {true, false}) {
        SCOPED_TRACE(automated ? "automated" : "ordinary");
        InstallCopy install(true);
        std::ofstream(install / "options.ini") << "fullscreen=1\n";
        const int quits = SdlSession::quit_calls();
        const std::uint64_t frames = app_presented_frames();
        test::LogCapture log;
        {
            // The loading runs on the test's clock, which moves on only by 33 ms at each
            // loading frame: just under the loading screen's frame time.
            test::VirtualClock clock;
            // A close request during the loading frames is dropped with every other event.
            test::EventScript script;
            script.at(2, test::quit_event());
            // Loading frames are presented without waiting for the display.
            std::vector<int> loading_vsync;
            set_present_hook([&loading_vsync](SDL_Renderer* renderer) {
                int vsync = -1;
                SDL_GetRenderVSync(renderer, &vsync);
                loading_vsync.push_back(vsync);
                app_delay_ms(33);
            });
            auto app = test::make_app(install.path(), automated);
            const bool booted = app->boot();
            set_present_hook(nullptr);
            ASSERT_TRUE(booted);
            EXPECT_EQ(std::count(loading_vsync.begin(), loading_vsync.end(), 0),
                      static_cast<std::ptrdiff_t>(loading_vsync.size()));
            int vsync = -1;
            SDL_GetRenderVSync(app->renderer.get(), &vsync);
            EXPECT_EQ(vsync, 1);
            SDL_Event event;
            bool quit = false;
            while (SDL_PollEvent(&event)) quit = quit || event.type == SDL_EVENT_QUIT;
            EXPECT_FALSE(quit);
            if (!automated) {
                EXPECT_GT(script.frames_seen(), 2u);
            }
            EXPECT_EQ(log.count("renderer: software"), 1);
            for (const std::uint32_t seed : app->app_seed) {
                EXPECT_TRUE(automated ? seed == 0xD3701234u : seed != 0u) << seed;
            }
            // The software renderer draws into a 640 x 480 target; the window scales it.
            SDL_Renderer* renderer = app->renderer.get();
            SDL_Texture* target = SDL_GetRenderTarget(renderer);
            ASSERT_NE(target, nullptr);
            float tw = 0, th = 0;
            SDL_GetTextureSize(target, &tw, &th);
            EXPECT_EQ(tw, 640.0f);
            EXPECT_EQ(th, 480.0f);
            // Mouse positions: the middle of the 1280 x 960 window is the logical middle.
            if (automated) {
                int ww = 0, wh = 0;
                SDL_GetWindowSizeInPixels(app->window.get(), &ww, &wh);
                EXPECT_EQ((std::array<int, 2>{ww, wh}), (std::array<int, 2>{1280, 960}));
                float lx = 0, ly = 0;
                SDL_RenderCoordinatesFromWindow(renderer, 640, 480, &lx, &ly);
                EXPECT_EQ((std::array<float, 2>{lx, ly}), (std::array<float, 2>{320, 240}));
            }
            SDL_RendererLogicalPresentation mode{};
            int w = 0, h = 0;
            SDL_SetRenderTarget(renderer, nullptr);
            SDL_GetRenderLogicalPresentation(renderer, &w, &h, &mode);
            SDL_SetRenderTarget(renderer, target);
            EXPECT_EQ(w, 640);
            EXPECT_EQ(h, 480);
            EXPECT_EQ(mode, automated ? SDL_LOGICAL_PRESENTATION_LETTERBOX
                                      : SDL_LOGICAL_PRESENTATION_STRETCH);
            EXPECT_TRUE(app->fullscreen);
            const bool is_fullscreen =
                (SDL_GetWindowFlags(app->window.get()) & SDL_WINDOW_FULLSCREEN) != 0;
            EXPECT_EQ(is_fullscreen, !automated);
            EXPECT_EQ(app->audio.ready(), !automated);
            // Loading frames only in an ordinary run: at most 30 a second, and always the
            // first report of each message and its full bar. With 33 ms from one frame to
            // the next report, those are all: "Loading data..." and the sound's message,
            // each at 0 and full.
            const std::uint64_t drawn = app_presented_frames() - frames;
            EXPECT_EQ(drawn, automated ? 0u : 4u);
            // A presented frame fills the window and leaves the target in place, also after
            // the window changed its size: what reaches the window has the window's pixel
            // size and the frame all over it. The first frame after the change may still
            // show the one before it, so every frame here is the same.
            const auto present_red = [renderer] {
                SDL_SetRenderDrawColor(renderer, 200, 10, 20, 255);
                SDL_RenderClear(renderer);
                return present_frame(renderer);
            };
            ASSERT_TRUE(present_red());
            SDL_SetWindowSize(app->window.get(), 800, 600);
            SDL_PumpEvents();
            for (int frame = 0; frame < 2; ++frame) ASSERT_TRUE(present_red()) << SDL_GetError();
            EXPECT_EQ(SDL_GetRenderTarget(renderer), target);
            int pw = 0, ph = 0;
            SDL_GetWindowSizeInPixels(app->window.get(), &pw, &ph);
            if (automated) {
                EXPECT_EQ((std::array<int, 2>{pw, ph}), (std::array<int, 2>{800, 600}));
            }
            SDL_Surface* shown = SDL_GetWindowSurface(app->window.get());
            ASSERT_NE(shown, nullptr);
            EXPECT_EQ((std::array<int, 2>{shown->w, shown->h}), (std::array<int, 2>{pw, ph}));
            for (const SDL_Point at :
                 {SDL_Point{0, 0}, SDL_Point{pw / 2, ph / 2}, SDL_Point{pw - 1, ph - 1}}) {
                Uint8 r = 0, g = 0, b = 0;
                SDL_ReadSurfacePixel(shown, at.x, at.y, &r, &g, &b, nullptr);
                EXPECT_EQ((std::array<int, 3>{r, g, b}), (std::array<int, 3>{200, 10, 20}))
                    << at.x << "," << at.y << " of " << shown->w << "x" << shown->h;
            }
            EXPECT_TRUE(app->board_view.has_value());
            EXPECT_TRUE(app->picture_screen.has_value());
            EXPECT_FALSE(app->settings.node_name.empty() && !automated);
            const sim::MatchConfig config =
                build_match_config(app->scheme, 2, 0, &app->values.values, false, false);
            EXPECT_TRUE(app->tuning == config.tuning);
            EXPECT_FALSE(app->sprites.slots[SpriteBank::kBomb + 3].empty());
            SDL_EventFilter filter = nullptr;
            void* user = nullptr;
            ASSERT_TRUE(SDL_GetEventFilter(&filter, &user));
            EXPECT_EQ(user, app.get());
        }
        EXPECT_EQ(SdlSession::quit_calls(), quits + 1);
        EXPECT_EQ(SDL_WasInit(0), 0u);
        // Only an ordinary run names its node; nothing else was changed.
        EXPECT_EQ(fs::exists(install / "nodename.ini"), !automated);
    }
}

// Offscreen, the window's pixels stay in memory: SDL's emulated OpenGL framebuffer would
// cost seconds per window on a machine without a GPU.
TEST(Boot, OffscreenWindowsSkipFramebufferAcceleration) {
    const char* kVariable = "SDL_FRAMEBUFFER_ACCELERATION";
    const char* inherited = std::getenv(kVariable);
    const std::string saved = inherited != nullptr ? inherited : "";
    unsetenv(kVariable);
    {
        auto app = test::make_app(test::pristine_install(false), true);
        ASSERT_TRUE(app->init_window());
        const char* hint = SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
        EXPECT_STREQ(hint != nullptr ? hint : "(unset)", "0");
    }
    if (inherited != nullptr) setenv(kVariable, saved.c_str(), 1);
}

// SDL loads the system's gamepad library on every start and frees it on every end; under
// Wine, freeing it crashed the process now and then. A run of sessions in one process gives
// that crash many chances to come back; a pass does not prove it gone.
TEST(Boot, ManySessionsInOneProcessEndCleanly) {
    for (int session = 0; session < 40; ++session) {
        auto app = test::make_app(test::pristine_install(false), true);
        ASSERT_TRUE(app->init_window()) << session;
    }
    EXPECT_EQ(SDL_WasInit(0), 0u);
}

TEST(Boot, AFailureAfterSdlInitStillShutsSdlDownOnce) {
    InstallCopy install(false, "", "DATA/ANI/BOMBS.ANI");
    const int quits = SdlSession::quit_calls();
    test::LogCapture log;
    {
        auto app = test::make_app(install.path(), true);
        EXPECT_FALSE(app->boot());
        EXPECT_TRUE(app->sdl.has_value());
        EXPECT_FALSE(app->board_view.has_value());
    }
    EXPECT_EQ(log.count("asset load failed: "), 1);
    EXPECT_EQ(SdlSession::quit_calls(), quits + 1);
    EXPECT_EQ(SDL_WasInit(0), 0u);
}

TEST(Boot, BundlesPointIntoTheApplication) {
    auto app = test::make_app(test::pristine_install(false), true);
    ASSERT_TRUE(app->boot());

    const MatchRunnerState runner = app->match_runner_state();
    EXPECT_EQ(runner.session, nullptr);
    EXPECT_EQ(runner.failover, nullptr);
    EXPECT_EQ(runner.local_seats, 0);
    EXPECT_FALSE(runner.is_host);
    EXPECT_EQ(runner.exit_reason, nullptr);
    EXPECT_EQ(runner.board_view, &*app->board_view);
    EXPECT_EQ(runner.seed_counter, &app->app_seed[3]);
    EXPECT_EQ(runner.app, app.get());

    const auto fields = [](const ScreenContext& c) {
        return std::vector<const void*>{c.assets,   c.sound,  c.sound_events, c.key_bindings,
                                        c.gamepads, c.font,   c.menu_cursor,  c.picture_screen,
                                        c.sprites,  c.values, c.renderer,     c.window};
    };
    const ScreenContext first = app->screen_context();
    app->menu_item = 4;  // the state changes, the pointers do not
    const ScreenContext second = app->screen_context();
    EXPECT_EQ(fields(first), fields(second));
    EXPECT_EQ(first.picture_screen, &*app->picture_screen);
    EXPECT_EQ(first.renderer, app->renderer.get());

    const NetplaySeams seams = app->netplay_seams();
    const ScreenContext a = seams.screen_context();
    const ScreenContext b = seams.screen_context();
    EXPECT_EQ(fields(a), fields(b));
    const MatchRunnerState r1 = seams.match_runner_state();
    const MatchRunnerState r2 = seams.match_runner_state();
    EXPECT_EQ(std::memcmp(&r1, &r2, sizeof r1), 0);
    const MapSelectState m1 = seams.map_select_state();
    const MapSelectState m2 = seams.map_select_state();
    EXPECT_EQ(m1.level, m2.level);
    EXPECT_EQ(m1.app_seed, &app->app_seed);
    EXPECT_EQ(seams.scoreboard_state().gate, nullptr);
    EXPECT_EQ(seams.setup_state().campaign_key_count, &app->campaign_key_count);
    EXPECT_EQ(seams.campaign_state().app, app.get());
    EXPECT_EQ(seams.match_backdrop().simulation, &app->simulation);
    EXPECT_EQ(seams.world, &app->simulation.world);
    EXPECT_EQ(seams.stun_port, &app->options.stun_port);
    EXPECT_EQ(seams.launch, &app->options);
}

}  // namespace
}  // namespace zephon::game
