/*
 * Handles the program-wide hotkeys from inside SDL's event filter. On every event, filter rebuilds
 * a HotkeyContext of pointers into the GameApp passed as user data and hands it to handle_key.
 * That function flips the matching state and returns false to drop the event, or true to leave it
 * for the screens. Only key presses that are not auto-repeats are looked at.
 */
#include "app/global_hotkeys.h"

#include "app/game_app.h"
#include "data/platform/log.h"

namespace zephon::game {
namespace {

const char* on_off(bool on) { return on ? "on" : "off"; }

void toggle_artwork(const HotkeyContext& context) {
    AssetStore& assets = *context.assets;
    // The HD colour copies are made on the first switch to HD only; the bank then has to
    // point at them.
    if (!assets.hd_mode && assets.enable_hd_colours()) context.sprites->bind(assets);
    // The flip comes after the colour copies are made and bound, so the HD state is only switched
    // on once the bank points at usable artwork.
    assets.hd_mode = !assets.hd_mode;
    SDL_SetWindowTitle(context.window,
                       assets.hd_mode ? "Tessel Quillfire [HD]" : "Tessel Quillfire [Classic]");
    log_info("artwork mode: %s", assets.hd_mode ? "HD" : "classic");
}

}  // namespace

bool SDLCALL GlobalHotkeys::filter(void* app, SDL_Event* event) {
    auto* game = static_cast<GameApp*>(app);
    const HotkeyContext context{&game->assets,         &game->sprites,    game->window.get(),
                                game->renderer.get(),  &game->fullscreen, &game->uncapped,
                                &game->native_cadence, &game->show_fps,   &game->net_overlay,
                                &game->settings_dirty};
    return handle_key(context, *event);
}

bool GlobalHotkeys::handle_key(const HotkeyContext& context, const SDL_Event& event) {
    // Every non-key event passes through untouched, and so do held-down repeats, so holding a
    // hotkey toggles it once.
    if (event.type != SDL_EVENT_KEY_DOWN || event.key.repeat) return true;
    switch (event.key.key) {
    case SDLK_TAB: toggle_artwork(context); return false;
    case SDLK_RETURN:
        // Plain Return belongs to the screens (menus confirm with it); only Alt+Return is taken
        // for fullscreen.
        if ((event.key.mod & SDL_KMOD_ALT) == 0) return true;
        toggle_fullscreen(context);
        return false;
    case SDLK_F11: toggle_fullscreen(context); return false;
    case SDLK_F3:
        *context.net_overlay = !*context.net_overlay;
        log_info("netplay overlay: %s", on_off(*context.net_overlay));
        return false;
    case SDLK_F7:
        *context.show_fps = !*context.show_fps;
        log_info("fps indicator: %s", on_off(*context.show_fps));
        return false;
    case SDLK_F8:
        *context.uncapped = !*context.uncapped;
        // Vsync interval 0 turns it off for uncapped pacing; 1 waits for every refresh.
        SDL_SetRenderVSync(context.renderer, *context.uncapped ? 0 : 1);
        log_info("framerate: %s",
                 *context.uncapped ? "uncapped (~180 fps, native feel)" : "vsync (60 fps, smooth)");
        return false;
    case SDLK_F9:
        *context.native_cadence = !*context.native_cadence;
        log_info("cadence: %s", *context.native_cadence
                                    ? "native per-frame wall-clock (non-deterministic)"
                                    : "fixed 20 Hz + interpolation (deterministic)");
        return false;
    default: return true;
    }
}

// The marked settings let the new fullscreen state be written when the settings are next saved.
void GlobalHotkeys::toggle_fullscreen(const HotkeyContext& context) {
    *context.fullscreen = !*context.fullscreen;
    SDL_SetWindowFullscreen(context.window, *context.fullscreen);
    *context.dirty = true;
}

}  // namespace zephon::game
