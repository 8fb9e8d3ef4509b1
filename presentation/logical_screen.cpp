#include "presentation/logical_screen.h"

#include <cstring>

#include "presentation/frame_throttle.h"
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

// The window's pixel size the logical screen was last fitted to, kept with the renderer.
constexpr const char* kFittedWidth = "zephon.logical_screen.fitted_width";
constexpr const char* kFittedHeight = "zephon.logical_screen.fitted_height";

// True when the window's pixel size is not the one last fitted to; records the new one.
bool window_size_changed(SDL_Renderer* renderer) {
    SDL_Window* window = SDL_GetRenderWindow(renderer);
    int width = 0, height = 0;
    if (window == nullptr || !SDL_GetWindowSizeInPixels(window, &width, &height)) return false;
    const SDL_PropertiesID properties = SDL_GetRendererProperties(renderer);
    const bool changed = SDL_GetNumberProperty(properties, kFittedWidth, 0) != width ||
                         SDL_GetNumberProperty(properties, kFittedHeight, 0) != height;
    SDL_SetNumberProperty(properties, kFittedWidth, width);
    SDL_SetNumberProperty(properties, kFittedHeight, height);
    return changed;
}

// With the window as the target: fits its logical presentation to the window's size again.
// SDL fits it inside the size-change event, but while a texture is the target it measures
// the texture there, which would leave the picture at 640 x 480 in the window's corner.
void refit_to_window(SDL_Renderer* renderer) {
    int width = 0, height = 0;
    SDL_RendererLogicalPresentation mode = SDL_LOGICAL_PRESENTATION_DISABLED;
    if (SDL_GetRenderLogicalPresentation(renderer, &width, &height, &mode)) {
        SDL_SetRenderLogicalPresentation(renderer, width, height, mode);
    }
}

// With the window as the target, after a size change during the frame: the software
// renderer drew that frame unscaled into the window's top-left corner instead of the
// target. It is copied from there into the target, so that the frame is not lost.
void rescue_frame(SDL_Renderer* renderer, SDL_Texture* target) {
    int width = 0, height = 0;
    SDL_RendererLogicalPresentation mode = SDL_LOGICAL_PRESENTATION_DISABLED;
    if (!SDL_GetRenderLogicalPresentation(renderer, &width, &height, &mode)) return;
    SDL_SetRenderLogicalPresentation(renderer, 0, 0, SDL_LOGICAL_PRESENTATION_DISABLED);
    const SDL_Rect corner{0, 0, kLogicalScreenWidth, kLogicalScreenHeight};
    SDL_Surface* drawn = SDL_RenderReadPixels(renderer, &corner);
    SDL_SetRenderLogicalPresentation(renderer, width, height, mode);
    if (drawn == nullptr) return;
    SDL_Surface* pixels =
        drawn->format == target->format ? drawn : SDL_ConvertSurface(drawn, target->format);
    if (pixels != nullptr) {
        const SDL_Rect area{0, 0, pixels->w, pixels->h};
        SDL_UpdateTexture(target, &area, pixels->pixels, pixels->pitch);
        if (pixels != drawn) SDL_DestroySurface(pixels);
    }
    SDL_DestroySurface(drawn);
}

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
    window_size_changed(renderer);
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
    if (target == nullptr) {
        const bool ok = SDL_RenderPresent(renderer);
        throttle_presented_frame(renderer);
        return ok;
    }
    // The software renderer drops both its surfaces when the window's pixel size changes and
    // takes the window's surface again at its next drawing, whatever the target. Setting the
    // target again inside that event would make it take the window's old surface for good.
    // So size changes are taken up here, where a frame ends and the next begins, outside any
    // event: the events that have arrived are pumped, the window's logical presentation is
    // fitted to its new size and the target is set again before anything of the next frame
    // is drawn. A change that arrives later, in the next frame's own event polling, sends
    // that frame to the window's corner; it is fetched from there on entry.
    SDL_SetRenderTarget(renderer, nullptr);
    if (window_size_changed(renderer)) {
        refit_to_window(renderer);
        rescue_frame(renderer, target);
    }
    if (!kIntegerPresent || !copy_to_window_integer_scaled(renderer, target)) {
        // One scaled copy per frame, with the filter the classic sprites would have had.
        SDL_SetTextureScaleMode(target, classic_scale_mode());
        SDL_SetRenderTarget(renderer, nullptr);
        SDL_RenderTexture(renderer, target, nullptr, nullptr);
    }
    const bool ok = SDL_RenderPresent(renderer);
    SDL_PumpEvents();
    if (window_size_changed(renderer)) refit_to_window(renderer);
    SDL_SetRenderTarget(renderer, target);
    return ok;
}

}  // namespace zephon::game
