// The modal loop of a text page: the topic pages and the credits.
#include "presentation/audio/audio_engine.h"
#include "presentation/logical_screen.h"
#include "presentation/screen_context.h"
#include "presentation/text/text_view.h"
#include "presentation/ui/widget_drawing.h"

namespace zephon::game {
namespace {

// Returned at once when the window is asked to close, without waiting for the view to close.
constexpr std::uint8_t kWindowClosed = 12;
constexpr std::uint8_t kLeftWithEsc = 1;

}  // namespace

void draw_text_page(const ScreenContext& context, TextView& view) {
    SDL_SetRenderDrawColor(context.renderer, 0, 0, 0, 255);
    SDL_RenderClear(context.renderer);
    draw_mainmenu_backdrop(context);
    view.draw(context.renderer);
}

std::uint8_t run_text_page(const ScreenContext& context, const std::string& name) {
    TextView view(context.assets, context.font);
    view.load(name);
    std::uint8_t result = 0;
    // The view closes on Return, keypad Enter or Esc; Esc also sets the result to 1 in the same
    // pass.
    while (!view.closed) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            // Returns mid-queue: events still queued are left for the caller.
            if (event.type == SDL_EVENT_QUIT) return kWindowClosed;
            if (event.type == SDL_EVENT_KEY_DOWN) {
                view.key(event.key.key);
                if (event.key.key == SDLK_ESCAPE) result = kLeftWithEsc;
            }
        }
        pump_music(context.sound);
        draw_text_page(context, view);
        present_frame(context.renderer);
        // A short pause between frames so the loop does not redraw without rest.
        SDL_Delay(2);
    }
    return result;
}

}  // namespace zephon::game
