#include "presentation/ui/widget_drawing.h"

#include <algorithm>

#include "presentation/asset_store.h"
#include "presentation/bitmap_font.h"
#include "presentation/screen_context.h"
#include "presentation/texture.h"

namespace zephon::game {
namespace {

constexpr std::uint8_t kLabelColours[6] = {168, 168, 164, 0, 0, 0};
// The button face and its bevel, light above and left, dark below and right.
constexpr SDL_Color kFace{88, 84, 80, 255};
constexpr SDL_Color kLight{148, 144, 136, 255};
constexpr SDL_Color kDark{40, 38, 36, 255};

void fill(SDL_Renderer* renderer, const SDL_FRect& rect, SDL_Color c) {
    SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
    SDL_RenderFillRect(renderer, &rect);
}

// One slice of the panel picture (in nominal pixels) tiled over the target area; the last
// tile of a row or column is cut, never stretched.
void tile(SDL_Renderer* renderer, const Picture& panel, const SDL_FRect& source,
          const SDL_FRect& area) {
    if (source.w <= 0 || source.h <= 0) return;
    for (float y = area.y; y < area.y + area.h; y += source.h) {
        float h = std::min(source.h, area.y + area.h - y);
        for (float x = area.x; x < area.x + area.w; x += source.w) {
            float w = std::min(source.w, area.x + area.w - x);
            SDL_FRect src{source.x, source.y, w, h};
            src = scale_source_rect(panel.texture, panel.width, panel.height, src);
            SDL_FRect dst{x, y, w, h};
            SDL_RenderTexture(renderer, panel.texture, &src, &dst);
        }
    }
}

}  // namespace

int ui_line_height(const BitmapFont* font) {
    if (font == nullptr || font->glyphs.empty() || font->line_height < 1) return 12;
    return font->line_height;
}

void draw_panel(SDL_Renderer* renderer, const SDL_FRect& rect, const Picture* panel) {
    if (renderer == nullptr) return;
    if (panel == nullptr || panel->texture == nullptr || panel->width < 3 || panel->height < 3) {
        fill(renderer, rect, kFace);
        return;
    }
    const float cw = static_cast<float>(panel->width / 3);
    const float ch = static_cast<float>(panel->height / 3);
    const float mw = static_cast<float>(panel->width) - 2 * cw;
    const float mh = static_cast<float>(panel->height) - 2 * ch;
    const float right = rect.x + rect.w - cw;
    const float bottom = rect.y + rect.h - ch;
    const float inner_w = std::max(0.0f, rect.w - 2 * cw);
    const float inner_h = std::max(0.0f, rect.h - 2 * ch);
    const float sx[3] = {0, cw, cw + mw};
    const float sy[3] = {0, ch, ch + mh};

    tile(renderer, *panel, {sx[1], sy[1], mw, mh}, {rect.x + cw, rect.y + ch, inner_w, inner_h});
    tile(renderer, *panel, {sx[1], sy[0], mw, ch}, {rect.x + cw, rect.y, inner_w, ch});
    tile(renderer, *panel, {sx[1], sy[2], mw, ch}, {rect.x + cw, bottom, inner_w, ch});
    tile(renderer, *panel, {sx[0], sy[1], cw, mh}, {rect.x, rect.y + ch, cw, inner_h});
    tile(renderer, *panel, {sx[2], sy[1], cw, mh}, {right, rect.y + ch, cw, inner_h});
    tile(renderer, *panel, {sx[0], sy[0], cw, ch}, {rect.x, rect.y, cw, ch});
    tile(renderer, *panel, {sx[2], sy[0], cw, ch}, {right, rect.y, cw, ch});
    tile(renderer, *panel, {sx[0], sy[2], cw, ch}, {rect.x, bottom, cw, ch});
    tile(renderer, *panel, {sx[2], sy[2], cw, ch}, {right, bottom, cw, ch});
}

void draw_text(const UiContext& ui, const std::string& text, SDL_FPoint position,
               const std::uint8_t colours[6]) {
    if (ui.renderer == nullptr || ui.font == nullptr || ui.font->glyphs.empty()) return;
    OutlineTextStyle style;
    style.fill_r = colours[0];
    style.fill_g = colours[1];
    style.fill_b = colours[2];
    style.outline_r = colours[3];
    style.outline_g = colours[4];
    style.outline_b = colours[5];
    style.max_width = 0;
    ui.font->draw_outlined(ui.renderer, text, position.x, position.y, style);
}

SDL_FRect draw_button(const UiContext& ui, SDL_FPoint top_left, const std::string& label,
                      bool sunken) {
    const int label_width = ui.font != nullptr ? ui.font->text_width(label) : 0;
    const SDL_FRect box{top_left.x, top_left.y, static_cast<float>(label_width + 16),
                        static_cast<float>(ui_line_height(ui.font) + 6)};
    if (ui.renderer == nullptr) return box;

    fill(ui.renderer, box, kFace);
    const SDL_Color top = sunken ? kDark : kLight;
    const SDL_Color low = sunken ? kLight : kDark;
    fill(ui.renderer, {box.x, box.y, box.w, 1}, top);
    fill(ui.renderer, {box.x, box.y, 1, box.h}, top);
    fill(ui.renderer, {box.x, box.y + box.h - 1, box.w, 1}, low);
    fill(ui.renderer, {box.x + box.w - 1, box.y, 1, box.h}, low);

    // A pressed button's label sinks with it by one pixel.
    const float shift = sunken ? 1.0f : 0.0f;
    draw_text(ui, label, {box.x + 8 + shift, box.y + 3 + shift}, kLabelColours);
    return box;
}

void draw_mainmenu_backdrop(const ScreenContext& context) {
    if (context.assets == nullptr || context.renderer == nullptr) return;
    const Picture& backdrop = context.assets->picture("MAINMENU");
    if (backdrop.texture == nullptr) return;
    const SDL_FRect dst{0, 0, static_cast<float>(backdrop.width),
                        static_cast<float>(backdrop.height)};
    SDL_RenderTexture(context.renderer, backdrop.texture, nullptr, &dst);
}

}  // namespace zephon::game
