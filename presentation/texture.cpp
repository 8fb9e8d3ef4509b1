#include "presentation/texture.h"

#include "presentation/texture_pixels.h"

namespace zephon::game {
namespace {

int g_texture_smoothing = 0;

TextureRegistry& registry() {
    static TextureRegistry live;
    return live;
}

bool smoothing_is_linear(int mode) { return (mode & 0xFF) == 1; }

}  // namespace

const TextureRegistry& texture_registry() { return registry(); }

SDL_Texture* make_texture(SDL_Renderer* renderer, const RgbaImage& image, bool hd,
                          const ClassicPalette* snap) {
    RgbaImage copy = image;
    snap_to_palette(copy, snap);
    bleed_transparent_pixels(copy);
    if (copy.width <= 0 || copy.height <= 0) return nullptr;
    // SDL reads width x height x 4 bytes through the surface; a short buffer would be read
    // past its end.
    const std::size_t needed =
        static_cast<std::size_t>(copy.width) * static_cast<std::size_t>(copy.height) * 4;
    if (copy.rgba.size() < needed) return nullptr;
    SDL_Surface* surface = SDL_CreateSurfaceFrom(copy.width, copy.height, SDL_PIXELFORMAT_ABGR8888,
                                                 copy.rgba.data(), copy.width * 4);
    if (surface == nullptr) return nullptr;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
    SDL_DestroySurface(surface);
    if (texture == nullptr) return nullptr;
    SDL_SetTextureScaleMode(texture, hd ? SDL_SCALEMODE_LINEAR : classic_scale_mode());
    if (!hd) registry().insert(texture);
    return texture;
}

void destroy_texture(SDL_Texture* texture) {
    if (texture == nullptr) return;
    registry().erase(texture);
    SDL_DestroyTexture(texture);
}

void set_texture_smoothing(int mode) {
    g_texture_smoothing = mode;
    const SDL_ScaleMode scale = classic_scale_mode();
    for (SDL_Texture* texture : registry()) SDL_SetTextureScaleMode(texture, scale);
}

int texture_smoothing() { return g_texture_smoothing; }

SDL_ScaleMode classic_scale_mode() {
    return smoothing_is_linear(g_texture_smoothing) ? SDL_SCALEMODE_LINEAR : SDL_SCALEMODE_NEAREST;
}

SDL_FRect scale_source_rect(SDL_Texture* texture, int nominal_width, int nominal_height,
                            const SDL_FRect& source) {
    if (texture == nullptr || nominal_width <= 0 || nominal_height <= 0) return source;
    float w = 0, h = 0;
    if (!SDL_GetTextureSize(texture, &w, &h)) return source;
    const float sx = w / static_cast<float>(nominal_width);
    const float sy = h / static_cast<float>(nominal_height);
    if (sx == 1.0f && sy == 1.0f) return source;
    return {source.x * sx, source.y * sy, source.w * sx, source.h * sy};
}

}  // namespace zephon::game
