/*
 * Draws and presents one start-up progress frame. It clears to black and draws a panel eight line
 * heights tall at a fixed position. The message is centred 1.5 lines down, the rounded percentage
 * 3.5 lines down, and a bar 5.5 lines down whose fill is 300 px times the clamped fraction.
 * `draw_centred` centres text across the panel's width using the font's measured width, which
 * counts as zero when the font has no glyphs.
 */
#include "app/loading_screen.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "app/app_clock.h"
#include "presentation/bitmap_font.h"
#include "presentation/ui/widget_drawing.h"

namespace zephon::game {
namespace {

constexpr float kPanelX = 140.0f;
constexpr float kPanelY = 200.0f;
constexpr float kPanelWidth = 360.0f;

// Centred in the panel, outlined in black.
void draw_centred(const UiContext& ui, const std::string& text, float y,
                  const OutlineColours& colours) {
    // With no glyphs the width counts as 0, so the text is placed at the panel's centre and the
    // font is never measured.
    const float width = ui.font->glyphs.empty() ? 0.0f : float(ui.font->text_width(text));
    draw_text(ui, text, SDL_FPoint{kPanelX + (kPanelWidth - width) / 2.0f, y}, colours);
}

}  // namespace

void draw_loading_screen(SDL_Renderer* renderer, const BitmapFont& font, const Picture* panel,
                         const char* message, float fraction) {
    const float lh = float(ui_line_height(&font));
    const float f = std::clamp(fraction, 0.0f, 1.0f);
    const UiContext ui{renderer, &font};

    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    draw_panel(renderer, SDL_FRect{kPanelX, kPanelY, kPanelWidth, 8.0f * lh}, panel);
    draw_centred(ui, message, kPanelY + 1.5f * lh, {240, 248, 252, 0, 0, 0});

    const float bar_y = kPanelY + 5.5f * lh;
    // The outline is one pixel larger on every side than the trough drawn inside it: x 170 and
    // width 302 enclose x 171 and width 300.
    const SDL_FRect frame{170.0f, bar_y, 302.0f, lh + 1.0f};
    SDL_SetRenderDrawColor(renderer, 240, 248, 252, 255);
    SDL_RenderRect(renderer, &frame);
    const SDL_FRect trough{171.0f, bar_y + 1.0f, 300.0f, lh - 1.0f};
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderFillRect(renderer, &trough);
    // SDL would still draw a column for an empty rectangle.
    if (f > 0.0f) {
        // The fill grows from the trough's left edge; a fraction of 0.25 gives 75 of the 300 px.
        const SDL_FRect fill{171.0f, bar_y + 1.0f, 300.0f * f, lh - 1.0f};
        SDL_SetRenderDrawColor(renderer, 168, 168, 164, 255);
        SDL_RenderFillRect(renderer, &fill);
    }

    // The percentage is rounded to nearest, not truncated: 0.996 shows as 100 and 0.004 as 0.
    const long percent = std::lround(f * 100.0f);
    draw_centred(ui, std::to_string(percent), kPanelY + 3.5f * lh, {252, 248, 88, 0, 0, 0});
    app_present(renderer);
}

}  // namespace zephon::game
