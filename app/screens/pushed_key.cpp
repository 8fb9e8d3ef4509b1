/*
 * Builds and queues key-down events that carry the key, its scancode, the window's id and down set
 * to true.
 */
#include "app/screens/pushed_key.h"

namespace zephon::game {

SDL_Event make_pushed_key(SDL_Keycode key, SDL_Window* window) {
    SDL_Event event{};
    event.type = SDL_EVENT_KEY_DOWN;
    event.key.windowID = window != nullptr ? SDL_GetWindowID(window) : 0;
    event.key.key = key;
    event.key.scancode = SDL_GetScancodeFromKey(key, nullptr);
    event.key.down = true;
    return event;
}

void push_key_down(SDL_Keycode key, SDL_Window* window) {
    SDL_Event event = make_pushed_key(key, window);
    SDL_PushEvent(&event);
}

}  // namespace zephon::game
