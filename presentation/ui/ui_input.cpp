/*
 * Translates SDL input for the widget screens: a fixed switch maps navigation keys to integer
 * codes, and the renderer converts a mouse event's window position to logical coordinates.
 */
#include "presentation/ui/ui_input.h"

namespace zephon::game {

int legacy_key_code(SDL_Keycode key) {
    switch (key) {
    case SDLK_HOME: return 327;
    case SDLK_UP: return 328;
    case SDLK_PAGEUP: return 329;
    case SDLK_END: return 335;
    case SDLK_DOWN: return 336;
    case SDLK_PAGEDOWN: return 337;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return 13;
    case SDLK_ESCAPE: return 27;
    default: return 0;
    }
}

bool event_to_logical(SDL_Renderer* renderer, const SDL_Event& event, float* x, float* y) {
    float wx = 0, wy = 0;
    switch (event.type) {
    case SDL_EVENT_MOUSE_MOTION:
        wx = event.motion.x;
        wy = event.motion.y;
        break;
    case SDL_EVENT_MOUSE_BUTTON_DOWN:
    case SDL_EVENT_MOUSE_BUTTON_UP:
        wx = event.button.x;
        wy = event.button.y;
        break;
    default: return false;
    }
    float lx = wx, ly = wy;
    // The return value is ignored, so the function reports true for every mouse event even if this
    // conversion fails.
    SDL_RenderCoordinatesFromWindow(renderer, wx, wy, &lx, &ly);
    *x = lx;
    *y = ly;
    return true;
}

}  // namespace zephon::game
