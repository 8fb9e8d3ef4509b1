/*
 * Keeps one outlined string drawn into its own target texture and copies that texture each frame.
 * draw rebuilds the texture through redraw only when the font, renderer, text or six colour bytes
 * differ from the stored key, or when no texture exists. Without a texture it draws the text
 * directly. redraw measures the glyphs, draws them onto transparent black and restores the
 * renderer's target and draw colour.
 */
#include "presentation/outlined_text_cache.h"

#include <algorithm>

namespace zephon::game {

void OutlinedTextCache::draw(SDL_Renderer* renderer, const BitmapFont& font,
                             const std::string& text, float x, float y,
                             const OutlineTextStyle& style) {
    // Position is not part of the key, so moving the text costs no redraw.
    Key key{&font,
            renderer,
            text,
            {style.fill_r, style.fill_g, style.fill_b, style.outline_r, style.outline_g,
             style.outline_b}};
    // With an empty texture, redraw runs again on every call, including for text that has nothing
    // to draw.
    if (!(key == key_) || !texture_) {
        key_ = std::move(key);
        if (!redraw(renderer, font)) {
            // A failed redraw clears the key, so the next call tries again.
            key_ = {};
            texture_.reset();
        }
    }
    if (!texture_) {
        font.draw_outlined(renderer, text, x, y,
                           {style.fill_r, style.fill_g, style.fill_b, style.outline_r,
                            style.outline_g, style.outline_b, 0.0f});
        return;
    }
    // The texture's left_/top_ offset puts the text's origin at (x, y).
    const SDL_FRect box{x - left_, y - top_, width_, height_};
    SDL_RenderTexture(renderer, texture_.get(), nullptr, &box);
}

bool OutlinedTextCache::redraw(SDL_Renderer* renderer, const BitmapFont& font) {
    texture_.reset();
    // The glyphs' extent from the pen's start, one pixel more on each side for the outline.
    float pen = 0, low = 0, high = 0;
    // Glyphs with no texture still advance the pen but do not widen the extent. Bytes beyond the
    // glyph table neither advance nor widen. Two glyphs of width 5 with spacing 1: the first spans
    // 0 to 5, the second 6 to 11, so low = 0 and high = 11.
    for (const char c : key_.text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= font.glyphs.size()) continue;
        const BitmapFont::Glyph& glyph = font.glyphs[byte];
        if (glyph.texture != nullptr) {
            low = std::min(low, pen);
            high = std::max(high, pen + static_cast<float>(glyph.width));
        }
        pen += static_cast<float>(glyph.width + font.spacing);
    }
    // The key stays set, so draw falls back to direct drawing.
    if (high <= low || font.line_height <= 0) return true;  // nothing to draw: no texture
    // Continuing that example: left_ = 1 and width_ = 13; a glyph starting left of the pen makes
    // low negative and moves the origin right.
    left_ = 1.0f - low;
    top_ = 1.0f;
    width_ = high - low + 2.0f;
    height_ = static_cast<float>(font.line_height) + 2.0f;
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                          static_cast<int>(width_), static_cast<int>(height_));
    if (texture == nullptr) return false;
    SDL_SetTextureScaleMode(texture, SDL_SCALEMODE_NEAREST);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND_PREMULTIPLIED);
    // The caller's target and draw colour are saved so that redraw leaves the renderer as it found
    // it.
    SDL_Texture* previous = SDL_GetRenderTarget(renderer);
    Uint8 r = 0, g = 0, b = 0, a = 0;
    SDL_GetRenderDrawColor(renderer, &r, &g, &b, &a);
    bool ok = SDL_SetRenderTarget(renderer, texture);
    if (ok) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
        SDL_RenderClear(renderer);
        // Blending onto transparent black leaves each colour multiplied by its coverage.
        font.draw_outlined(renderer, key_.text, left_, top_,
                           {key_.colours[0], key_.colours[1], key_.colours[2], key_.colours[3],
                            key_.colours[4], key_.colours[5], 0.0f});
        ok = SDL_SetRenderTarget(renderer, previous);
    }
    // Restored whether or not the drawing succeeded.
    SDL_SetRenderDrawColor(renderer, r, g, b, a);
    if (!ok) {
        // Restoring again makes sure a failure while switching to the texture does not leave the
        // renderer on a texture that is about to be destroyed.
        SDL_SetRenderTarget(renderer, previous);
        SDL_DestroyTexture(texture);
        return false;
    }
    // Not made by make_texture: destroy_texture only releases it.
    texture_.reset(texture);
    return true;
}

}  // namespace zephon::game
