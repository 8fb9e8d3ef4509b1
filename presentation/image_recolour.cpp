/*
 * Recolours artwork drawn in green for a player colour in one of two ways. Tinting rescales how
 * far green stands above the average of red and blue. Remapping sends each pixel's palette index
 * through a colour's table. remap_pixels chooses the way from what the source carries: its own
 * indices and palette first, then the colour cube of a valid snap palette, and the tints last.
 */
#include "presentation/image_recolour.h"

#include <algorithm>
#include <cstddef>

namespace zephon::game {
namespace {

std::size_t pixel_count(const RgbaImage& image) {
    if (image.width <= 0 || image.height <= 0) return 0;
    return static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height);
}

}  // namespace

void tint_image(RgbaImage& image, const TintPercentages& tints) {
    // The count is bounded by the bytes present as well as by the dimensions, so a short rgba
    // buffer is tinted only as far as it reaches.
    tint_pixels(image.rgba.data(), std::min(pixel_count(image), image.rgba.size() / 4), tints);
}

void tint_pixels(std::uint8_t* rgba, std::size_t pixels, const TintPercentages& tints) {
    for (std::size_t i = 0; i < pixels; ++i) {
        std::uint8_t* p = rgba + i * 4;
        if (p[3] == 0) continue;
        const std::int64_t r = p[0], g = p[1], b = p[2];
        // Greys, reds, blues and any pixel where green only ties another channel keep their
        // colours.
        if (!(r < g && b < g)) continue;
        const std::int64_t a = (r + b) / 2;
        // Tints without a remap file come straight from the value list and may be any
        // 32-bit number: the product needs 64 bits before the clamp.
        for (int k = 0; k < 3; ++k) {
            // With R=40, G=200, B=60, a is 50. A tint of 100 gives 200, a tint of 0 gives 50, and
            // a tint of 150 gives 275, which clamps to 255.
            const std::int64_t v = a + (g - a) * tints[k] / 100;
            p[k] = static_cast<std::uint8_t>(std::clamp<std::int64_t>(v, 0, 255));
        }
    }
}

void remap_image(RgbaImage& image, const std::array<std::uint8_t, 256>& map,
                 const TintPercentages& tints, const ClassicPalette* snap) {
    remap_pixels(image.rgba.data(), image, map, tints, snap);
}

void remap_pixels(std::uint8_t* rgba, const RgbaImage& source,
                  const std::array<std::uint8_t, 256>& map, const TintPercentages& tints,
                  const ClassicPalette* snap) {
    const std::size_t n = pixel_count(source);
    if (source.indices.empty() || source.palette.empty()) {
        const std::size_t m = std::min(n, source.rgba.size() / 4);
        if (snap == nullptr || !snap->valid) {
            tint_pixels(rgba, m, tints);
            return;
        }
        for (std::size_t i = 0; i < m; ++i) {
            std::uint8_t* p = rgba + i * 4;
            if (p[3] == 0) continue;
            // The top five bits of each channel pick one of 32 * 32 * 32 cells. The cube gives the
            // palette index nearest that cell, and the map turns it into the player's index.
            const std::size_t cube = (p[0] >> 3) * 1024 + (p[1] >> 3) * 32 + (p[2] >> 3);
            const auto& rgb = snap->rgb[map[snap->cube[cube]]];
            p[0] = rgb[0];
            p[1] = rgb[1];
            p[2] = rgb[2];
        }
        return;
    }
    // A short index list, palette or pixel buffer leaves every pixel as it is, since the loop
    // below would read past it.
    if (source.indices.size() < n || source.palette.size() < 1024 || source.rgba.size() < n * 4) {
        return;
    }
    for (std::size_t i = 0; i < n; ++i) {
        std::uint8_t* p = rgba + i * 4;
        if (p[3] == 0) continue;
        // Palette entries are four bytes each, so entry map[i] starts at byte map[i] * 4. The
        // pixel keeps its own alpha.
        const std::uint8_t* entry = &source.palette[std::size_t{map[source.indices[i]]} * 4];
        p[0] = entry[0];
        p[1] = entry[1];
        p[2] = entry[2];
    }
}

}  // namespace zephon::game
