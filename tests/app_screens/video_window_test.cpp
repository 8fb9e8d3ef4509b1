// The video settings in a real X window (run under Xvfb with the default renderer choice):
// each row toggled with pushed keys takes effect on the window's renderer at once, the next
// match frames follow the flags, and the save writes the four keys. A screenshot of the
// options screen from that window is kept in the build folder for a person to look at.
#include <SDL3/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "app/app_clock.h"
#include "app/match_runner.h"
#include "app/screens/options_screen.h"
#include "app/screens/video_settings.h"
#include "presentation/texture.h"
#include "tests/app_support/app_fixture.h"
#include "tests/foundation/environment.h"
#include "tests/presentation_assets/installations.h"
#include "tools/png/png_file.h"

namespace zephon::game {
namespace {

using test::key_down;

std::optional<tools::PngImage> read_back(SDL_Renderer* renderer, const SDL_Rect* area) {
    SDL_Surface* read = SDL_RenderReadPixels(renderer, area);
    if (read == nullptr) return std::nullopt;
    SDL_Surface* rgba = SDL_ConvertSurface(read, SDL_PIXELFORMAT_ABGR8888);
    SDL_DestroySurface(read);
    if (rgba == nullptr) return std::nullopt;
    tools::PngImage image{rgba->w, rgba->h, {}};
    image.rgba.resize(std::size_t(rgba->w) * std::size_t(rgba->h) * 4);
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch;
        std::copy_n(row, rgba->w * 4, image.rgba.begin() + std::ptrdiff_t(y) * rgba->w * 4);
    }
    SDL_DestroySurface(rgba);
    return image;
}

class VideoWindow : public ::testing::Test {
protected:
    void SetUp() override {
        const char* driver = std::getenv("SDL_VIDEO_DRIVER");
        if (driver == nullptr || std::string(driver) != "x11") {
            GTEST_SKIP() << "needs an X display (run under xvfb-run with SDL_VIDEO_DRIVER=x11)";
        }
        // The renderer the program would choose for itself.
        unsetenv("SDL_RENDER_DRIVER");
        unsetenv("SDL_FRAMEBUFFER_ACCELERATION");
        app = test::make_app(copy.path(), false);
        ASSERT_TRUE(app->boot());
        SDL_FlushEvents(SDL_EVENT_FIRST, SDL_EVENT_LAST);
    }
    void TearDown() override { set_frame_hook(nullptr); }

    // Toggles row `row` of the panel with pushed keys, as a player would.
    void toggle_row(int row) {
        VideoSettingsPanel panel{app->screen_context(), &app->uncapped,     &app->native_cadence,
                                 &app->show_fps,        &app->soft_scaling, &app->settings_dirty};
        test::EventScript script;
        std::uint64_t at = 2;
        for (int i = 0; i < row; ++i) script.at(at++, key_down(SDLK_DOWN));
        script.at(at++, key_down(SDLK_RETURN));
        script.at(at, key_down(SDLK_ESCAPE));
        run_video_settings(panel);
    }

    // A two-pixel black and white classic texture drawn eight times wider: nearest scaling
    // keeps a hard edge, linear scaling leaves greys between.
    bool edge_is_blended() {
        RgbaImage image;
        image.width = 2;
        image.height = 1;
        image.rgba = {0, 0, 0, 255, 255, 255, 255, 255};
        SDL_Renderer* renderer = app->renderer.get();
        SDL_Texture* texture = make_texture(renderer, image, false, nullptr);
        EXPECT_NE(texture, nullptr);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        const SDL_FRect dst{0, 0, 16, 8};
        SDL_RenderTexture(renderer, texture, nullptr, &dst);
        const SDL_Rect area{0, 0, 16, 1};
        const auto pixels = read_back(renderer, &area);
        destroy_texture(texture);
        bool grey = false;
        for (int x = 0; pixels && x < 16; ++x) {
            const std::uint8_t v = pixels->rgba[std::size_t(x) * 4];
            grey = grey || (v > 16 && v < 240);
        }
        return grey;
    }

