#include "netplay/net_message.h"

#include <SDL3/SDL.h>

#include "app/app_clock.h"
#include "netplay/display_pacing.h"
#include "presentation/asset_store.h"
#include "presentation/audio/audio_engine.h"
#include "presentation/audio/sound_sink.h"
#include "presentation/bitmap_font.h"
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
    while (app_ticks_ms() < start + ms) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (event.type == SDL_EVENT_QUIT) return false;
        }
        pump();
        app_delay_ms(kPumpSleepMs);
    }
    return true;
}

std::uint8_t message_box(const ScreenContext& context, const std::string& line1,
                         const std::string& line2) {
    DisplayPacer pacer(context.window);
    const Picture* panel = context.assets ? &context.assets->picture("WINZ") : nullptr;
    const std::string button = context.assets ? context.assets->text(27, " Ok ") : " Ok ";
    static const BitmapFont kNoFont;
    const UiContext ui{context.renderer, context.font ? context.font : &kNoFont};
    for (;;) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (event.type == SDL_EVENT_QUIT) return 12;
            if (event.type != SDL_EVENT_KEY_DOWN || event.key.repeat) continue;
            if (accepts(event.key.key)) return 0;
            if (context.sound) context.sound->play(20);
        }
        pump_music(context.sound);
        SDL_SetRenderDrawColor(context.renderer, 0, 0, 0, 255);
        SDL_RenderClear(context.renderer);
        draw_mainmenu_backdrop(context);
        draw_message_box(ui, panel, DialogText{&line1, &line2, &button},
                         DialogStyle{240, 248, 252, false});
        app_present(context.renderer);
        pacer.pace();
    }
}

std::uint8_t show_net_message(const ScreenContext& context, const char* line1, const char* line2) {
    return message_box(context, line1 ? line1 : "", line2 ? line2 : "") == 12 ? 12 : 1;
}

}  // namespace zephon::game
