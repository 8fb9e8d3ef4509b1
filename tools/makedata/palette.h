#pragma once
// The one 256-colour palette every generated picture and sprite is drawn in: sixteen
// ramps of sixteen shades, dark to light. Entry 0 is black and doubles as the transparent
// index of sprites and inline pictures, so art never paints with it on purpose.
#include <array>
#include <cstdint>

namespace zephon::tools {

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
};

// Ramp numbers. Player artwork uses Green for everything that takes the player colour; the
// colour remaps move exactly that ramp, and its shades are green-dominant so that tinting
// (which recolours only pixels whose green is the strongest channel) finds them too.
enum Ramp : int {
    Grey = 0,
    Green,
    Red,
    Orange,
    Yellow,
    Blue,
    Cyan,
    Purple,
    Brown,
    Skin,
    Teal,
    Pink,
    Olive,
    Slate,
    Sand,
    Navy,
};

constexpr std::uint8_t kTransparent = 0;

// Palette index of shade 0..15 of a ramp; Grey shade 0 is pure black (index 0), so callers
// that want a drawable black use shade(Grey, 1).
constexpr std::uint8_t shade(int ramp, int s) {
    s = s < 0 ? 0 : (s > 15 ? 15 : s);
    return static_cast<std::uint8_t>(ramp * 16 + s);
}

// Every channel a multiple of 4, so the 6-bit palette file stores it without loss.
const std::array<Rgb, 256>& master_palette();

// The palette index whose colour is nearest (squared distance) to the given colour,
// entry 0 excluded so that the result is always drawable.
std::uint8_t nearest_index(int r, int g, int b);

}  // namespace zephon::tools
