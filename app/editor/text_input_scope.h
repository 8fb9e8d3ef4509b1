#pragma once
// SDL text input on the window for as long as the scope lives, and off again on every way
// out, an exception included: left on, it would keep an on-screen keyboard or input method
// open over the screens after the editor.
#include <SDL3/SDL.h>

namespace zephon::game {

class TextInputScope {
public:
    explicit TextInputScope(SDL_Window* window) : window_(window) {
        if (window_ != nullptr) SDL_StartTextInput(window_);
    }
    ~TextInputScope() {
        if (window_ != nullptr) SDL_StopTextInput(window_);
    }
    TextInputScope(const TextInputScope&) = delete;
    TextInputScope& operator=(const TextInputScope&) = delete;

private:
    SDL_Window* window_;
};

}  // namespace zephon::game
