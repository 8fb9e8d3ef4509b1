#pragma once
// Images to upload and a way to read back what a texture holds, for drawing tests.
#include <SDL3/SDL.h>

#include <cstdint>

#include "data/decoders/rgba_image.h"
#include "tests/presentation_support/software_target.h"

namespace zephon::test {

inline game::RgbaImage solid_image(int width, int height, std::uint8_t r, std::uint8_t g,
                                   std::uint8_t b, std::uint8_t a) {
    game::RgbaImage image;
    image.width = width;
    image.height = height;
    for (int i = 0; i < width * height; ++i) {
        for (const std::uint8_t channel : {r, g, b, a}) image.rgba.push_back(channel);
    }
    return image;
}

// One pixel of a texture as uploaded, alpha included (0xRRGGBBAA): the texture is copied
// without blending onto the target at its own size.
inline Uint32 texel(SoftwareTarget& target, SDL_Texture* texture, int x, int y) {
    SDL_BlendMode saved = SDL_BLENDMODE_NONE;
    SDL_GetTextureBlendMode(texture, &saved);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    target.clear();
    float w = 0, h = 0;
    SDL_GetTextureSize(texture, &w, &h);
    const SDL_FRect box{0, 0, w, h};
    SDL_RenderTexture(target.renderer(), texture, nullptr, &box);
    SDL_SetTextureBlendMode(texture, saved);
    return target.pixel(x, y);
}

}  // namespace zephon::test
