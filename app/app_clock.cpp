#include "app/app_clock.h"

#include <utility>

namespace zephon::game {
namespace {

struct ClockState {
    bool virtual_time = false;
    std::uint64_t now_ns = 0;
    std::uint64_t frames = 0;
    std::function<void(std::uint64_t)> hook;
};

ClockState& state() {
    static ClockState clock;
    return clock;
}

}  // namespace

std::uint64_t app_ticks_ns() { return state().virtual_time ? state().now_ns : SDL_GetTicksNS(); }

std::uint64_t app_ticks_ms() { return app_ticks_ns() / 1000000u; }

void app_delay_ns(std::uint64_t ns) {
    if (state().virtual_time) {
        state().now_ns += ns;
    } else {
        SDL_DelayNS(ns);
    }
}

void app_delay_ms(std::uint32_t ms) { app_delay_ns(std::uint64_t{ms} * 1000000u); }

void app_present(SDL_Renderer* renderer) {
    SDL_RenderPresent(renderer);
    const std::uint64_t frame = ++state().frames;
    if (state().hook) state().hook(frame);
}

std::uint64_t app_presented_frames() { return state().frames; }

void use_virtual_clock(std::uint64_t start_ns) {
    state().virtual_time = true;
    state().now_ns = start_ns;
}

void use_real_clock() { state().virtual_time = false; }

void set_frame_hook(std::function<void(std::uint64_t frame)> hook) {
    state().hook = std::move(hook);
}

}  // namespace zephon::game
