/*
 * Draws the debug page over the main menu backdrop and runs it as a modal loop until Return,
 * Escape or keypad Enter is pressed. The loop takes one event per pass and draws only when the
 * queue is empty, so a burst of events is all consumed before the next frame.
 */
#include "app/screens/debug_info.h"

#include <string>

#include "app/app_clock.h"
#include "app/text_template.h"
#include "presentation/asset_store.h"
#include "presentation/audio/audio_engine.h"
#include "presentation/audio/sound_sink.h"
#include "presentation/ui/widget_drawing.h"

namespace zephon::game {
namespace {

struct StatLine {
    int id;
    const char* fallback;
};
// Each line is a message text with a number placeholder, and draw fills every one with the literal
// 0.
constexpr StatLine kStats[5] = {{405, "Total memory usage: %u"},
                                {410, "Audio memory usage: %u"},
                                {411, "Audio cache hits: %u"},
                                {415, "Network id: %u"},
                                {420, "Retransmit rate: %u"}};

}  // namespace

void DebugInfoScreen::draw() {
    SDL_Renderer* renderer = context.renderer;
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    auto text = [this](int id, const char* fallback) {
        return context.assets != nullptr ? context.assets->text(id, fallback)
                                         : std::string(fallback);
    };
    draw_mainmenu_backdrop(context);
    const Picture* winz = context.assets != nullptr ? &context.assets->picture("WINZ") : nullptr;
    draw_panel(renderer, SDL_FRect{95, 100, 450, 300}, winz);
    const UiContext ui{renderer, context.font};
    const OutlineColours white{255, 255, 255, 0, 0, 0};
    const auto lh = static_cast<float>(ui_line_height(context.font));
    const float x = 95 + 24;
    float y = 100 + 16;
    draw_text(ui, text(400, "Internal debugging information"), {x, y}, white);
    // Layout example with a 12 px line height: the title sits at y 116 and the first statistic at
    // 116 + 30 = 146. The others follow every 18 px down to 218, and the footer sits at 400 - 16 -
    // 12 = 372, just above the panel's bottom edge.
    y += 2 * lh + 6;
    for (const StatLine& line : kStats) {
        draw_text(ui, fill_template_number(text(line.id, line.fallback), 0), {x, y}, white);
        y += lh + 6;
    }
    draw_text(ui, text(401, "Press [Enter] or [Esc] to continue"), {x, 100 + 300 - 16 - lh}, white);
}

std::uint8_t run_debug_info(const ScreenContext& context) {
    app_report("debug info");
    DebugInfoScreen screen{context};
    for (;;) {
        SDL_Event event;
        // Drawing happens only when the queue is empty, one frame per pass, followed by a 2 ms
        // pause.
        if (!SDL_PollEvent(&event)) {
            pump_music(context.sound);
            screen.draw();
            app_present(context.renderer);
            app_delay_ms(2);
            continue;
        }
        if (event.type == SDL_EVENT_QUIT) return 12;
        if (event.type != SDL_EVENT_KEY_DOWN) continue;
        // Held-key repeats stay silent. Space does not close this page, unlike the campaign
        // notices.
        if (!event.key.repeat && context.sound != nullptr) context.sound->play(20);
        const SDL_Keycode key = event.key.key;
        if (key == SDLK_RETURN || key == SDLK_ESCAPE || key == SDLK_KP_ENTER) return 0;
    }
}

}  // namespace zephon::game
