#pragma once
// One outlined text that stays the same for many frames (a HUD panel), drawn once into a
// texture of its own and shown from there until its text or colours change: drawn
// directly, every glyph would cost five copies each frame.
#include <SDL3/SDL.h>

#include <string>

#include "presentation/bitmap_font.h"
#include "presentation/texture.h"

namespace zephon::game {

class OutlinedTextCache {
public:
    // BitmapFont::draw_outlined without a cut, with the same pixels: the texture holds the
    // text's colours premultiplied by its coverage and is blended as such. Falls back to
    // drawing directly when SDL cannot make or fill the texture.
    void draw(SDL_Renderer* renderer, const BitmapFont& font, const std::string& text, float x,
              float y, const OutlineTextStyle& style);

private:
    bool redraw(SDL_Renderer* renderer, const BitmapFont& font);

    struct Key {
        const BitmapFont* font = nullptr;
        SDL_Renderer* renderer = nullptr;
        std::string text;
        std::uint8_t colours[6] = {};
        bool operator==(const Key&) const = default;
    };
    Key key_;
    OwnedTexture texture_;
    float left_ = 0;  // where the text's origin lies in the texture
    float top_ = 0;
    float width_ = 0;
    float height_ = 0;
};

}  // namespace zephon::game
