#pragma once
// The small binary files of the game folder: the palette with its colour lookup cube,
// the per-player colour remaps, the bitmap font and the window icon.
#include <cstdint>
#include <vector>

#include "tools/makedata/canvas.h"

namespace zephon::tools {

// 768 bytes of 6-bit colour, then the 32 x 32 x 32 cube of nearest palette indices.
std::vector<std::uint8_t> encode_colour_pal();

// Remap of player colour 0..9: the green ramp moved onto that colour's ramp (0 = keep),
// followed by the colour's three tint percentages.
std::vector<std::uint8_t> encode_remap(int colour);

// The tint percentages the remap files carry (and the rules' defaults use).
struct Tint {
    int r, g, b;
};
Tint player_tint(int colour);

// 256 glyph entries, the generated font's bitmaps, spacing 1.
std::vector<std::uint8_t> encode_font();

// An icon file with a 16 x 16 and a 32 x 32 8-bit image (index 0 transparent through the
// mask); both canvases are drawn by the caller at scale 1.
std::vector<std::uint8_t> encode_icon(const Canvas& small, const Canvas& large);

}  // namespace zephon::tools
