/*
 * The SDL-free pixel steps before an upload. Snapping hands a valid palette to
 * quantise_to_palette; bleeding gives each fully transparent pixel the averaged colour of its
 * opaque neighbours, the image overload checking size before it calls the buffer version;
 * fully_opaque tells whether blending can be skipped.
 */
#include "presentation/texture_pixels.h"

#include <cstddef>

namespace zephon::game {

void snap_to_palette(RgbaImage& image, const ClassicPalette* snap) {
    if (snap != nullptr && snap->valid) quantise_to_palette(*snap, image);
}

void bleed_transparent_pixels(RgbaImage& image) {
    const int w = image.width;
    const int h = image.height;
    if (w <= 0 || h <= 0) return;
    const std::size_t pixels = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    // A buffer shorter than width x height x 4 is left unchanged.
    if (image.rgba.size() < pixels * 4) return;
    bleed_transparent_pixels(image.rgba.data(), w, h);
}

void bleed_transparent_pixels(std::uint8_t* px, int w, int h) {
    // Only opaque neighbours are read and bled pixels stay transparent, so changing the
    // buffer in place gives the same result as working from a copy.
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = px + (static_cast<std::size_t>(y) * w + x) * 4;
            // Only alpha 0 is treated as transparent; partly transparent pixels keep their colour.
            if (p[3] != 0) continue;
            unsigned sum[3] = {0, 0, 0};
            unsigned count = 0;
            for (int ny = y - 1; ny <= y + 1; ++ny) {
                if (ny < 0 || ny >= h) continue;
                for (int nx = x - 1; nx <= x + 1; ++nx) {
                    if (nx < 0 || nx >= w || (nx == x && ny == y)) continue;
                    const std::uint8_t* n = px + (static_cast<std::size_t>(ny) * w + nx) * 4;
                    if (n[3] == 0) continue;
                    sum[0] += n[0];
                    sum[1] += n[1];
                    sum[2] += n[2];
                    ++count;
                }
            }
            if (count == 0) continue;
            // For example two opaque neighbours with red 200 and 101 give (200 + 101) / 2 = 150; a
            // pixel with no opaque neighbour stays as it was.
            for (int k = 0; k < 3; ++k) p[k] = static_cast<std::uint8_t>(sum[k] / count);
        }
    }
}

bool fully_opaque(const RgbaImage& image) {
    if (image.width <= 0 || image.height <= 0) return false;
    const std::size_t pixels =
        static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height);
    // An empty image or a short buffer is not counted as opaque.
    if (image.rgba.size() < pixels * 4) return false;
    for (std::size_t i = 0; i < pixels; ++i) {
        if (image.rgba[i * 4 + 3] != 255) return false;
    }
    return true;
}

}  // namespace zephon::game
