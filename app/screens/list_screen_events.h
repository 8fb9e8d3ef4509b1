#pragma once
// What the screens built on a file list (help browser, campaign and scheme pickers) share.
#include <SDL3/SDL.h>

#include "app/app_clock.h"
#include "presentation/audio/audio_engine.h"
#include "presentation/audio/sound_sink.h"
#include "presentation/screen_context.h"
#include "presentation/ui/ui_input.h"

namespace zephon::game {

// The input rule: pointer motion and left-button presses go to the screen in logical
// coordinates, key-downs with the sound sink; every other event is ignored.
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

// One frame of a screen built on a file list: the music kept fed, the screen drawn over
// black and presented, then a short rest.
template <class Screen>
void present_list_frame(const ScreenContext& context, const Screen& screen) {
    pump_music(context.sound);
    if (SDL_Renderer* renderer = context.renderer) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        screen.draw(renderer);
        app_present(renderer);
    }
    app_delay_ms(2);
}

}  // namespace zephon::game
