#pragma once
// The pacing every netplay page and screen shares: one frame per refresh of the display
// that shows the window (16,666,666 ns when the display gives no rate). The period comes
// from the shell's display_period_ns; the deadline rule is the shell's vsync rule (sleep to
// the deadline, then max(now, deadline) + period).
#include <SDL3/SDL.h>

#include <cstdint>

namespace zephon::game {

class DisplayPacer {
public:
    // The first deadline is one period from now.
    explicit DisplayPacer(SDL_Window* window);
    // After a presented frame: sleeps until the deadline and moves it on.
    void pace();
    std::uint64_t period() const { return period_; }

private:
    std::uint64_t period_;
    std::uint64_t deadline_;
};

}  // namespace zephon::game
