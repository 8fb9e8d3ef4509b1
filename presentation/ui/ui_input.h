#pragma once
// Input translation for the widget screens: navigation keys as the codes the list screens
// compare against, and mouse events in the 640 x 480 logical space.
#include <SDL3/SDL.h>

namespace zephon::game {

// Home 327, Up 328, Page Up 329, End 335, Down 336, Page Down 337 (256 plus the keyboard scan
// code of the cursor block); Return and keypad Enter 13; Escape 27; every other key 0.
int legacy_key_code(SDL_Keycode key);

// Mouse motion, button-down and button-up: the event's window position in logical
// coordinates, and true. Any other event: false, leaving x and y alone.
bool event_to_logical(SDL_Renderer* renderer, const SDL_Event& event, float* x, float* y);

}  // namespace zephon::game
