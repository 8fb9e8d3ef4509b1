/*
 * Saves the renderer's current target as a BMP file, logging and returning false when reading the
 * pixels or writing the file fails.
 */
#include "app/automation.h"
#include "data/platform/log.h"

namespace zephon::game {

bool save_screenshot(SDL_Renderer* renderer, const std::filesystem::path& path) {
    const std::u8string name = path.u8string();
    // SDL takes UTF-8 file names, so the path's UTF-8 form is passed.
    const char* file = reinterpret_cast<const char*>(name.c_str());
    SDL_Surface* surface = SDL_RenderReadPixels(renderer, nullptr);
    const bool ok = surface != nullptr && SDL_SaveBMP(surface, file);
    if (!ok) log_warn("cannot save the picture %s: %s", file, SDL_GetError());
    SDL_DestroySurface(surface);
    return ok;
}

}  // namespace zephon::game
