#include "tools/makedata/palette.h"

#include <algorithm>

namespace zephon::tools {
namespace {

struct RampSpec {
    int r, g, b;  // the ramp's full colour, reached at shade 11
};

// Shades 0..11 run from near black to the full colour, 12..15 lighten towards a pale tint
// of the same hue (never pure white, so that a ramp keeps its dominant channel).
constexpr RampSpec kRamps[16] = {
    {200, 200, 200},  // Grey (handled separately)
    {64, 210, 40},    // Green: player colour
    {220, 40, 32},    // Red
    {240, 130, 20},   // Orange
    {240, 220, 40},   // Yellow
    {40, 80, 230},    // Blue
    {40, 200, 230},   // Cyan
    {150, 60, 210},   // Purple
    {150, 90, 40},    // Brown
    {236, 176, 132},  // Skin
    {30, 150, 140},   // Teal
    {230, 70, 170},   // Pink
    {150, 150, 50},   // Olive
    {100, 120, 150},  // Slate
    {220, 196, 140},  // Sand
    {30, 40, 110},    // Navy
};

std::uint8_t to4(double v) {
    int i = static_cast<int>(v + 0.5);
    i = std::clamp(i, 0, 252);
    return static_cast<std::uint8_t>(i / 4 * 4);
}

std::array<Rgb, 256> build() {
    std::array<Rgb, 256> p{};
    for (int s = 1; s < 16; ++s) {
        std::uint8_t v = to4(8 + s * 244.0 / 15);
        p[s] = {v, v, std::min<std::uint8_t>(252, static_cast<std::uint8_t>(v + (s < 8 ? 4 : 0)))};
    }
    for (int ramp = 1; ramp < 16; ++ramp) {
        const RampSpec& c = kRamps[ramp];
        for (int s = 0; s < 16; ++s) {
            double r, g, b;
            if (s <= 11) {
                double t = 0.12 + 0.88 * s / 11.0;
                r = c.r * t, g = c.g * t, b = c.b * t;
            } else {
                double t = (s - 11) / 5.0;  // at most 0.8 of the way to white
                r = c.r + (255 - c.r) * t, g = c.g + (255 - c.g) * t, b = c.b + (255 - c.b) * t;
            }
            p[ramp * 16 + s] = {to4(r), to4(g), to4(b)};
        }
    }
    // The lightest player greens must stay green-dominant after rounding.
    for (int s = 0; s < 16; ++s) {
        Rgb& g = p[Green * 16 + s];
        if (g.r >= g.g) g.r = static_cast<std::uint8_t>(g.g - 4);
        if (g.b >= g.g) g.b = static_cast<std::uint8_t>(g.g - 4);
    }
    return p;
}

}  // namespace

const std::array<Rgb, 256>& master_palette() {
    static const std::array<Rgb, 256> palette = build();
    return palette;
}

std::uint8_t nearest_index(int r, int g, int b) {
    const auto& p = master_palette();
    int best = 1;
    long best_d = -1;
    for (int i = 1; i < 256; ++i) {
        long dr = r - p[i].r, dg = g - p[i].g, db = b - p[i].b;
        long d = dr * dr * 3 + dg * dg * 4 + db * db * 2;
        if (best_d < 0 || d < best_d) best_d = d, best = i;
    }
    return static_cast<std::uint8_t>(best);
}

}  // namespace zephon::tools
