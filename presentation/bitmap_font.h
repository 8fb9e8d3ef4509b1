#pragma once
// The front end's one text renderer: the game's bitmap font as one white texture per glyph,
// tinted when drawn. Strings are byte strings; each byte indexes the glyph table directly
// (0x18 and 0x19 are the up and down arrows).
#include <SDL3/SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "data/decoders/font_file.h"
#include "presentation/texture.h"

namespace zephon::game {

struct TextStyle {
    std::uint8_t r = 255, g = 255, b = 255;
    float scale = 1.0f;
};

struct OutlineTextStyle {
    std::uint8_t fill_r = 255, fill_g = 255, fill_b = 255;
    std::uint8_t outline_r = 0, outline_g = 0, outline_b = 0;
    float max_width = 0.0f;  // 0 or less: no cut
};

class BitmapFont {
public:
    struct Glyph {
        SDL_Texture* texture = nullptr;  // borrowed from `textures`; none for an empty glyph
        std::int32_t width = 0;
    };

    BitmapFont() = default;
    BitmapFont(const BitmapFont&) = delete;
    BitmapFont& operator=(const BitmapFont&) = delete;
    ~BitmapFont() { clear(); }

    // Rebuilds the whole font. A missing renderer, a file without glyphs or a height of 0 or
    // less leaves the font empty.
    void build(SDL_Renderer* renderer, const FontFile& file);
    // Draws with the top-left corner at (x, y); returns the x after the last advance. Bytes
    // at or beyond the glyph count draw nothing and do not advance.
    float draw(SDL_Renderer* renderer, const std::string& text, float x, float y,
               const TextStyle& style) const;
    // Four outline passes one pixel off diagonally, then the fill, at scale 1, cut to
    // max_width when that is above 0; returns the end x of the fill pass.
    float draw_outlined(SDL_Renderer* renderer, const std::string& text, float x, float y,
                        const OutlineTextStyle& style) const;
    // The advance of the whole text at scale 1, the spacing after the last glyph included.
    int text_width(const std::string& text) const;
    // Destroys every glyph texture and empties the font.
    void clear();

    std::vector<Glyph> glyphs;
    std::vector<OwnedTexture> textures;
    std::int32_t line_height = 0;  // 0 while nothing is built
    std::int32_t spacing = 0;

private:
    std::int32_t advance(unsigned char byte) const;
};

}  // namespace zephon::game
