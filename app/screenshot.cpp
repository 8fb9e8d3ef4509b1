#include "app/automation.h"

namespace zephon::game {

bool save_screenshot(SDL_Renderer* renderer, const std::filesystem::path& path) {
    SDL_Surface* surface = SDL_RenderReadPixels(renderer, nullptr);
    if (surface == nullptr) return false;
    const std::u8string name = path.u8string();
    const bool ok = SDL_SaveBMP(surface, reinterpret_cast<const char*>(name.c_str()));
    SDL_DestroySurface(surface);
    return ok;
}

}  // namespace zephon::game
