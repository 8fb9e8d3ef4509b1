#include "app/game_app.h"

#include <utility>

#include "app/global_hotkeys.h"

namespace zephon::game {

GameApp::GameApp(LaunchOptions launch) : options(std::move(launch)) {
    // The moved-from record is the caller's; it holds nothing worth keeping.
    default_key_bindings(input.key_bindings);
}

GameApp::~GameApp() {
    // SDL's event filter holds this object's address; it must not outlive it.
    if (sdl) {
        SDL_EventFilter filter = nullptr;
        void* user = nullptr;
        if (SDL_GetEventFilter(&filter, &user) && user == this)
            SDL_SetEventFilter(nullptr, nullptr);
    }
    try {
        SettingsContext context = settings_context();
        save_settings(context);
    } catch (...) {
        // Shut-down reports nothing; a failed save has already been logged.
    }
    // The members go in reverse declaration order: textures, then the renderer, the
    // window, and SDL_Quit last.
}

}  // namespace zephon::game
