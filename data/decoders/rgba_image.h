#pragma once
// The one decoded-picture record every image reader returns (CIMG frames, PCX pictures,
// the window icon) and from which the presentation builds its textures.
#include <cstdint>
#include <vector>

namespace zephon::game {

struct RgbaImage {
    std::int32_t width = 0;
    std::int32_t height = 0;
    // width x height pixels, rows from the top, bytes red, green, blue, alpha.
    std::vector<std::uint8_t> rgba;
    // Palette images only: one index per pixel and 256 palette entries of four bytes
    // (red, green, blue, unused). Both stay empty for true-colour images.
    std::vector<std::uint8_t> indices;
    std::vector<std::uint8_t> palette;
};

}  // namespace zephon::game
