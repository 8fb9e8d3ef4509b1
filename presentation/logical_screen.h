#pragma once
// Where a frame is drawn before it reaches the window. Every screen draws on the 640 x 480
// logical screen and the window's logical presentation scales it to the window. GPU
// renderers scale each copy for free, and HD artwork keeps the window's resolution. The
// software renderer scales each copy on the processor, which at the 1280 x 960 window
// costs ten times the frame itself; there the frame is drawn at its own size into a
// texture that stays the renderer's target, and present_frame scales it once.
#include <SDL3/SDL.h>

namespace zephon::game {

inline constexpr int kLogicalScreenWidth = 640;
inline constexpr int kLogicalScreenHeight = 480;

// With the software renderer: makes a new 640 x 480 texture the renderer's target and
// returns true (the renderer owns the texture). Otherwise, or when SDL fails, the window
// stays the target and the result is false. Screenshots read back the current target, so
// there they hold the logical screen.
bool use_logical_screen_target(SDL_Renderer* renderer);

// SDL_RenderPresent for every screen. When a texture is the target, it is first copied
// across the window (through the window's logical presentation, filtered like the classic
// textures) and stays the target for the next frame. Where the window's swap does not wait for
// the frame, it waits here (frame_throttle.h).
bool present_frame(SDL_Renderer* renderer);

}  // namespace zephon::game
