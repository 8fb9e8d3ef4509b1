#pragma once
// The drawing pieces every front-end screen shares: framed panels, outlined text, bevelled
// buttons and the main menu backdrop. They only draw; input belongs to the callers.
#include <SDL3/SDL.h>

#include <cstdint>
#include <string>

namespace zephon::game {

class BitmapFont;
struct Picture;
struct ScreenContext;

struct UiContext {
    SDL_Renderer* renderer = nullptr;
    const BitmapFont* font = nullptr;
};

// A nine-slice of the panel picture (its nominal size cut into thirds: corners once, edges
// and centre tiled), or a flat fill in (88, 84, 80) without a picture texture.
void draw_panel(SDL_Renderer* renderer, const SDL_FRect& rect, const Picture* panel);

// Text with its top left at `position`: the outline colour colours[3..5] at the four
// diagonal one-pixel offsets, then the fill colour colours[0..2]; scale 1, no width limit.
void draw_text(const UiContext& ui, const std::string& text, SDL_FPoint position,
               const std::uint8_t colours[6]);

// A bevelled button as wide as the label plus 16 and as high as a line plus 6; returns it.
SDL_FRect draw_button(const UiContext& ui, SDL_FPoint top_left, const std::string& label,
                      bool sunken);

// The picture "MAINMENU" at (0, 0) in its nominal size; nothing without a texture.
void draw_mainmenu_backdrop(const ScreenContext& context);

// The height of a text line, or 12 for a font without glyphs (the widgets' layout height).
int ui_line_height(const BitmapFont* font);

}  // namespace zephon::game
