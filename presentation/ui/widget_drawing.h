#pragma once
// The drawing pieces every front-end screen and page shares: framed panels, outlined text,
// bevels, bevelled buttons and the main menu backdrop. Immediate mode: each call draws from
// its arguments between a screen's clear and present; input belongs to the callers.
#include <SDL3/SDL.h>

#include <cstdint>
#include <string>

namespace zephon::game {

class BitmapFont;
struct Picture;
struct ScreenContext;

struct UiContext {
    SDL_Renderer* renderer = nullptr;
    const BitmapFont* font = nullptr;  // never null in callers; may be an empty font
};

struct UiColour {
    std::uint8_t r = 0, g = 0, b = 0;
};

// The widget colours, always drawn opaque.
struct UiPalette {
    static constexpr UiColour edge_light{108, 116, 128};
    static constexpr UiColour edge_dark{60, 68, 56};
    static constexpr UiColour label{168, 168, 164};
    static constexpr UiColour fill{88, 84, 80};
    static constexpr UiColour face{108, 112, 108};
    static constexpr UiColour black{0, 0, 0};
    static constexpr UiColour prompt{240, 248, 252};
    static constexpr UiColour input{255, 220, 80};
};

struct OutlineColours {
    std::uint8_t fill_r = 255, fill_g = 255, fill_b = 255;
    std::uint8_t outline_r = 0, outline_g = 0, outline_b = 0;
};

// The widgets' line height: the font's, or 12 for a font without glyphs.
int ui_line_height(const BitmapFont* font);
// The widgets' text width: the font's, or 0 for a font without glyphs.
int ui_text_width(const BitmapFont* font, const std::string& text);

void fill_rect(SDL_Renderer* renderer, const SDL_FRect& rect, UiColour colour);

// A nine-slice of the panel picture (its nominal size cut into real-valued thirds; centre
// and edges tiled with the last tile cropped, corners once), or a flat fill in `fill` when
// there is no picture, no texture, or a nominal side of 0.
void draw_panel(SDL_Renderer* renderer, const SDL_FRect& rect, const Picture* panel);

// Outlined text at scale 1 and with no width cut; nothing for a font without glyphs.
void draw_text(const UiContext& ui, const std::string& text, SDL_FPoint position,
               const OutlineColours& colours);

// A filled rectangle given by inclusive integer corners relative to an origin, with a
// one-pixel bevel: raised is lit above and left, sunken the reverse.
void draw_bevel(SDL_Renderer* renderer, int origin_x, int origin_y, int left, int top, int right,
                int bottom, UiColour fill, bool sunken);

// A bevelled button with its top left at `position`, as wide as the label plus 16 and as
// high as a line plus 6. Callers that hit-test it compute the same rectangle.
void draw_button(const UiContext& ui, SDL_FPoint position, const std::string& label, bool pressed);
SDL_FRect button_rect(const BitmapFont* font, SDL_FPoint position, const std::string& label);

// The picture "MAINMENU" at (0, 0) in its nominal size; nothing without a texture.
void draw_mainmenu_backdrop(const ScreenContext& context);

}  // namespace zephon::game
