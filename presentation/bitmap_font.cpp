/*
 * build turns each glyph's coverage bytes into a white texture whose alpha is the coverage,
 * keeping the textures owned in textures and a raw pointer per byte in glyphs. draw walks the text
 * byte by byte, tinting each glyph through its colour modulation; draw_outlined and text_width
 * build on draw and advance.
 */
#include "presentation/bitmap_font.h"

#include <cstddef>

namespace zephon::game {

void BitmapFont::build(SDL_Renderer* renderer, const FontFile& file) {
    // A build that stops early leaves the font empty rather than holding old glyphs.
    clear();
    if (renderer == nullptr || file.glyphs.empty() || file.height <= 0) return;
    line_height = file.height;
    spacing = file.spacing;
    glyphs.assign(file.glyphs.size(), Glyph{});
    for (std::size_t i = 0; i < file.glyphs.size(); ++i) {
        const FontGlyph& source = file.glyphs[i];
        // The width is kept even for a glyph without a texture, so blank glyphs still advance the
        // pen.
        glyphs[i].width = source.width;
        if (source.width <= 0 || source.coverage.empty()) continue;
        const std::size_t pixels =
            static_cast<std::size_t>(source.width) * static_cast<std::size_t>(line_height);
        // White pixels whose alpha is the coverage: the colour comes from the modulation.
        RgbaImage image;
        image.width = source.width;
        image.height = line_height;
        image.rgba.assign(pixels * 4, 255);
        for (std::size_t p = 0; p < pixels; ++p) {
            // Coverage shorter than width × height leaves the remaining pixels transparent.
            image.rgba[p * 4 + 3] = p < source.coverage.size() ? source.coverage[p] : 0;
        }
        SDL_Texture* texture = make_texture(renderer, image, false, nullptr);
        if (texture == nullptr) continue;
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        textures.emplace_back(texture);
        glyphs[i].texture = texture;
    }
}

std::int32_t BitmapFont::advance(unsigned char byte) const {
    if (byte >= glyphs.size()) return 0;
    return glyphs[byte].width + spacing;
}

float BitmapFont::draw(SDL_Renderer* renderer, const std::string& text, float x, float y,
                       const TextStyle& style) const {
    float pen = x;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Bytes past the table draw nothing and do not move the pen.
        if (byte >= glyphs.size()) continue;
        const Glyph& glyph = glyphs[byte];
        if (glyph.texture != nullptr) {
            SDL_SetTextureColorMod(glyph.texture, style.r, style.g, style.b);
            const SDL_FRect box{pen, y, static_cast<float>(glyph.width) * style.scale,
                                static_cast<float>(line_height) * style.scale};
            SDL_RenderTexture(renderer, glyph.texture, nullptr, &box);
            // Glyph textures are shared by every caller: none may keep a tint.
            SDL_SetTextureColorMod(glyph.texture, 255, 255, 255);
        }
        // Scale enlarges both the box and the step, but not the y position.
        pen += static_cast<float>(advance(byte)) * style.scale;
    }
    return pen;
}

float BitmapFont::draw_outlined(SDL_Renderer* renderer, const std::string& text, float x, float y,
                                const OutlineTextStyle& style) const {
    std::string shown = text;
    // Clipping uses unscaled advances: with advances 6, 6, 6 and a max width of 15 the sums are 6,
    // 12, 18, so two characters stay.
    if (style.max_width > 0) {
        std::int64_t sum = 0;
        std::size_t keep = 0;
        for (; keep < shown.size(); ++keep) {
            sum += advance(static_cast<unsigned char>(shown[keep]));
            if (static_cast<float>(sum) > style.max_width) break;
        }
        shown.resize(keep);
    }
    // All five passes use scale 1; the returned pen is the fill pass's.
    const TextStyle outline{style.outline_r, style.outline_g, style.outline_b, 1.0f};
    // Diagonal offsets only: straight ones would thicken the strokes instead of ringing them.
    draw(renderer, shown, x - 1, y - 1, outline);
    draw(renderer, shown, x + 1, y + 1, outline);
    draw(renderer, shown, x - 1, y + 1, outline);
    draw(renderer, shown, x + 1, y - 1, outline);
    return draw(renderer, shown, x, y, {style.fill_r, style.fill_g, style.fill_b, 1.0f});
}

int BitmapFont::text_width(const std::string& text) const {
    int width = 0;
    for (const char c : text) width += advance(static_cast<unsigned char>(c));
    // The sum is in unscaled pixels and includes the spacing after the last character.
    return width;
}

void BitmapFont::clear() {
    glyphs.clear();
    textures.clear();
    line_height = 0;
    spacing = 0;
}

}  // namespace zephon::game
