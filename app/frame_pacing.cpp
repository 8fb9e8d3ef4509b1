/*
 * Implements the pacing rules declared in the header: it turns a display mode's refresh rate into
 * a period in nanoseconds, picks the next vsync or uncapped deadline, and waits for it on the
 * application clock, falling back to the default 60 Hz period whenever SDL cannot say.
 */
#include "app/frame_pacing.h"

#include <algorithm>

#include "app/app_clock.h"

namespace zephon::game {

std::uint64_t period_from_refresh(int numerator, int denominator) {
    if (numerator <= 0 || denominator <= 0) return kDefaultDisplayPeriodNs;
    // The product is taken in 64 bits before dividing, so the fraction is kept. For example,
    // 60000/1001 Hz gives 1001 × 10^9 / 60000 = 16,683,333 ns.
    return static_cast<std::uint64_t>(denominator) * 1'000'000'000u /
           static_cast<std::uint64_t>(numerator);
}

std::uint64_t display_period_ns(SDL_Window* window) {
    if (window == nullptr) return kDefaultDisplayPeriodNs;
    // A window whose display cannot be found, or a display without a current mode, gives a null
    // mode here and so the default period.
    const SDL_DisplayMode* mode = SDL_GetCurrentDisplayMode(SDL_GetDisplayForWindow(window));
    if (mode == nullptr) return kDefaultDisplayPeriodNs;
    return period_from_refresh(mode->refresh_rate_numerator, mode->refresh_rate_denominator);
}

VsyncPace vsync_pace(std::uint64_t now, std::uint64_t deadline, std::uint64_t period) {
    period = usable_period(period);
    // For example, period 16, deadline 32 and now 26 sleep 6 and move the deadline to 48. At now
    // 40 (late) there is no sleep, and the next deadline is 56.
    if (now < deadline) return VsyncPace{deadline - now, deadline + period};
    return VsyncPace{0, now + period};
}

std::uint64_t uncapped_deadline(std::uint64_t now, std::uint64_t base, std::uint64_t period) {
    period = usable_period(period);
    // For example, base 0, period 5 and now 12 give k = 2, so the deadline is 15. At now 10 it is
    // also 15, strictly after now. With base 100 ahead of now 10, the min clamps it to 15.
    const std::uint64_t k = now > base ? (now - base) / period : 0;
    return std::min(base + (k + 1) * period, now + period);
}

void pace_vsync(std::uint64_t& deadline, std::uint64_t period) {
    const VsyncPace pace = vsync_pace(app_ticks_ns(), deadline, period);
    if (pace.sleep_ns > 0) app_delay_ns(pace.sleep_ns);
    deadline = pace.next_deadline;
}

std::uint64_t pace_uncapped(std::uint64_t base, std::uint64_t period) {
    const std::uint64_t now = app_ticks_ns();
    const std::uint64_t next = uncapped_deadline(now, base, period);
    // The deadline is always after now and at most one period away, so this subtraction cannot
    // wrap. Gaps under the spin margin are spun entirely.
    if (next - now > kSpinMarginNs) app_delay_ns(next - now - kSpinMarginNs);
    app_spin_until_ns(next);
    return next;
}

}  // namespace zephon::game
