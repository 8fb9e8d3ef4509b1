#pragma once
// Keys that work in every screen and during a match: artwork, fullscreen, the netplay
// overlay, the frame-rate indicator, pacing and cadence. They are handled in SDL's event
// filter, before any screen sees the event, and a handled key never reaches a screen.
#include <SDL3/SDL.h>

namespace zephon::game {

class AssetStore;
class SpriteBank;

struct HotkeyContext {
    AssetStore* assets = nullptr;
    SpriteBank* sprites = nullptr;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    bool* fullscreen = nullptr;
    bool* uncapped = nullptr;
    bool* native_cadence = nullptr;
    bool* show_fps = nullptr;
    bool* net_overlay = nullptr;
    bool* dirty = nullptr;
};

class GlobalHotkeys {
public:
    // The event filter; `app` is the GameApp. True keeps the event in the queue.
    static bool SDLCALL filter(void* app, SDL_Event* event);
    static bool handle_key(const HotkeyContext& context, const SDL_Event& event);
    // The only hotkey that marks the settings as changed.
    static void toggle_fullscreen(const HotkeyContext& context);
};

}  // namespace zephon::game