    test::InstallCopy copy{false};
    std::unique_ptr<GameApp> app;
};

TEST_F(VideoWindow, EachToggleTakesEffectOnTheWindowAndIsSaved) {
    SDL_Renderer* renderer = app->renderer.get();
    ASSERT_FALSE(app->uncapped);
    int vsync = -1;
    for (const bool expected_uncapped : {true, false}) {
        toggle_row(0);
        EXPECT_EQ(app->uncapped, expected_uncapped);
        ASSERT_TRUE(SDL_GetRenderVSync(renderer, &vsync));
        EXPECT_EQ(vsync, expected_uncapped ? 0 : 1);
    }

    const Picture& classic = app->assets.picture("MAINMENU");
    ASSERT_NE(classic.texture, nullptr);
    for (const bool soft : {true, false}) {
        toggle_row(3);
        ASSERT_EQ(app->soft_scaling, soft);
        SDL_ScaleMode mode = SDL_SCALEMODE_NEAREST;
        ASSERT_TRUE(SDL_GetTextureScaleMode(classic.texture, &mode));
        EXPECT_EQ(mode, soft ? SDL_SCALEMODE_LINEAR : SDL_SCALEMODE_NEAREST);
        EXPECT_EQ(edge_is_blended(), soft);
    }

    // The next match frames: the indicator in the top right corner and the chosen cadence.
    toggle_row(2);
    ASSERT_TRUE(app->show_fps);
    toggle_row(1);
    ASSERT_TRUE(app->native_cadence);
    app->seat_kind = {1, 1, 0, 0, 0, 0, 0, 0, 0, 0};
    app->game_seconds = 2;
    MatchRunner runner{app->screen_context(), app->match_runner_state()};
    int carried = 0;  // frames that ended between two fixed ticks
    {
        test::VirtualClock clock;
        const std::uint64_t first = app_presented_frames();
        set_frame_hook([&](std::uint64_t frame) {
            carried += app->simulation.accumulator_ms != 0;
            if (frame - first != 40) return;
            SDL_Event quit = test::quit_event();
            SDL_PushEvent(&quit);
        });
        EXPECT_EQ(runner.run(), kOutcomeWindowClosed);
        set_frame_hook(nullptr);
    }
    EXPECT_GT(carried, 0);  // native cadence moves the world by each frame's own time
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    runner.draw_fps(60);
    const SDL_Rect corner{540, 0, 100, 40};
    const auto indicator = read_back(renderer, &corner);
    ASSERT_TRUE(indicator.has_value());
    EXPECT_TRUE(std::any_of(indicator->rgba.begin(), indicator->rgba.end(),
                            [](std::uint8_t v) { return v > 128; }));

    // A screenshot of the options screen in this window, kept for a person to look at.
    OptionsScreen options;
    options.store = &app->assets;
    options.font = &app->font;
    options.init(app->settings, "GLUE1");
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    options.draw(renderer);
    const auto shot = read_back(renderer, nullptr);
    ASSERT_TRUE(shot.has_value());
    const char* build = std::getenv("ZEPHON_BUILD_DIR");
    ASSERT_NE(build, nullptr);
    const std::filesystem::path folder = std::filesystem::path(build) / "app-window";
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(tools::write_png(folder / "options-screen-xvfb.png", *shot));
    SDL_RenderPresent(renderer);

    app.reset();  // saves
    std::ifstream in(copy / "options.ini");
    std::stringstream text;
    text << in.rdbuf();
    for (const char* line : {"vsync=1", "native_cadence=1", "show_fps=1", "soft_scaling=0"}) {
        EXPECT_NE(text.str().find(line), std::string::npos) << line << "\n" << text.str();
    }
}

}  // namespace
}  // namespace zephon::game
