#pragma once
// Frame pacing of the screen loops: the display's refresh period and the two deadline rules.
// Vsync pacing sleeps to the next multiple of the display period and, when a frame ran late,
// starts the count again from now. Uncapped pacing keeps an even grid of about nine frames
// per simulation tick whose origin the caller moves with the ticks; it sleeps to within
// 1 ms of the deadline and spins the rest, because a sleep alone overshoots by too much.
// The rules are pure; the pace_ functions read the application clock and wait.
#include <SDL3/SDL.h>

#include <cstdint>

namespace zephon::game {

inline constexpr std::uint64_t kDefaultDisplayPeriodNs = 16'666'666;
inline constexpr std::uint64_t kUncappedPeriodNs = 5'555'555;
inline constexpr std::uint64_t kSpinMarginNs = 1'000'000;

// denominator x 10^9 / numerator when both are positive, else the default period.
std::uint64_t period_from_refresh(int numerator, int denominator);
// The refresh period of the display the window is on.
std::uint64_t display_period_ns(SDL_Window* window);

// A period of 0 would stall every deadline; it counts as 1.
inline std::uint64_t usable_period(std::uint64_t period) { return period == 0 ? 1 : period; }

struct VsyncPace {
    std::uint64_t sleep_ns = 0;       // how long to sleep now
    std::uint64_t next_deadline = 0;  // the deadline after this frame
};
// Early: sleep up to the deadline, which then moves on by one period. Late: no sleep, and
// the next deadline is one period from now.
VsyncPace vsync_pace(std::uint64_t now, std::uint64_t deadline, std::uint64_t period);

// The first grid point after `now` on the grid of `period` from `base` (the grid's first
// point when now is not past base), but never more than one period away.
std::uint64_t uncapped_deadline(std::uint64_t now, std::uint64_t base, std::uint64_t period);

// Waits as vsync_pace says; `deadline` is moved on.
void pace_vsync(std::uint64_t& deadline, std::uint64_t period);
// Waits for the uncapped deadline on the grid from `base`; returns that deadline.
std::uint64_t pace_uncapped(std::uint64_t base, std::uint64_t period);

}  // namespace zephon::game
