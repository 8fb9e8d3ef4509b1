#include "presentation/logical_screen.h"

#include <cstring>

#include "presentation/integer_present.h"
#include "presentation/texture.h"

namespace zephon::game {
namespace {

// The whole-multiple copy reads the logical screen back into a new surface every frame. The
// C library keeps such blocks for reuse; AddressSanitizer maps each afresh, and the page
// faults of two 1.2 MB mappings a frame cost sanitized builds more than SDL's scaled copy.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kIntegerPresent = false;
#else
constexpr bool kIntegerPresent = true;
#endif

}  // namespace

bool use_logical_screen_target(SDL_Renderer* renderer) {
    const char* name = SDL_GetRendererName(renderer);
    if (name == nullptr || std::strcmp(name, SDL_SOFTWARE_RENDERER) != 0) return false;
    // The window's own pixel format: no alpha to carry, and read-backs look as before.
    SDL_Texture* target =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_XRGB8888, SDL_TEXTUREACCESS_TARGET,
                          kLogicalScreenWidth, kLogicalScreenHeight);
    if (target == nullptr) return false;
    SDL_SetTextureBlendMode(target, SDL_BLENDMODE_NONE);
    if (!SDL_SetRenderTarget(renderer, target)) {
        SDL_DestroyTexture(target);
        return false;
    }
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    return true;
}

bool present_frame(SDL_Renderer* renderer) {
    SDL_Texture* target = SDL_GetRenderTarget(renderer);
    if (target == nullptr) return SDL_RenderPresent(renderer);
    // One scaled copy per frame, with the filter the classic sprites would have had.
    // Leaving the target and taking it again here, outside any event, is what keeps the
    // software renderer on the window's current surface: when the window's pixel size
    // changes it drops both its surfaces, and a target set again inside that event would
    // make it take the window's old surface for good. The frame drawn just after a size
    // change still goes to the window directly and is covered by the previous one.
    if (!kIntegerPresent || !copy_to_window_integer_scaled(renderer, target)) {
        SDL_SetTextureScaleMode(target, classic_scale_mode());
        SDL_SetRenderTarget(renderer, nullptr);
        SDL_RenderTexture(renderer, target, nullptr, nullptr);
    }
    const bool ok = SDL_RenderPresent(renderer);
    SDL_SetRenderTarget(renderer, target);
    return ok;
}

}  // namespace zephon::game
