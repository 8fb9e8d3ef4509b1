/*
 * Derives the period from the window's display and hands each frame's wait to the shell's
 * pace_vsync.
 */
#include "netplay/display_pacing.h"

#include "app/app_clock.h"
#include "app/frame_pacing.h"

namespace zephon::game {

DisplayPacer::DisplayPacer(SDL_Window* window)
    : period_(usable_period(display_period_ns(window))), deadline_(app_ticks_ns() + period_) {}

void DisplayPacer::pace() { pace_vsync(deadline_, period_); }

}  // namespace zephon::game
