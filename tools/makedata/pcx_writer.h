#pragma once
// PCX pictures: classic pictures as 8-bit palette images (the palette after the pixels),
// high-definition pictures as 24-bit images in three colour planes.
#include <cstdint>
#include <vector>

#include "tools/makedata/canvas.h"

namespace zephon::tools {

std::vector<std::uint8_t> encode_pcx_indexed(const Canvas& image);
std::vector<std::uint8_t> encode_pcx_rgb(const Canvas& image);

}  // namespace zephon::tools
