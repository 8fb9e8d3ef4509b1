#include "app/app_clock.h"

#include <utility>

namespace zephon::game {
namespace {

struct ClockState {
    bool virtual_time = false;
    std::uint64_t now_ns = 0;
    std::uint64_t frames = 0;
    std::function<void(std::uint64_t)> hook;
    std::function<void(const std::string&)> report;
};

ClockState& state() {
    static ClockState clock;
    return clock;
}

// Tells the core it is spinning, so a sibling hyper-thread gets the pipeline meanwhile.
void cpu_pause() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#endif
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

void app_spin_until_ns(std::uint64_t deadline_ns) {
    if (state().virtual_time) {
        if (state().now_ns < deadline_ns) state().now_ns = deadline_ns;
        return;
    }
    while (SDL_GetTicksNS() < deadline_ns) cpu_pause();
}

void app_delay_ms(std::uint32_t ms) { app_delay_ns(std::uint64_t{ms} * 1000000u); }

void app_present(SDL_Renderer* renderer) {
    if (state().virtual_time) {
        // A renderer that cannot wait for the display keeps vsync by sleeping in real time,
        // which means nothing on the virtual clock: present without it, then put it back.
        int vsync = 0;
        SDL_GetRenderVSync(renderer, &vsync);
        if (vsync != 0) SDL_SetRenderVSync(renderer, 0);
        SDL_RenderPresent(renderer);
        if (vsync != 0) SDL_SetRenderVSync(renderer, vsync);
    } else {
        SDL_RenderPresent(renderer);
    }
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

void app_report(const std::string& where) {
    if (state().report) state().report(where);
}

void set_report_hook(std::function<void(const std::string&)> hook) {
    state().report = std::move(hook);
}

}  // namespace zephon::game
