/*
 * Implements the shared widget drawing on an SDL renderer. Text metrics fall back to fixed values
 * for a font without glyphs. Panels are a nine-slice made by tiling pieces of the panel texture,
 * and bevels and buttons are built from filled rectangles and one-pixel lines in palette colours.
 * Both drawing and rect code use the same metric functions, so button_rect gives the rectangle
 * that draw_button fills.
 */
#include "presentation/ui/widget_drawing.h"

#include <algorithm>

#include "presentation/asset_store.h"
#include "presentation/bitmap_font.h"
#include "presentation/screen_context.h"
#include "presentation/texture.h"

namespace zephon::game {
namespace {

// One piece of the panel (nominal coordinates) tiled over an area: columns and rows of the
// piece's size, the last of each cropped to what is left, never scaled.
void tile(SDL_Renderer* renderer, const Picture& panel, const SDL_FRect& piece,
          const SDL_FRect& area) {
    // Steps by the piece size until the area is covered: an area 100 wide with 32-wide pieces gets
    // columns at 0, 32, 64 and 96, the last 4 wide. A width of 0 or less draws nothing.
    for (int i = 0; static_cast<float>(i) * piece.w < area.w; ++i) {
        const float dx = static_cast<float>(i) * piece.w;
        const float w = std::min(area.w - dx, piece.w);
        for (int j = 0; static_cast<float>(j) * piece.h < area.h; ++j) {
            const float dy = static_cast<float>(j) * piece.h;
            const float h = std::min(area.h - dy, piece.h);
            // The crop keeps the piece's top-left, so a partial tile shows the left or top part of
            // the piece.
            const SDL_FRect src = scale_source_rect(panel.texture, panel.width, panel.height,
                                                    {piece.x, piece.y, w, h});
            const SDL_FRect dst{area.x + dx, area.y + dy, w, h};
            SDL_RenderTexture(renderer, panel.texture, &src, &dst);
        }
    }
}

void line(SDL_Renderer* renderer, float x, float y, float w, float h, UiColour colour) {
    fill_rect(renderer, {x, y, w, h}, colour);
}

}  // namespace

int ui_line_height(const BitmapFont* font) {
    if (font == nullptr || font->glyphs.empty()) return 12;
    return font->line_height;
}

int ui_text_width(const BitmapFont* font, const std::string& text) {
    if (font == nullptr || font->glyphs.empty()) return 0;
    return font->text_width(text);
}

void fill_rect(SDL_Renderer* renderer, const SDL_FRect& rect, UiColour colour) {
    // Alpha is always 255, since UiColour carries no alpha.
    SDL_SetRenderDrawColor(renderer, colour.r, colour.g, colour.b, 255);
    SDL_RenderFillRect(renderer, &rect);
}

void draw_panel(SDL_Renderer* renderer, const SDL_FRect& rect, const Picture* panel) {
    if (renderer == nullptr) return;
    // A nominal side of 0 would make a third of 0, on which the tiling never advances.
    if (panel == nullptr || panel->texture == nullptr || panel->width <= 0 || panel->height <= 0) {
        fill_rect(renderer, rect, UiPalette::fill);
        return;
    }
    // Thirds are real-valued: a 50-wide picture gives pieces about 16.67 wide.
    const float tw = static_cast<float>(panel->width) / 3.0f;
    const float th = static_cast<float>(panel->height) / 3.0f;
    const float x = rect.x, y = rect.y, w = rect.w, h = rect.h;
    // Order matters: the centre covers the whole rect first, then the edges, then the corners on
    // top, so each later layer hides the overlaps of the earlier ones.
    tile(renderer, *panel, {tw, th, tw, th}, rect);
    tile(renderer, *panel, {tw, 0, tw, th}, {x, y, w, std::min(h, th)});
    // Bottom and right edges start one third from the far side, so a rect shorter or narrower than
    // two thirds gets overlapping pieces, and below one third they reach outside it.
    tile(renderer, *panel, {tw, 2 * th, tw, th}, {x, y + h - th, w, th});
    tile(renderer, *panel, {0, th, tw, th}, {x, y, std::min(w, tw), h});
    tile(renderer, *panel, {2 * tw, th, tw, th}, {x + w - tw, y, tw, h});
    const struct {
        float sx, sy, dx, dy;
    } corners[] = {{0, 0, x, y},
                   {2 * tw, 0, x + w - tw, y},
                   {0, 2 * th, x, y + h - th},
                   {2 * tw, 2 * th, x + w - tw, y + h - th}};
    for (const auto& c : corners) {
        const SDL_FRect src =
            scale_source_rect(panel->texture, panel->width, panel->height, {c.sx, c.sy, tw, th});
        const SDL_FRect dst{c.dx, c.dy, tw, th};
        SDL_RenderTexture(renderer, panel->texture, &src, &dst);
    }
}

void draw_text(const UiContext& ui, const std::string& text, SDL_FPoint position,
               const OutlineColours& colours) {
    if (ui.renderer == nullptr || ui.font == nullptr || ui.font->glyphs.empty()) return;
    const OutlineTextStyle style{colours.fill_r,
                                 colours.fill_g,
                                 colours.fill_b,
                                 colours.outline_r,
                                 colours.outline_g,
                                 colours.outline_b,
                                 0.0f};
    ui.font->draw_outlined(ui.renderer, text, position.x, position.y, style);
}

void draw_bevel(SDL_Renderer* renderer, int origin_x, int origin_y, int left, int top, int right,
                int bottom, UiColour fill, bool sunken) {
    // Corners are inclusive, so left 0 and right 9 give a width of 10; the origin shifts the whole
    // rectangle.
    const float x = static_cast<float>(left + origin_x);
    const float y = static_cast<float>(top + origin_y);
    const float w = static_cast<float>(right - left + 1);
    const float h = static_cast<float>(bottom - top + 1);
    const UiColour lit = sunken ? UiPalette::edge_dark : UiPalette::edge_light;
    const UiColour shade = sunken ? UiPalette::edge_light : UiPalette::edge_dark;
    // Fill first, then the lit top and left lines, then the shade bottom and right lines, which
    // overwrite the lit ones at the top-right and bottom-left corner pixels.
    fill_rect(renderer, {x, y, w, h}, fill);
    line(renderer, x, y, w, 1, lit);
    line(renderer, x, y, 1, h, lit);
    line(renderer, x, y + h - 1, w, 1, shade);
    line(renderer, x + w - 1, y, 1, h, shade);
}

SDL_FRect button_rect(const BitmapFont* font, SDL_FPoint position, const std::string& label) {
    return {position.x, position.y, static_cast<float>(ui_text_width(font, label) + 16),
            static_cast<float>(ui_line_height(font) + 6)};
}

void draw_button(const UiContext& ui, SDL_FPoint position, const std::string& label, bool pressed) {
    if (ui.renderer == nullptr) return;
    const SDL_FRect box = button_rect(ui.font, position, label);
    const float x = box.x, y = box.y, w = box.w, h = box.h;
    // A pressed button uses the darker fill colour and swaps lit and shaded edges, so it looks
    // sunken.
    fill_rect(ui.renderer, box, pressed ? UiPalette::fill : UiPalette::face);
    const UiColour lit = pressed ? UiPalette::edge_dark : UiPalette::edge_light;
    const UiColour shade = pressed ? UiPalette::edge_light : UiPalette::edge_dark;
    // The inner ring first, then the outer one.
    for (const float inset : {2.0f, 1.0f}) {
        const float rx = x + inset, ry = y + inset;
        const float rw = w - 2 * inset, rh = h - 2 * inset;
        line(ui.renderer, rx, ry, rw, 1, lit);
        line(ui.renderer, rx, ry, 1, rh, lit);
        line(ui.renderer, rx, ry + rh - 1, rw, 1, shade);
        line(ui.renderer, rx + rw - 1, ry, 1, rh, shade);
    }
    // The black outline lies at inset 0, outside both rings, and is drawn last.
    SDL_SetRenderDrawColor(ui.renderer, 0, 0, 0, 255);
    SDL_RenderRect(ui.renderer, &box);
    if (ui.font != nullptr && !ui.font->glyphs.empty()) {
        const TextStyle style{UiPalette::label.r, UiPalette::label.g, UiPalette::label.b, 1.0f};
        // The label sits 8 in and 3 down, half of the 16 and 6 that button_rect adds, so it is
        // centred.
        ui.font->draw(ui.renderer, label, x + 8, y + 3, style);
    }
}

void draw_mainmenu_backdrop(const ScreenContext& context) {
    if (context.assets == nullptr || context.renderer == nullptr) return;
    // The picture is looked up by name on each call; if the returned picture has no texture,
    // nothing is drawn.
    const Picture& backdrop = context.assets->picture("MAINMENU");
    if (backdrop.texture == nullptr) return;
    // Drawn at its nominal size, not stretched to the logical screen.
    const SDL_FRect dst{0, 0, static_cast<float>(backdrop.width),
                        static_cast<float>(backdrop.height)};
    SDL_RenderTexture(context.renderer, backdrop.texture, nullptr, &dst);
}

}  // namespace zephon::game
