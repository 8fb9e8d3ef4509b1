#pragma once
// Sole owners of the SDL session, the window and the renderer. The application declares
// them so that the renderer goes before the window and both before SDL_Quit.
#include <SDL3/SDL.h>

#include <memory>

namespace zephon::game {

// The result of SDL_Init. While it lives, SDL was initialised by its owner; ending it
// calls SDL_Quit when the initialisation succeeded, and only then.
class SdlSession {
public:
    explicit SdlSession(bool ok) : ok(ok) {}
    ~SdlSession() {
        if (ok) {
            SDL_Quit();
            ++quit_calls_;
        }
    }
    SdlSession(const SdlSession&) = delete;
    SdlSession& operator=(const SdlSession&) = delete;

    // How often a session has shut SDL down in this process (for the shut-down tests).
    static int quit_calls() { return quit_calls_; }

    bool ok;

private:
    static inline int quit_calls_ = 0;
};

struct SdlWindowDestroyer {
    void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
};
struct SdlRendererDestroyer {
    void operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
};

using SdlWindowPtr = std::unique_ptr<SDL_Window, SdlWindowDestroyer>;
using SdlRendererPtr = std::unique_ptr<SDL_Renderer, SdlRendererDestroyer>;

}  // namespace zephon::game
