// The video settings panel and the debug information page, driven by pushed keys.
#include <gtest/gtest.h>

#include "app/screens/debug_info.h"
#include "app/screens/video_settings.h"
#include "presentation/texture.h"
#include "tests/app_screens/screen_fixture.h"
#include "tests/presentation_support/golden_image.h"

namespace zephon::game {
namespace {

using test::key_down;

class VideoPanel : public testing::ScreenTest {
protected:
    VideoSettingsPanel panel() {
        // The panel holds pointers to the app's own flags, so each toggle lands in the app and the
        // test checks it there.
        return {context(),
                &app->uncapped,
                &app->native_cadence,
                &app->show_fps,
                &app->soft_scaling,
                &app->settings_dirty,
                0};
    }
    void run_panel(const testing::FrameEvents& events) {
        VideoSettingsPanel p = panel();
        run(events, [&p] {
            // The panel's result is not examined, so the lambda hands run a fixed 0.
            run_video_settings(p);
            return 0;
        });
    }
};

TEST_F(VideoPanel, RowsWrapAndEachToggleTakesEffectAtOnce) {
    // Known starting flags make each toggle's effect visible. Uncapped starts true so that turning
    // VSync on must turn it off.
    app->uncapped = true;
    app->native_cadence = false;
    app->show_fps = false;
    app->soft_scaling = false;
    app->settings_dirty = false;
    // Texture smoothing is process-wide, so it is zeroed first and restored at the end.
    set_texture_smoothing(0);
    // The held-key flag marks this Enter as a key repeat.
    const SDL_Event repeat_enter = key_down(SDLK_RETURN, SDL_KMOD_NONE, true);
    run_panel({{2, key_down(SDLK_UP)},      // wraps to "Soft scaling"
               {3, key_down(SDLK_RETURN)},  // soft scaling on
               {4, repeat_enter},           // held: no second toggle, no click
               {5, key_down(SDLK_DOWN)},    // wraps to "VSync"
               {6, key_down(SDLK_SPACE)},   // vsync on: uncapped off
               {7, key_down(SDLK_DOWN)},
               {8, key_down(SDLK_RIGHT)},  // native cadence on
               {9, key_down(SDLK_DOWN)},
               {10, key_down(SDLK_KP_ENTER)},  // show fps on
               {11, key_down(SDLK_X)},         // only clicks
               {12, key_down(SDLK_ESCAPE)}});
    EXPECT_FALSE(app->uncapped);
    EXPECT_TRUE(app->native_cadence);
    EXPECT_TRUE(app->show_fps);
    EXPECT_TRUE(app->soft_scaling);
    EXPECT_TRUE(app->settings_dirty);
    // Turning soft scaling on sets the low byte of the smoothing value to 1.
    EXPECT_EQ(texture_smoothing() & 0xFF, 1);
    int vsync = 0;
    ASSERT_TRUE(SDL_GetRenderVSync(app->renderer.get(), &vsync));
    EXPECT_EQ(vsync, 1);
    // Eleven keys land on frames 2 to 12; dropping the repeat leaves 10 clicks.
    EXPECT_EQ(count("play 20"), 10);  // every key but the repeat, Esc included
    set_texture_smoothing(0);
}

TEST_F(VideoPanel, AWindowCloseEndsThePanelKeepingTheChanges) {
    app->show_fps = false;
    // Two downs reach the third row and Left toggles it. The close arrives before any Escape.
    run_panel({{2, key_down(SDLK_DOWN)},
               {3, key_down(SDLK_DOWN)},
               {4, key_down(SDLK_LEFT)},
               {6, test::quit_event()}});
    EXPECT_TRUE(app->show_fps);
    SDL_Event leftover;
    // The panel consumed the quit event instead of leaving it queued for whatever runs next.
    EXPECT_FALSE(SDL_PeepEvents(&leftover, 1, SDL_PEEKEVENT, SDL_EVENT_QUIT, SDL_EVENT_QUIT));
}

TEST_F(VideoPanel, Golden) {
    app->uncapped = false;
    app->native_cadence = true;
    app->show_fps = false;
    app->soft_scaling = false;
    VideoSettingsPanel p = panel();
    // Row 2 is highlighted so the golden captures a selection.
    p.selected = 2;
    p.draw();
    EXPECT_TRUE(test::matches_golden(app->renderer.get(),
                                     "tests/app_screens/golden/video_settings.png", 2));
}

class DebugPage : public testing::ScreenTest {};

TEST_F(DebugPage, HeldEnterClosesAtOnceWithOneClick) {
    const ScreenContext c = context();
    EXPECT_EQ(run({{2, key_down(SDLK_A)},
                   {3, key_down(SDLK_A, SDL_KMOD_NONE, true)},
                   {4, key_down(SDLK_RETURN, SDL_KMOD_NONE, true)}},
                  [&c] { return run_debug_info(c); }),
              0);
    // Plain A, held A and held Enter together yield one click in total, and the held Enter still
    // closes the page with outcome 0.
    EXPECT_EQ(sink.calls, std::vector<std::string>{"play 20"});
    // Escape and keypad Enter close the page the same way.
    for (SDL_Keycode key : {SDLK_ESCAPE, SDLK_KP_ENTER}) {
        EXPECT_EQ(run({{2, key_down(key)}}, [&c] { return run_debug_info(c); }), 0);
    }
    // A window close gives outcome 12, as on the prize ring screen.
    EXPECT_EQ(run({{2, test::quit_event()}}, [&c] { return run_debug_info(c); }), 12);
}

TEST_F(DebugPage, Golden) {
    // Drawn once without running the page loop, so the golden shows the page's first frame.
    DebugInfoScreen screen{context()};
    screen.draw();
    EXPECT_TRUE(
        test::matches_golden(app->renderer.get(), "tests/app_screens/golden/debug_info.png", 2));
}

}  // namespace
}  // namespace zephon::game
