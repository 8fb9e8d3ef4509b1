// Proves that SDL 3 runs headless here: offscreen video, dummy audio, software renderer.
#include <SDL3/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/foundation/environment.h"

// Draws one rectangle into a 640x480 logical screen, letterboxed in a 1280x960 window, and reads a
// pixel back.
TEST(SdlSmoke, DrawsIntoTheLogicalScreenAndReadsItBack) {
    // An overwrite flag of 0 keeps any driver the environment has already chosen.
    setenv("SDL_VIDEO_DRIVER", "offscreen", 0);
    setenv("SDL_AUDIO_DRIVER", "dummy", 0);
    ASSERT_TRUE(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO)) << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("Tessel Quillfire", 1280, 960, 0);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    SDL_Renderer* renderer = SDL_CreateRenderer(window, "software");
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    // 1280x960 is exactly twice 640x480, so letterboxing adds no bars and each logical pixel
    // covers 2x2 window pixels.
    ASSERT_TRUE(
        SDL_SetRenderLogicalPresentation(renderer, 640, 480, SDL_LOGICAL_PRESENTATION_LETTERBOX));

    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_SetRenderDrawColor(renderer, 200, 40, 20, 255);
    // The rectangle spans logical x 20 to 60 and y 68 to 104, so the probed point (30, 80) lies
    // inside it.
    const SDL_FRect cell{20, 68, 40, 36};  // the board's top-left tile
    SDL_RenderFillRect(renderer, &cell);

    // Logical (30, 80) lands at window (60, 160) at twice the size.
    const SDL_Rect probe{60, 160, 1, 1};
    // The returned surface belongs to the caller and is destroyed once the pixel is read.
    SDL_Surface* pixels = SDL_RenderReadPixels(renderer, &probe);
    ASSERT_NE(pixels, nullptr) << SDL_GetError();
    Uint8 r = 0, g = 0, b = 0, a = 0;
    ASSERT_TRUE(SDL_ReadSurfacePixel(pixels, 0, 0, &r, &g, &b, &a));
    EXPECT_EQ(r, 200);
    EXPECT_EQ(g, 40);
    EXPECT_EQ(b, 20);
    SDL_DestroySurface(pixels);

    // Objects are destroyed in reverse order of creation, and SDL_Quit comes last.
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
}
