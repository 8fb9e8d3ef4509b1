// The software renderer's present: the logical screen reaches the window as k x k blocks
// when the window is a whole multiple of it with nearest filtering, and through SDL's
// scaled copy otherwise.
#include "presentation/integer_present.h"

#include <gtest/gtest.h>

#include <array>

#include "presentation/logical_screen.h"
#include "presentation/texture.h"

namespace zephon::game {
namespace {

struct Rgb {
    Uint8 r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

Rgb pixel_of(SDL_Surface* surface, int x, int y) {
    Rgb c;
    SDL_ReadSurfacePixel(surface, x, y, &c.r, &c.g, &c.b, nullptr);
    return c;
}

// A window and software renderer as the program makes them, drawing a pattern with a
// different colour in every pixel's neighbourhood on the logical screen.
class WindowedSoftware {
public:
    WindowedSoftware(int width, int height) {
        SDL_InitSubSystem(SDL_INIT_VIDEO);
        window_ = SDL_CreateWindow("present", width, height, 0);
        renderer_ =
            window_ != nullptr ? SDL_CreateRenderer(window_, SDL_SOFTWARE_RENDERER) : nullptr;
        if (renderer_ == nullptr) return;
        SDL_SetRenderLogicalPresentation(renderer_, kLogicalScreenWidth, kLogicalScreenHeight,
                                         SDL_LOGICAL_PRESENTATION_STRETCH);
        ready_ = use_logical_screen_target(renderer_);
    }
    ~WindowedSoftware() {
        if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
        if (window_ != nullptr) SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    bool ready() const { return ready_; }
    SDL_Renderer* renderer() const { return renderer_; }

    void draw_pattern() const {
        for (int y = 0; y < kLogicalScreenHeight; y += 3) {
            for (int x = 0; x < kLogicalScreenWidth; x += 5) {
                SDL_SetRenderDrawColor(renderer_, Uint8(x), Uint8(y), Uint8(x + y), 255);
                const SDL_FRect cell{float(x), float(y), 3, 2};
                SDL_RenderFillRect(renderer_, &cell);
            }
        }
    }
    // The window as shown, and the logical screen as drawn.
    std::array<SDL_Surface*, 2> read_back() const {
        SDL_Texture* target = SDL_GetRenderTarget(renderer_);
        SDL_Surface* logical = SDL_RenderReadPixels(renderer_, nullptr);
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_Surface* shown = SDL_RenderReadPixels(renderer_, nullptr);
        SDL_SetRenderTarget(renderer_, target);
        return {shown, logical};
    }

private:
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool ready_ = false;
};

TEST(IntegerPresent, WholeMultiplesShowEveryPixelAsABlock) {
    const struct {
        int width, height, smoothing;
        bool integer_path;
    } cases[] = {
        {1280, 960, 0, true}, {1920, 1440, 0, true}, {1000, 750, 0, false}, {1280, 960, 1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " smoothing " +
                     std::to_string(c.smoothing));
        set_texture_smoothing(c.smoothing);
        WindowedSoftware screen(c.width, c.height);
        ASSERT_TRUE(screen.ready());
        SDL_Texture* target = SDL_GetRenderTarget(screen.renderer());
        screen.draw_pattern();
        // Presented twice: the second present reuses what the first one made.
        for (int round = 0; round < 2; ++round) {
            screen.draw_pattern();
            EXPECT_EQ(copy_to_window_integer_scaled(screen.renderer(), target), c.integer_path);
            SDL_SetRenderTarget(screen.renderer(), target);
        }
        ASSERT_TRUE(present_frame(screen.renderer()));
        EXPECT_EQ(SDL_GetRenderTarget(screen.renderer()), target);
        const auto [shown, logical] = screen.read_back();
        ASSERT_TRUE(shown != nullptr && logical != nullptr);
        ASSERT_EQ(shown->w, c.width);
        // Otherwise SDL's own scaled copy shows the frame; that one is SDL's to get right.
        const int factor = c.integer_path ? c.width / kLogicalScreenWidth : 0;
        int wrong = 0;
        for (int y = 0; factor > 0 && y < c.height; ++y) {
            for (int x = 0; x < c.width; ++x) {
                if (!(pixel_of(shown, x, y) == pixel_of(logical, x / factor, y / factor))) ++wrong;
            }
        }
        EXPECT_EQ(wrong, 0);
        SDL_DestroySurface(shown);
        SDL_DestroySurface(logical);
    }
    set_texture_smoothing(0);
}

}  // namespace
}  // namespace zephon::game
