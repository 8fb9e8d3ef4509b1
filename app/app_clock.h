#pragma once
// The one place where application code reads SDL's clocks, sleeps and presents a frame.
// Tests replace the clock with a virtual one (a sleep moves it on at once, so a whole
// round runs at full speed) and install a hook that runs once per presented frame, on the
// main thread, to push scripted events as a player would.
#include <SDL3/SDL.h>

#include <cstdint>
#include <functional>
#include <string>

namespace zephon::game {

std::uint64_t app_ticks_ms();
std::uint64_t app_ticks_ns();
void app_delay_ms(std::uint32_t ms);
void app_delay_ns(std::uint64_t ns);
// Busy-waits with a processor pause hint until the clock reads `deadline_ns`; the virtual
// clock jumps there at once.
void app_spin_until_ns(std::uint64_t deadline_ns);

// present_frame (the logical screen onto the window), then the frame hook (when one is installed)
// with the number of frames presented so far, this one included.
void app_present(SDL_Renderer* renderer);
std::uint64_t app_presented_frames();

// From now on the clocks read `start_ns` and move only when the application sleeps.
void use_virtual_clock(std::uint64_t start_ns);
void use_real_clock();
void set_frame_hook(std::function<void(std::uint64_t frame)> hook);
// Runs in app_present just before the frame is presented, while the render target still
// holds it (the event script saves frames there).
void set_present_hook(std::function<void(SDL_Renderer*)> hook);

// Tells the report hook (when one is installed) where the program is: each screen the state
// machine enters ("screen <name>") and each slide's picture ("slide <name>"), so tests can
// check the path a run took.
void app_report(const std::string& where);
void set_report_hook(std::function<void(const std::string&)> hook);

}  // namespace zephon::game
