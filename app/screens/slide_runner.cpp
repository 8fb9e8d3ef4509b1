/*
 * Shows one picture page as a self-contained loop. run_slide seeds a SlideRunner with the
 * display's frame period and its first deadline. Each pass drains events, ticks the page, checks
 * either the gate or the page's own end, and then draws and presents a frame paced against that
 * deadline. result and running carry the outcome out of the loop; the one exception is a window
 * close, which returns 12 at once.
 */
#include "app/screens/slide_runner.h"

#include "app/app_clock.h"
#include "app/frame_pacing.h"
#include "app/round_gate.h"
#include "app/screens/pushed_key.h"
#include "presentation/audio/audio_engine.h"
#include "presentation/audio/sound_sink.h"

namespace zephon::game {
namespace {

void play(const ScreenContext& context, int group) {
    if (context.sound != nullptr) context.sound->play(group);
}

}  // namespace

std::uint8_t run_slide(const ScreenContext& context, const PicturePage& page, NetRoundGate* gate) {
    SlideRunner runner;
    runner.context = context;
    runner.gate = gate;
    runner.period = usable_period(display_period_ns(context.window));
    runner.start = app_ticks_ns();
    runner.deadline = runner.start + runner.period;
    return runner.run(page);
}

std::uint8_t SlideRunner::run(const PicturePage& page) {
    app_report("slide " + page.picture);
    PictureScreen& screen = *context.picture_screen;
    screen.start(page, app_ticks_ms());
    while (running) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (event.type == SDL_EVENT_QUIT) return 12;
            // A pad button becomes a pushed Return key-down for the window, so a pad can confirm
            // too.
            if (event.type == SDL_EVENT_GAMEPAD_BUTTON_DOWN) {
                push_key_down(SDLK_RETURN, context.window);
            } else if (event.type == SDL_EVENT_KEY_DOWN) {
                const SDL_Keycode key = event.key.key;
                // With a gate, every key except Esc plays sound 20 and goes to the gate instead of
                // the page. A locked gate also plays 40, and an open one is pressed. Esc still
                // reaches the page and ends the slide with 1.
                if (gate != nullptr && key != SDLK_ESCAPE) {
                    play(context, 20);
                    if (gate->locked()) {
                        play(context, 40);
                    } else {
                        gate->press();
                    }
                    continue;
                }
                screen.key(key);
                if (key == SDLK_ESCAPE) {
                    result = 1;
                    running = false;
                }
            }
        }
        screen.tick(app_ticks_ms());
        // When there is a gate it alone decides the end: a page that has finished keeps waiting
        // until the gate is ready or aborted.
        if (gate != nullptr) {
            gate->pump();
            if (gate->ready()) {
                running = false;
            } else if (gate->aborted()) {
                result = 1;
                running = false;
            }
        } else if (screen.finished()) {
            running = false;
        }
        // A stop set during this pass still gets one last frame drawn and paced.
        pump_music(context.sound);
        SDL_SetRenderDrawColor(context.renderer, 0, 0, 0, 255);
        SDL_RenderClear(context.renderer);
        screen.draw(context.renderer);
        app_present(context.renderer);
        pace_vsync(deadline, period);
    }
    return result;
}

}  // namespace zephon::game
