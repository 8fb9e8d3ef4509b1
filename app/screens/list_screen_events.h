#pragma once
// The input rule shared by the screens built on a file list (help browser, campaign and
// scheme pickers): pointer motion and left-button presses go to the screen in logical
// coordinates, key-downs with the sound sink; every other event is ignored.
#include <SDL3/SDL.h>

#include "presentation/audio/sound_sink.h"
#include "presentation/ui/ui_input.h"

namespace zephon::game {

template <class Screen>
void route_list_event(SDL_Renderer* renderer, const SDL_Event& event, Screen& screen,
                      SoundSink& sound) {
    float x = 0, y = 0;
    if (event_to_logical(renderer, event, &x, &y)) {
        if (event.type == SDL_EVENT_MOUSE_MOTION) {
            screen.mouse_motion(x, y, event.motion.state != 0);
        } else if (event.button.button == SDL_BUTTON_LEFT) {
            if (event.type == SDL_EVENT_MOUSE_BUTTON_DOWN) {
                screen.mouse_down(x, y);
            } else {
                screen.mouse_up(x, y);
            }
        }
    } else if (event.type == SDL_EVENT_KEY_DOWN) {
        screen.key(event.key.key, sound);
    }
}

}  // namespace zephon::game
