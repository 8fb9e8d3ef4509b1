#include "presentation/texture.h"

#include <cstddef>
#include <utility>
#include <vector>

#include "presentation/texture_pixels.h"

namespace zephon::game {
namespace {

int g_texture_smoothing = 0;

TextureRegistry& registry() {
    static TextureRegistry live;
    return live;
}

bool smoothing_is_linear(int mode) { return (mode & 0xFF) == 1; }

// The pixels being prepared, kept from one texture to the next so that the thousands of
// small frames made at start-up take no allocation each; a large picture's buffer goes.
std::vector<std::uint8_t>& scratch() {
    static std::vector<std::uint8_t> pixels;
    return pixels;
}
constexpr std::size_t kKeptScratchBytes = std::size_t{1} << 20;

// The format SDL_CreateTextureFromSurface would choose for ABGR8888 pixels: their own when
// the renderer takes it, else the renderer's first format with alpha.
SDL_PixelFormat upload_format(SDL_Renderer* renderer) {
    const auto* formats = static_cast<const SDL_PixelFormat*>(SDL_GetPointerProperty(
        SDL_GetRendererProperties(renderer), SDL_PROP_RENDERER_TEXTURE_FORMATS_POINTER, nullptr));
    if (formats == nullptr) return SDL_PIXELFORMAT_UNKNOWN;
    SDL_PixelFormat first_with_alpha = SDL_PIXELFORMAT_UNKNOWN;
    for (; *formats != SDL_PIXELFORMAT_UNKNOWN; ++formats) {
        if (*formats == SDL_PIXELFORMAT_ABGR8888) return *formats;
        if (first_with_alpha == SDL_PIXELFORMAT_UNKNOWN && !SDL_ISPIXELFORMAT_FOURCC(*formats) &&
            SDL_ISPIXELFORMAT_ALPHA(*formats)) {
            first_with_alpha = *formats;
        }
    }
    return first_with_alpha;
}

// ABGR8888 pixels (bytes red, green, blue, alpha) into a new texture. The two formats every
// renderer offers are written straight into the texture; any other goes through SDL's
// conversion of a surface.
SDL_Texture* upload(SDL_Renderer* renderer, std::uint8_t* pixels, int width, int height) {
    const SDL_PixelFormat format = upload_format(renderer);
    if (format != SDL_PIXELFORMAT_ABGR8888 && format != SDL_PIXELFORMAT_ARGB8888) {
        SDL_Surface* surface =
            SDL_CreateSurfaceFrom(width, height, SDL_PIXELFORMAT_ABGR8888, pixels, width * 4);
        if (surface == nullptr) return nullptr;
        SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
        SDL_DestroySurface(surface);
        return texture;
    }
    if (format == SDL_PIXELFORMAT_ARGB8888) {
        const std::size_t bytes = static_cast<std::size_t>(width) * height * 4;
        for (std::size_t i = 0; i < bytes; i += 4) std::swap(pixels[i], pixels[i + 2]);
    }
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STATIC, width, height);
    if (texture == nullptr) return nullptr;
    if (!SDL_UpdateTexture(texture, nullptr, pixels, width * 4)) {
        SDL_DestroyTexture(texture);
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return texture;
}

}  // namespace

const TextureRegistry& texture_registry() { return registry(); }

SDL_Texture* make_texture(SDL_Renderer* renderer, const RgbaImage& image, bool hd,
                          const ClassicPalette* snap, const PixelRecolour& recolour) {
    if (image.width <= 0 || image.height <= 0) return nullptr;
    // SDL reads width x height x 4 bytes; a short buffer would be read past its end.
    const std::size_t count =
        static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height);
    if (image.rgba.size() < count * 4) return nullptr;
    std::vector<std::uint8_t>& pixels = scratch();
    pixels.assign(image.rgba.begin(), image.rgba.begin() + static_cast<std::ptrdiff_t>(count * 4));
    if (recolour) recolour(pixels.data(), image);
    if (snap != nullptr) quantise_pixels(*snap, pixels.data(), count);
    bleed_transparent_pixels(pixels.data(), image.width, image.height);
    SDL_Texture* texture = upload(renderer, pixels.data(), image.width, image.height);
    if (pixels.capacity() > kKeptScratchBytes) pixels = {};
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
