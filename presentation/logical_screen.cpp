#include "presentation/logical_screen.h"

#include <cstring>

#include "presentation/integer_present.h"
#include "presentation/texture.h"

namespace zephon::game {
namespace {

// When the window's pixel size changes, SDL's software renderer drops its drawing surface and
// takes the window's until a target is set again, so the frames would go to the window
// unscaled and be covered at the next present. Setting the target again restores it.
bool keep_target_after_resize(void*, SDL_Event* event) {
    if (event->type != SDL_EVENT_WINDOW_PIXEL_SIZE_CHANGED) return true;
    SDL_Renderer* renderer = SDL_GetRenderer(SDL_GetWindowFromID(event->window.windowID));
    if (renderer == nullptr) return true;
    if (SDL_Texture* target = SDL_GetRenderTarget(renderer)) {
        SDL_SetRenderTarget(renderer, nullptr);
        SDL_SetRenderTarget(renderer, target);
    }
    return true;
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
    if (!SDL_SetRenderTarget(renderer, target)) {
        SDL_DestroyTexture(target);
        return false;
    }
    // Once per SDL session: the watch looks the renderer up by the event's window.
    SDL_RemoveEventWatch(keep_target_after_resize, nullptr);
    SDL_AddEventWatch(keep_target_after_resize, nullptr);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    return true;
}

bool present_frame(SDL_Renderer* renderer) {
    SDL_Texture* target = SDL_GetRenderTarget(renderer);
    if (target == nullptr) return SDL_RenderPresent(renderer);
    // One scaled copy per frame, with the filter the classic sprites would have had.
    if (!copy_to_window_integer_scaled(renderer, target)) {
        SDL_SetTextureScaleMode(target, classic_scale_mode());
        SDL_SetRenderTarget(renderer, nullptr);
        SDL_RenderTexture(renderer, target, nullptr, nullptr);
    }
    const bool ok = SDL_RenderPresent(renderer);
    SDL_SetRenderTarget(renderer, target);
    return ok;
}

}  // namespace zephon::game
