#pragma once
// The window icon as an SDL surface.
#include <SDL3/SDL.h>

#include <filesystem>

namespace zephon::game {

// The icon file's chosen 8-bit image as an ABGR8888 surface owned by the caller (release it
// with SDL_DestroySurface); null when the file is missing or holds no usable image. Nothing
// is logged and nothing is thrown.
SDL_Surface* load_icon_surface(const std::filesystem::path& path);

}  // namespace zephon::game
