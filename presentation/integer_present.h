#pragma once
// The software renderer's present when the window shows the logical screen at a whole
// multiple of its size with nearest filtering: every pixel becomes a k x k block, written
// straight into a texture of the window's size that is then copied unscaled. SDL's general
// scaled copy costs several times that at 1280 x 960.
#include <SDL3/SDL.h>

namespace zephon::game {

// Copies `target` (the 640 x 480 logical screen, the renderer's current target) across the
// window and leaves the window as the renderer's target; false, having changed nothing, when
// the window is not a whole multiple of the target, the filter is not nearest or SDL fails.
bool copy_to_window_integer_scaled(SDL_Renderer* renderer, SDL_Texture* target);

// Each pixel of the `width` x `height` source as a `factor` x `factor` block of the
// destination; pitches in bytes, four bytes per pixel.
void scale_pixels_by(const void* source, int source_pitch, int width, int height, int factor,
                     void* destination, int destination_pitch);

}  // namespace zephon::game
