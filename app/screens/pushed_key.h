#pragma once
// Menu screens and picture pages turn gamepad buttons into key presses pushed into SDL's
// queue, so they handle keys only. SDL 3's key event carries `down`, a scancode and a window;
// a key event with those left zero would read as a release, so every pushed key sets them.
#include <SDL3/SDL.h>

namespace zephon::game {

SDL_Event make_pushed_key(SDL_Keycode key, SDL_Window* window);
void push_key_down(SDL_Keycode key, SDL_Window* window);

}  // namespace zephon::game
