#pragma once
// Helpers for tests that run the application in process: a GameApp over an installation,
// the virtual clock, and events scripted by presented frame, pushed as a player would press.
#include <SDL3/SDL.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <vector>

#include "app/game_app.h"
#include "tests/presentation_assets/installations.h"

namespace zephon::test {

// A GameApp on the given installation (the first positional argument of a command line).
std::unique_ptr<game::GameApp> make_app(const std::filesystem::path& install,
                                        bool automated = false);

// Sizes the window and presents one frame, as the program's next frame would: the size
// change is taken up at a present, so a test that draws next draws on the new size.
void resize_window(game::GameApp& app, int width, int height);

// The application's clocks stand still except when it sleeps, for as long as this lives.
class VirtualClock {
public:
    explicit VirtualClock(std::uint64_t start_ns = 1'000'000'000);
    ~VirtualClock();
    VirtualClock(const VirtualClock&) = delete;
    VirtualClock& operator=(const VirtualClock&) = delete;
};

// Events pushed into SDL's queue right after the given presented frame (counted from the
// moment the script is made), on the main thread, as the frame hook runs.
class EventScript {
public:
    EventScript();
    ~EventScript();
    EventScript(const EventScript&) = delete;
    EventScript& operator=(const EventScript&) = delete;

    void at(std::uint64_t frame, const SDL_Event& event);
    std::uint64_t frames_seen() const { return seen_; }

private:
    std::uint64_t first_ = 0;
    std::uint64_t seen_ = 0;
    std::multimap<std::uint64_t, SDL_Event> events_;
};

SDL_Event key_down(SDL_Keycode key, SDL_Keymod mod = SDL_KMOD_NONE, bool repeat = false);
SDL_Event quit_event();
// Typed text, pointing at `text` (handed straight to a screen; it is not copied).
SDL_Event text_event(const char* text);
// A left-button press (down) or release at a point in logical coordinates.
SDL_Event mouse_button(bool down, SDL_FPoint at);

}  // namespace zephon::test
