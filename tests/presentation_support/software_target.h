#pragma once
// SDL's software renderer drawing into a 640 x 480 surface, with no window: the render
// target of every presentation test.
#include <SDL3/SDL.h>
#include <gtest/gtest.h>

namespace zephon::test {

class SoftwareTarget {
public:
    SoftwareTarget(int width = 640, int height = 480);
    ~SoftwareTarget();
    SoftwareTarget(const SoftwareTarget&) = delete;
    SoftwareTarget& operator=(const SoftwareTarget&) = delete;

    SDL_Renderer* renderer() const { return renderer_; }
    // Clears the target to an opaque colour.
    void clear(Uint8 r = 0, Uint8 g = 0, Uint8 b = 0);
    // One pixel of the target as read back from the renderer, packed 0xRRGGBBAA.
    Uint32 pixel(int x, int y) const;

private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

}  // namespace zephon::test
