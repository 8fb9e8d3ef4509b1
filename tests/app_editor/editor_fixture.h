#pragma once
// The editor tests' application: booted on a copy of the sample installation that the test
// may write into, with the events a keyboard and mouse would send.
#include <SDL3/SDL.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "tests/app_screens/screen_fixture.h"
#include "tests/presentation_assets/installations.h"

namespace zephon::game::testing {

class EditorTest : public ScreenTest {
protected:
    std::filesystem::path install() override { return copy.path(); }
    std::filesystem::path schemes() const { return copy / "DATA/SCHEMES"; }

    test::InstallCopy copy{false};
};

// A key as a keyboard sends it: the key press and then the text it types.
inline std::vector<SDL_Event> typed_key(SDL_Keycode key, const char* text) {
    SDL_Event typed{};
    typed.type = SDL_EVENT_TEXT_INPUT;
    typed.text.text = text;
    return {test::key_down(key), typed};
}

using test::text_event;

inline SDL_Event click(float x, float y, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event event{};
    event.type = SDL_EVENT_MOUSE_BUTTON_DOWN;
    event.button.button = button;
    event.button.down = true;
    event.button.clicks = 1;
    event.button.x = x;
    event.button.y = y;
    return event;
}

// Every file of a folder with its bytes.
inline std::map<std::string, std::string> folder_bytes(const std::filesystem::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::string bytes;
        if (entry.is_regular_file()) {
            std::ifstream in(entry.path(), std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), {});
        }
        files[entry.path().filename().string()] = bytes;
    }
    return files;
}

// Events at frames 2, 2 + gap, 2 + 2 gap, ...: one step per screen the step leads to.
class StepScript {
public:
    explicit StepScript(std::uint64_t gap = 4) : gap_(gap) {}
    StepScript& then(std::vector<SDL_Event> events) {
        for (const SDL_Event& e : events) list_.emplace_back(frame_, e);
        frame_ += gap_;
        return *this;
    }
    StepScript& then(const SDL_Event& event) { return then(std::vector<SDL_Event>{event}); }
    const FrameEvents& events() const { return list_; }

private:
    std::uint64_t gap_;
    std::uint64_t frame_ = 2;
    FrameEvents list_;
};

}  // namespace zephon::game::testing
