#pragma once
// The pixel work make_texture does before the upload, kept free of SDL so that it can be
// checked without a renderer.
#include <cstdint>

#include "data/decoders/palette.h"
#include "data/decoders/rgba_image.h"

namespace zephon::game {

// Snaps every pixel that is not fully transparent to the classic palette; nothing happens
// when `snap` is null or not valid.
void snap_to_palette(RgbaImage& image, const ClassicPalette* snap);

// Gives every fully transparent pixel the average colour (truncated) of its opaque
// neighbours among the eight around it, so that linear filtering does not pull dark fringes
// in from the transparent area. Alpha stays 0. Images whose RGBA buffer is shorter than
// their size are left alone.
void bleed_transparent_pixels(RgbaImage& image);
// The same over a `width` x `height` buffer of four bytes per pixel with alpha last; the
// other three bytes are averaged alike, whatever their order.
void bleed_transparent_pixels(std::uint8_t* pixels, int width, int height);

// True when every pixel of the image has alpha 255 (and it has pixels): drawn without
// blending, it looks the same.
bool fully_opaque(const RgbaImage& image);

}  // namespace zephon::game
