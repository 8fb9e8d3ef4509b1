/*
 * Draws the level select screen from the state LevelSelectScreen keeps: backdrop, a framed preview
 * of the chosen stage, the level and wins rows, a centred help line and the animated menu pointer
 * at the current row. draw rebuilds the preview only when the level differs from the one it was
 * built for, so random cells stay put between frames. Positions come from the LevelSelectLayout
 * read at construction.
 */
#include "app/app_clock.h"
#include "app/menu_cursor.h"
#include "app/screens/level_select.h"
#include "app/screens/menu_pointer.h"
#include "app/text_template.h"
#include "data/game_settings.h"
#include "presentation/asset_store.h"
#include "presentation/bitmap_font.h"
#include "presentation/texture.h"
#include "presentation/ui/widget_drawing.h"

namespace zephon::game {
namespace {

// Size in pixels of one preview cell.
constexpr int kCellW = 40;
constexpr int kCellH = 36;

bool font_usable(const BitmapFont* font) { return font != nullptr && !font->glyphs.empty(); }

}  // namespace

void LevelSelectScreen::draw() {
    SDL_Renderer* renderer = context.renderer;
    if (renderer == nullptr) return;
    // preview_level starts at -2, so the first draw always builds.
    if (preview_level != level) build_preview();
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    if (context.assets != nullptr) {
        const Picture& picture = context.assets->picture(backdrop);
        if (picture.texture != nullptr) {
            // The backdrop is drawn unscaled at its own size from the top-left corner.
            const SDL_FRect rect{0, 0, float(picture.width), float(picture.height)};
            SDL_RenderTexture(renderer, picture.texture, nullptr, &rect);
        }
    }
    draw_preview();
    draw_rows();
    draw_help_line();
    draw_cursor();
}

void LevelSelectScreen::draw_preview() {
    SDL_Renderer* renderer = context.renderer;
    const int px = layout.preview_x, py = layout.preview_y;
    const int cols = layout.preview_cols, rows = layout.preview_rows;
    // With the default 5 by 5 board at (400, 100) the light frame starts at (378, 80) and measures
    // 224 by 202.
    fill_rect(renderer,
              SDL_FRect{float(px - 22), float(py - 20), float(cols * kCellW + 24),
                        float(rows * kCellH + 22)},
              UiColour{240, 248, 252});
    if (context.assets == nullptr) return;
    // The part of a field picture behind the cells, and where it is drawn.
    const int w = cols * kCellW + 20, h = rows * kCellH + 18;
    const SDL_Rect field_area{0, 48, w, h};
    const SDL_Point field_at{px - 20, py - 18};
    if (shown_stage >= 0) {
        const StagePreview* shown = context.assets->stage_preview(shown_stage, field_area);
        if (shown != nullptr && shown->field != nullptr) {
            // The store may return a different area than asked; its offset from the requested one
            // shifts where it is drawn.
            const SDL_Rect& held = shown->field_area;
            const SDL_FRect dst{float(field_at.x + held.x - field_area.x),
                                float(field_at.y + held.y - field_area.y), float(held.w),
                                float(held.h)};
            SDL_RenderTexture(renderer, shown->field, nullptr, &dst);
        }
    }
    for (std::size_t r = 0; r < preview.size(); ++r) {
        for (std::size_t c = 0; c < preview[r].size(); ++c) {
            const std::int32_t stage = preview[r][c];
            if (stage < 0) continue;
            const StagePreview* tiles = context.assets->stage_preview(stage, field_area);
            if (tiles == nullptr) continue;
            // Pillar cells take the solid frames and the rest the brick frames; only the first
            // frame is shown.
            const FrameList& frames = r % 2 == 1 && c % 2 == 1 ? tiles->solid : tiles->brick;
            if (frames.empty() || frames[0].texture == nullptr) continue;
            const SDL_FRect dst{float(px + kCellW * int(c)), float(py + kCellH * int(r)),
                                float(kCellW), float(kCellH)};
            SDL_RenderTexture(renderer, frames[0].texture, nullptr, &dst);
        }
    }
}

std::string LevelSelectScreen::row_text(int which) const {
    if (which == 0) {
        // A guest shows the name received from the host once one has arrived.
        const std::string name = remote_level_name.empty() ? level_name() : remote_level_name;
        return fill_template_text(text(210, "%s"), name);
    }
    const bool kills = state.settings != nullptr && state.settings->win_by_kills;
    const std::string unit = kills ? text(209, "Kills") : text(208, "Wins");
    // The wins number is filled first, then the unit word.
    return fill_template_text(fill_template_number(text(211, "%u %s to win match"), wins), unit);
}

void LevelSelectScreen::draw_rows() {
    if (!font_usable(context.font)) return;
    OutlineTextStyle style;
    style.fill_r = 240;
    style.fill_g = 248;
    style.fill_b = 252;
    style.max_width = float(layout.cut_width);
    for (int i = 0; i < 2; ++i) {
        context.font->draw_outlined(context.renderer, row_text(i), float(layout.text_x),
                                    float(layout.row_y + i * layout.row_step), style);
    }
}

void LevelSelectScreen::draw_help_line() {
    if (!font_usable(context.font)) return;
    const std::string line = text(330, "Press F1 for help");
    OutlineTextStyle style;
    style.fill_r = 96;
    style.fill_g = 252;
    style.fill_b = 252;
    // Centred on help_x: a 120-pixel line at the default 320 starts at x 259.
    const int x = layout.help_x - (context.font->text_width(line) + 2) / 2;
    context.font->draw_outlined(context.renderer, line, float(x), float(layout.help_y), style);
}

void LevelSelectScreen::draw_cursor() {
    if (context.assets == nullptr || context.menu_cursor == nullptr) return;
    // Sits 20 pixels left of the text and 16 below the current row's top, animated by whole
    // seconds of the app clock.
    draw_menu_pointer(context.renderer, *context.assets, *context.menu_cursor,
                      app_ticks_ms() / 1000, PointerHold{layout.hold_base, layout.hold_spread},
                      float(layout.text_x - 20), float(layout.row_y + row * layout.row_step + 16));
}

}  // namespace zephon::game
