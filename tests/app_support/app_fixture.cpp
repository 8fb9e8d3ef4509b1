/*
 * Builds a GameApp over an installation folder, resizes its window, switches to the virtual clock
 * for a scope, and feeds SDL events by presented frame. EventScript installs a frame hook that
 * turns each presented-frame count into an offset from the count at construction and pushes every
 * event filed under that offset. The destructors of EventScript and VirtualClock undo what their
 * constructors set up, so their lifetimes bound the effect.
 */
#include "tests/app_support/app_fixture.h"

#include "app/app_clock.h"
#include "presentation/logical_screen.h"

namespace zephon::test {

std::unique_ptr<game::GameApp> make_app(const std::filesystem::path& install, bool automated) {
    game::LaunchOptions options;
    options.install_path = install;
    options.automated = automated;
    return std::make_unique<game::GameApp>(std::move(options));
}

void resize_window(game::GameApp& app, int width, int height) {
    SDL_SetWindowSize(app.window.get(), width, height);
    game::present_frame(app.renderer.get());
}

VirtualClock::VirtualClock(std::uint64_t start_ns) { game::use_virtual_clock(start_ns); }
VirtualClock::~VirtualClock() { game::use_real_clock(); }

// first_ is read when the script is made, so the first frame presented afterwards arrives as
// offset 1.
EventScript::EventScript() : first_(game::app_presented_frames()) {
    // The hook captures this, which is why the destructor clears it.
    game::set_frame_hook([this](std::uint64_t frame) {
        seen_ = frame - first_;
        // Several events filed at one offset come out of the multimap in the order at() added
        // them. They stay stored, and each offset is acted on only when the count reaches it.
        const auto range = events_.equal_range(seen_);
        for (auto it = range.first; it != range.second; ++it) {
            // Pushed from a local copy because SDL_PushEvent takes a non-const pointer.
            SDL_Event event = it->second;
            SDL_PushEvent(&event);
        }
    });
}

EventScript::~EventScript() { game::set_frame_hook(nullptr); }

void EventScript::at(std::uint64_t frame, const SDL_Event& event) { events_.emplace(frame, event); }

SDL_Event text_event(const char* text) {
    SDL_Event event{};
    event.type = SDL_EVENT_TEXT_INPUT;
    event.text.text = text;
    return event;
}

SDL_Event mouse_button(bool down, SDL_FPoint at) {
    SDL_Event event{};
    event.type = down ? SDL_EVENT_MOUSE_BUTTON_DOWN : SDL_EVENT_MOUSE_BUTTON_UP;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.down = down;
    event.button.x = at.x;
    event.button.y = at.y;
    return event;
}

SDL_Event key_down(SDL_Keycode key, SDL_Keymod mod, bool repeat) {
    SDL_Event event{};
    event.type = SDL_EVENT_KEY_DOWN;
    event.key.key = key;
    event.key.mod = mod;
    event.key.repeat = repeat;
    event.key.down = true;
    // The scancode is derived from the key with no modifier state, so code that reads either field
    // sees a matching press.
    event.key.scancode = SDL_GetScancodeFromKey(key, nullptr);
    return event;
}

SDL_Event quit_event() {
    SDL_Event event{};
    event.type = SDL_EVENT_QUIT;
    return event;
}

}  // namespace zephon::test
