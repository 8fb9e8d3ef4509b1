#pragma once
// Player-colour recolouring of artwork drawn in green: by a colour's remap table, or by
// three tint percentages applied to green pixels. No SDL here.
#include <array>
#include <cstddef>
#include <cstdint>

#include "data/decoders/palette.h"
#include "data/decoders/rgba_image.h"

namespace zephon::game {

// Red, green and blue tint percentages.
using TintPercentages = std::array<std::int32_t, 3>;

// For every visible pixel whose green is strictly the strongest channel, with
// a = (R + B) / 2, channel k becomes a + (G - a) * tint[k] / 100, clamped to 0..255.
// Computed in 64 bits, so any 32-bit tint clamps instead of overflowing.
void tint_image(RgbaImage& image, const TintPercentages& tints);
// The same over `pixels` pixels of four bytes in place.
void tint_pixels(std::uint8_t* rgba, std::size_t pixels, const TintPercentages& tints);

// Recolours the visible pixels through `map` (palette index i becomes map[i]).
// - An image with its own palette indices and palette takes its colours from that palette;
//   it is left unchanged when the indices, the 1024-byte palette or the RGBA bytes are short.
// - An image without them is mapped through the cube and colours of `snap` when that is
//   valid, else it is tinted with `tints`.
void remap_image(RgbaImage& image, const std::array<std::uint8_t, 256>& map,
                 const TintPercentages& tints, const ClassicPalette* snap);
// The same into `rgba`, a copy of the RGBA bytes of `source` (whose indices and palette
// are read), so the source stays as it is.
void remap_pixels(std::uint8_t* rgba, const RgbaImage& source,
                  const std::array<std::uint8_t, 256>& map, const TintPercentages& tints,
                  const ClassicPalette* snap);

}  // namespace zephon::game
