/*
 * Wraps one frame of a network screen: the constructor resolves the font and sets up pacing, and
 * begin and end bracket each frame's drawing.
 */
#include "netplay/screen_frame.h"

#include "app/app_clock.h"
#include "presentation/audio/audio_engine.h"
#include "presentation/bitmap_font.h"

namespace zephon::game {

UiContext screen_ui(const ScreenContext& context) {
    // A function-local static, so the fallback font outlives every returned context.
    static const BitmapFont kNoFont;
    return UiContext{context.renderer, context.font ? context.font : &kNoFont};
}

ScreenFrame::ScreenFrame(const ScreenContext& context)
    : context_(context), ui_(screen_ui(context)), pacer_(context.window) {}

void ScreenFrame::begin() {
    pump_music(context_.sound);
    SDL_SetRenderDrawColor(context_.renderer, 0, 0, 0, 255);
    SDL_RenderClear(context_.renderer);
    draw_mainmenu_backdrop(context_);
}

void ScreenFrame::end() {
    app_present(context_.renderer);
    pacer_.pace();
}

}  // namespace zephon::game
