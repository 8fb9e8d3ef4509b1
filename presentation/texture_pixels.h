#pragma once
// The pixel work make_texture does before the upload, kept free of SDL so that it can be
// checked without a renderer.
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

}  // namespace zephon::game
