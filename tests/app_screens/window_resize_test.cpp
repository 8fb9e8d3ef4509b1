// A match in a real X window (run under Xvfb) with the software renderer, the window resized
// several times while it runs. After each resize every presented frame must fill the whole
// window: what the X server shows is compared with the logical frame just drawn, scaled.
// Each frame carries bands of a colour of its own, so a frame lost after a size change (the
// window still showing the one before) is seen too. The last window is kept as a PNG in the
// build folder for a person to look at.
#include <SDL3/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/app_clock.h"
#include "app/match_runner.h"
#include "presentation/logical_screen.h"
#include "tests/app_screens/x_window_pixels.h"
#include "tests/app_support/app_fixture.h"
#include "tests/presentation_assets/installations.h"
#include "tools/png/png_file.h"

namespace zephon::game {
namespace {

constexpr int kBand = 8;  // rows of the frame's own colour at its top and bottom

// 0xRRGGBB values.
bool near(std::uint32_t a, std::uint32_t b, int tolerance) {
    for (int shift = 0; shift < 24; shift += 8) {
        const int d = int((a >> shift) & 0xFFu) - int((b >> shift) & 0xFFu);
        if (d > tolerance || d < -tolerance) return false;
    }
    return true;
}

// A picture read back, either the logical frame or the window from the X server.
using Pixels = test::XWindowPixels;

std::uint32_t at(const Pixels& pixels, int x, int y) {
    return pixels.rgb[std::size_t(y) * std::size_t(pixels.width) + std::size_t(x)];
}

std::optional<Pixels> read_frame(SDL_Renderer* renderer) {
    SDL_Surface* read = SDL_RenderReadPixels(renderer, nullptr);
    if (read == nullptr) return std::nullopt;
    SDL_Surface* xrgb = SDL_ConvertSurface(read, SDL_PIXELFORMAT_XRGB8888);
    SDL_DestroySurface(read);
    if (xrgb == nullptr) return std::nullopt;
    Pixels pixels{xrgb->w, xrgb->h, {}};
    pixels.rgb.resize(std::size_t(xrgb->w) * std::size_t(xrgb->h));
    for (int y = 0; y < xrgb->h; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(xrgb->pixels) + y * xrgb->pitch;
        std::memcpy(&pixels.rgb[std::size_t(y) * std::size_t(xrgb->w)], row,
                    std::size_t(xrgb->w) * 4);
    }
    SDL_DestroySurface(xrgb);
    for (std::uint32_t& p : pixels.rgb) p &= 0xFFFFFFu;
    return pixels;
}

// How the window shows `frame` (a 640 x 480 logical frame in a 4:3 window, so no bars):
// the share of sample points over the whole window that show the frame's pixel there, and
// whether the four corners show the frame's band colour.
struct Shown {
    double matching = 0;
    bool corners = false;
};

Shown compare(const Pixels& frame, const Pixels& window, std::uint32_t band) {
    int matching = 0, samples = 0;
    for (int ly = 2; ly < frame.height; ly += 7) {
        for (int lx = 2; lx < frame.width; lx += 7) {
            // The centre of the logical pixel in the window; nearest filtering keeps it.
            const int wx = int((lx + 0.5) * window.width / frame.width);
            const int wy = int((ly + 0.5) * window.height / frame.height);
            ++samples;
            matching += near(at(window, wx, wy), at(frame, lx, ly), 8) ? 1 : 0;
        }
    }
    const int right = window.width - 3, bottom = window.height - 3;
    const bool corners = near(at(window, 2, 2), band, 8) && near(at(window, right, 2), band, 8) &&
                         near(at(window, 2, bottom), band, 8) &&
                         near(at(window, right, bottom), band, 8);
    return {double(matching) / samples, corners};
}

tools::PngImage to_png(const Pixels& pixels) {
    tools::PngImage image{pixels.width, pixels.height, {}};
    for (const std::uint32_t p : pixels.rgb) {
        image.rgba.insert(image.rgba.end(), {std::uint8_t(p >> 16), std::uint8_t(p >> 8),
                                             std::uint8_t(p), std::uint8_t(255)});
    }
    return image;
}

// How a resize reaches the program: requested after a frame and settled at once (the size
// change then comes in the next frame's own event polling), or requested while a frame is
// drawn and left for the X server to answer (it comes when that frame is presented).
enum class Arrival { BeforeNextFrame, DuringFrame };

struct Resize {
    int width, height;
    Arrival arrival;
};

TEST(WindowResize, EveryFrameFillsTheWindowAfterEachResize) {
    const char* driver = std::getenv("SDL_VIDEO_DRIVER");
    if (driver == nullptr || std::string(driver) != "x11") {
        GTEST_SKIP() << "needs an X display (run under xvfb-run with SDL_VIDEO_DRIVER=x11)";
    }
    setenv("SDL_RENDER_DRIVER", "software", 1);
    test::InstallCopy copy{false};
    std::unique_ptr<GameApp> app = test::make_app(copy.path(), false);
    ASSERT_TRUE(app->boot());
    SDL_Renderer* renderer = app->renderer.get();
    ASSERT_STREQ(SDL_GetRendererName(renderer), SDL_SOFTWARE_RENDERER);
    const SDL_PropertiesID window_properties = SDL_GetWindowProperties(app->window.get());
    void* display =
        SDL_GetPointerProperty(window_properties, SDL_PROP_WINDOW_X11_DISPLAY_POINTER, nullptr);
    const auto window = std::uint64_t(
        SDL_GetNumberProperty(window_properties, SDL_PROP_WINDOW_X11_WINDOW_NUMBER, 0));
    ASSERT_NE(display, nullptr);
    ASSERT_NE(window, 0u);
    SDL_FlushEvents(SDL_EVENT_FIRST, SDL_EVENT_LAST);

    const std::vector<Resize> resizes = {
        {800, 600, Arrival::BeforeNextFrame},  {1280, 960, Arrival::BeforeNextFrame},
        {960, 720, Arrival::DuringFrame},      {1280, 960, Arrival::DuringFrame},
        {640, 480, Arrival::BeforeNextFrame},  {1024, 768, Arrival::DuringFrame},
        {1280, 960, Arrival::BeforeNextFrame},
    };
    constexpr std::uint64_t kWarmUp = 20;     // frames before the first resize
    constexpr std::uint64_t kFramesEach = 6;  // frames checked after each resize

    app->seat_kind = {1, 1, 0, 0, 0, 0, 0, 0, 0, 0};
    app->game_seconds = 60;
    MatchRunner runner{app->screen_context(), app->match_runner_state()};
    test::VirtualClock clock;
    const std::uint64_t first = app_presented_frames();
    std::optional<Pixels> frame;
    std::optional<Pixels> last_window;
    std::uint32_t band = 0;
    std::size_t next_resize = 0;
    std::uint64_t resized_at = 0;  // the last frame presented before the new size
    std::uint64_t checked = 0;
    bool during_frame = false;  // a resize was requested while this frame was drawn

    const auto due = [&](std::uint64_t n) {
        return next_resize < resizes.size() && n == kWarmUp + next_resize * (kFramesEach + 1);
    };
    set_present_hook([&](SDL_Renderer* r) {
        const std::uint64_t n = app_presented_frames() + 1 - first;
        if (due(n) && resizes[next_resize].arrival == Arrival::DuringFrame) {
            const Resize& resize = resizes[next_resize];
            SDL_SetWindowSize(app->window.get(), resize.width, resize.height);
            test::sync_x_display(display);  // the server's answer waits in the queue
            during_frame = true;
        }
        // Bands of this frame's own colour at the top and bottom of the logical screen.
        const auto red = Uint8(40 + (n * 37) % 200), green = Uint8(255 - (n * 53) % 200),
                   blue = Uint8((n * 91) % 256);
        band = std::uint32_t(red) << 16 | std::uint32_t(green) << 8 | blue;
        SDL_SetRenderDrawColor(r, red, green, blue, 255);
        const SDL_FRect top{0, 0, float(kLogicalScreenWidth), float(kBand)};
        const SDL_FRect bottom{0, float(kLogicalScreenHeight - kBand), float(kLogicalScreenWidth),
                               float(kBand)};
        SDL_RenderFillRect(r, &top);
        SDL_RenderFillRect(r, &bottom);
        frame = read_frame(r);
    });
    set_frame_hook([&](std::uint64_t presented) {
        const std::uint64_t n = presented - first;
        if (during_frame) {
            // This frame was presented at the old size; the new one counts from the next.
            during_frame = false;
            resized_at = n;
            ++next_resize;
        } else if (resized_at != 0 && n <= resized_at + kFramesEach) {
            const Resize& resize = resizes[next_resize - 1];
            last_window = test::read_x_window(display, window);
            ASSERT_TRUE(frame.has_value());
            ASSERT_TRUE(last_window.has_value());
            ++checked;
            const std::string where = std::to_string(resize.width) + "x" +
                                      std::to_string(resize.height) + ", frame " +
                                      std::to_string(n - resized_at) + " after the resize";
            ASSERT_EQ(last_window->width, resize.width) << where;
            ASSERT_EQ(last_window->height, resize.height) << where;
            const Shown shown = compare(*frame, *last_window, band);
            EXPECT_GT(shown.matching, 0.97) << where;
            EXPECT_TRUE(shown.corners) << where << ": not this frame across the whole window";
        }
        if (due(n + 1) && resizes[next_resize].arrival == Arrival::BeforeNextFrame) {
            const Resize& resize = resizes[next_resize];
            SDL_SetWindowSize(app->window.get(), resize.width, resize.height);
            SDL_SyncWindow(app->window.get());
            resized_at = n;
            ++next_resize;
        }
        if (next_resize == resizes.size() && n == resized_at + kFramesEach) {
            SDL_Event quit = test::quit_event();
            SDL_PushEvent(&quit);
        }
    });
    EXPECT_EQ(runner.run(), kOutcomeWindowClosed);
    set_frame_hook(nullptr);
    set_present_hook(nullptr);
    EXPECT_EQ(next_resize, resizes.size());
    EXPECT_EQ(checked, resizes.size() * kFramesEach);

    ASSERT_TRUE(last_window.has_value());
    const char* build = std::getenv("ZEPHON_BUILD_DIR");
    ASSERT_NE(build, nullptr);
    const std::filesystem::path folder = std::filesystem::path(build) / "app-window";
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(tools::write_png(folder / "match-resized-xvfb.png", to_png(*last_window)));
}

}  // namespace
}  // namespace zephon::game
