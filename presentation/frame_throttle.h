#pragma once
// Keeps an OpenGL renderer from running ahead of its own drawing where the window's buffer
// swap does not wait. A real window's swap waits for the frame before (Mesa's software
// rasteriser included), so at most a frame or two are queued. SDL's offscreen video driver
// draws into an EGL pbuffer, whose swap does nothing at all: the program then queues frame
// after frame, and Mesa's threaded rasteriser keeps every queued frame's binned scene in a
// pool that only grows, by hundreds of megabytes over an evening on a busy machine.
#include <SDL3/SDL.h>

namespace zephon::game {

// After SDL_RenderPresent: with an OpenGL renderer on the offscreen video driver, waits
// until the frame is drawn; elsewhere nothing.
void throttle_presented_frame(SDL_Renderer* renderer);

}  // namespace zephon::game
