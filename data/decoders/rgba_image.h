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

// The most memory the decoded pictures of one file may take (rgba plus indices). Within
// their formats' limits a file of a few megabytes can ask for gigabytes of pixels; the
// game's largest real file needs a few megabytes, so a file past this is refused, before
// anything is allocated, as broken.
inline constexpr std::uint64_t kDecodeBudgetBytes = 256ull << 20;

// What `pixels` pixels take decoded: four rgba bytes each, one more for a palette index.
inline constexpr std::uint64_t decoded_bytes(std::uint64_t pixels, bool indexed) {
    return pixels * (indexed ? 5 : 4);
}

}  // namespace zephon::game
