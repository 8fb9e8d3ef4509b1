/*
 * Reads the icon file's image and copies it into a new ABGR8888 surface one row at a time, because
 * the surface pitch may be wider than the packed image rows. A missing, empty or short image gives
 * null.
 */
#include "presentation/icon_surface.h"

#include <cstring>

#include "data/decoders/icon_file.h"

namespace zephon::game {

SDL_Surface* load_icon_surface(const std::filesystem::path& path) {
    const std::optional<RgbaImage> image = read_icon_image(path);
    if (!image || image->width <= 0 || image->height <= 0) return nullptr;
    const std::size_t row = static_cast<std::size_t>(image->width) * 4;
    // A 16 x 16 image needs 16 * 64 = 1024 bytes. With fewer, the copy would read past the buffer,
    // so null is returned instead.
    if (image->rgba.size() < row * static_cast<std::size_t>(image->height)) return nullptr;
    SDL_Surface* surface = SDL_CreateSurface(image->width, image->height, SDL_PIXELFORMAT_ABGR8888);
    if (surface == nullptr) return nullptr;
    auto* pixels = static_cast<std::uint8_t*>(surface->pixels);
    for (int y = 0; y < image->height; ++y) {
        std::memcpy(pixels + static_cast<std::size_t>(y) * surface->pitch,
                    image->rgba.data() + static_cast<std::size_t>(y) * row, row);
    }
    return surface;
}

}  // namespace zephon::game
