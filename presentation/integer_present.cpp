/*
 * Presents the 640 x 480 target by reading it back and writing each pixel as a factor x factor
 * block into a streaming texture the size of the window, which is then drawn over the window with
 * no further scaling. window_texture keeps that texture in the renderer's properties and makes a
 * new one only when the size or pixel format changes. copy_to_window_integer_scaled first checks
 * the filter, the factor and the placement of the logical screen. On any refusal or failure it
 * returns false with the target still current.
 */
#include "presentation/integer_present.h"

#include <cstdint>
#include <cstring>

#include "presentation/texture.h"

namespace zephon::game {
namespace {

// The window-sized texture lives in the renderer's properties, so it goes with the
// renderer (which destroys it) and a later renderer never sees a stale one.
constexpr const char* kWindowTexture = "zephon.integer_present.texture";

// The cached texture is reused only when both its size and its format match the request; otherwise
// it is destroyed and replaced. If creation fails, null is stored, so the next call tries again.
// Blending is off, so the copy overwrites the window.
SDL_Texture* window_texture(SDL_Renderer* renderer, SDL_PixelFormat format, int width, int height) {
    const SDL_PropertiesID properties = SDL_GetRendererProperties(renderer);
    auto* texture =
        static_cast<SDL_Texture*>(SDL_GetPointerProperty(properties, kWindowTexture, nullptr));
    float w = 0, h = 0;
    if (texture != nullptr && SDL_GetTextureSize(texture, &w, &h) && w == float(width) &&
        h == float(height) && texture->format == format) {
        return texture;
    }
    if (texture != nullptr) SDL_DestroyTexture(texture);
    texture = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STREAMING, width, height);
    SDL_SetPointerProperty(properties, kWindowTexture, texture);
    if (texture != nullptr) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    return texture;
}

}  // namespace

void scale_pixels_by(const void* source, int source_pitch, int width, int height, int factor,
                     void* destination, int destination_pitch) {
    const auto* src_bytes = static_cast<const std::uint8_t*>(source);
    auto* dst_bytes = static_cast<std::uint8_t*>(destination);
    // The bytes of one scaled row, e.g. 640 pixels x factor 2 x 4 bytes = 5120; each extra copy of
    // the row moves this many bytes.
    const std::size_t row_bytes = static_cast<std::size_t>(width) * factor * 4;
    for (int y = 0; y < height; ++y) {
        const auto* src =
            reinterpret_cast<const std::uint32_t*>(src_bytes + std::size_t(y) * source_pitch);
        // Source row y fills destination rows y*factor to y*factor + factor - 1; this is the first
        // of them.
        std::uint8_t* first = dst_bytes + std::size_t(y) * factor * destination_pitch;
        auto* dst = reinterpret_cast<std::uint32_t*>(first);
        // Factor 2, the 1280 x 960 case, takes a loop without the inner repeat.
        if (factor == 2) {
            for (int x = 0; x < width; ++x) dst[2 * x] = dst[2 * x + 1] = src[x];
        } else {
            for (int x = 0; x < width; ++x) {
                for (int k = 0; k < factor; ++k) dst[x * factor + k] = src[x];
            }
        }
        // The other factor - 1 rows are byte copies of the first; with factor 3, rows 3y+1 and
        // 3y+2 copy row 3y.
        for (int k = 1; k < factor; ++k) {
            std::memcpy(first + std::size_t(k) * destination_pitch, first, row_bytes);
        }
    }
}

bool copy_to_window_integer_scaled(SDL_Renderer* renderer, SDL_Texture* target) {
    // Blocks match only nearest filtering; any other filter takes SDL's scaled copy.
    if (classic_scale_mode() != SDL_SCALEMODE_NEAREST) return false;
    float tw = 0, th = 0;
    if (!SDL_GetTextureSize(target, &tw, &th) || tw < 1 || th < 1) return false;
    const int width = static_cast<int>(tw);
    const int height = static_cast<int>(th);
    // The window's size and where the logical presentation puts the logical screen: both
    // belong to the window, not to the target.
    SDL_SetRenderTarget(renderer, nullptr);
    int ww = 0, wh = 0;
    SDL_FRect shown{};
    // Both values are read with the window as target; the target is restored before any check can
    // return.
    const bool known = SDL_GetRenderOutputSize(renderer, &ww, &wh) &&
                       SDL_GetRenderLogicalPresentationRect(renderer, &shown);
    SDL_SetRenderTarget(renderer, target);
    // Integer division, then an exact check: 1300 / 640 = 2, but 2 x 640 != 1300, so that window
    // is refused. Factor 1 is refused as well.
    const int factor = width > 0 ? ww / width : 0;
    if (!known || factor < 2 || ww != factor * width || wh != factor * height) return false;
    // A letterboxed or offset logical presentation is refused: the blocks would have to land at
    // exactly (0, 0) and fill the window.
    if (shown.x != 0 || shown.y != 0 || shown.w != float(ww) || shown.h != float(wh)) return false;

    // Reads the target, which is current again since the target was restored.
    SDL_Surface* frame = SDL_RenderReadPixels(renderer, nullptr);
    if (frame == nullptr) return false;
    SDL_Texture* texture = window_texture(renderer, frame->format, ww, wh);
    void* pixels = nullptr;
    int pitch = 0;
    // scale_pixels_by writes four bytes per pixel, so any other read-back format is refused.
    if (texture == nullptr || SDL_BYTESPERPIXEL(frame->format) != 4 ||
        !SDL_LockTexture(texture, nullptr, &pixels, &pitch)) {
        SDL_DestroySurface(frame);
        return false;
    }
    scale_pixels_by(frame->pixels, frame->pitch, width, height, factor, pixels, pitch);
    SDL_UnlockTexture(texture);
    SDL_DestroySurface(frame);
    // The window becomes the target for the copy and stays so on success.
    SDL_SetRenderTarget(renderer, nullptr);
    SDL_RenderTexture(renderer, texture, nullptr, nullptr);
    return true;
}

}  // namespace zephon::game
