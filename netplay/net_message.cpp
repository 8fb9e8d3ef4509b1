/*
 * Gives netplay flows a pump loop that keeps an exchange serviced while draining events without
 * redrawing, and a modal two-line message page. The page is drawn each frame through a ScreenFrame
 * until an accepting key is pressed or the window closes.
 */
#include "netplay/net_message.h"

#include <SDL3/SDL.h>

#include "app/app_clock.h"
#include "netplay/dialog_skin.h"
#include "netplay/screen_frame.h"
#include "presentation/audio/sound_sink.h"
#include "presentation/ui/widget_boxes.h"
#include "presentation/ui/widget_drawing.h"

namespace zephon::game {

namespace {

constexpr std::uint32_t kPumpSleepMs = 2;

bool accepts(SDL_Keycode key) {
    return key == SDLK_RETURN || key == SDLK_ESCAPE || key == SDLK_SPACE || key == SDLK_KP_ENTER;
}

}  // namespace

bool pump_for_ms(std::uint64_t ms, const std::function<void()>& pump) {
    const std::uint64_t start = app_ticks_ms();
    // The clock is checked before each pass, so an ms of 0 never calls pump.
    while (app_ticks_ms() < start + ms) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            // Every other event is dropped, key presses included.
            if (event.type == SDL_EVENT_QUIT) return false;
        }
        pump();
        // With a 2 ms sleep, a 600 ms settle gives at most about 300 pumps, fewer when pumps take
        // time.
        app_delay_ms(kPumpSleepMs);
    }
    return true;
}

std::uint8_t message_box(const ScreenContext& context, const std::string& line1,
                         const std::string& line2) {
    app_report("screen NetMessage");
    ScreenFrame frame(context);
    const DialogSkin skin = load_dialog_skin(context);
    for (;;) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (event.type == SDL_EVENT_QUIT) return 12;
            // Auto-repeats are ignored, so only a fresh press dismisses the page or clicks.
            if (event.type != SDL_EVENT_KEY_DOWN || event.key.repeat) continue;
            if (accepts(event.key.key)) return 0;
            if (context.sound) context.sound->play(20);
        }
        frame.begin();
        draw_message_box(frame.ui(), skin.panel, DialogText{&line1, &line2, &skin.ok_label},
                         DialogStyle{240, 248, 252, false});
        frame.end();
    }
}

std::uint8_t show_net_message(const ScreenContext& context, const char* line1, const char* line2) {
    // Maps message_box's 0 to 1, so callers treat a dismissed error as a back-out.
    return message_box(context, line1 ? line1 : "", line2 ? line2 : "") == 12 ? 12 : 1;
}

}  // namespace zephon::game
