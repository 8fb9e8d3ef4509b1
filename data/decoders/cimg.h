#pragma once
// CIMG: the compressed picture inside every frame of an ANI file. Type 4 holds 15-bit
// colour pixels with a 16-bit colour key, type 11 palette indices with a 1024-byte palette;
// both are run-length coded (data/rle.h).
#include <array>
#include <cstdint>
#include <string>

#include "data/decoders/ani_item.h"
#include "data/decoders/rgba_image.h"
#include "data/platform/binary_reader.h"

namespace zephon::game {

// One frame of an animation file: its name (from the frame's FNAM item), the fields of its
// CIMG picture and the decoded image. A frame without a picture has a 0 x 0 image.
struct AnimFrame {
    std::string name;
    std::int32_t hotspot_x = 0;
    std::int32_t hotspot_y = 0;
    std::uint16_t colour_key = 0;
    std::uint16_t image_type = 0;
    RgbaImage image;
};

struct CimgHeader {
    std::uint64_t palette_size = 0;
    std::array<std::uint8_t, 1024> palette{};  // zero beyond palette_size
    std::uint64_t data_end = 0;                // one past the run-length data
    std::uint32_t raw_size = 0;
};

// Reads the CIMG head from the cursor (placed on the item's payload) up to the run-length
// data, storing type, size, hotspot and colour key into `frame`. `file_name` only names
// the file in error texts.
CimgHeader read_cimg_header(BinaryReader& cursor, const AniItem& item, AnimFrame& frame,
                            const std::string& file_name);

// Decodes one CIMG item whose payload starts at the cursor; leaves the cursor at the item's
// end. The returned frame has no name. Faults throw std::runtime_error (see data/rle.h and
// throw_ani_error) or the cursor's std::out_of_range. A picture whose decoded bytes
// (decoded_bytes) would exceed `budget` is refused before anything is allocated.
AnimFrame decode_cimg(BinaryReader& cursor, const AniItem& item, const std::string& file_name,
                      std::uint64_t budget = kDecodeBudgetBytes);

}  // namespace zephon::game
