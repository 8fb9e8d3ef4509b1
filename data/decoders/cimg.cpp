/*
 * Decodes a CIMG picture held in an ANI item into an RGBA frame. read_cimg_header fills the
 * frame's size, hotspot and colour key, copies any palette into a CimgHeader, and bounds the
 * compressed data by the item. decode_cimg then checks the type, whether the data could yield that
 * many pixels, and the decode budget, sizes the RGBA buffer, and hands off to the 16-bit colour
 * path or the 8-bit indexed path. Both paths run-length decode the values, expand them to RGBA and
 * make the colour key transparent. The cursor always ends at the item's payload end, whatever the
 * decoder consumed.
 */
#include "data/decoders/cimg.h"

#include <algorithm>
#include <cstring>

#include "data/decoders/rle.h"

namespace zephon::game {

namespace {

constexpr std::uint16_t kTypeColour = 4;
constexpr std::uint16_t kTypeIndexed = 11;
constexpr std::uint32_t kNoPaletteHead = 24;
constexpr std::uint32_t kPaletteHead = 32;
constexpr std::uint64_t kPaletteBytes = 1024;

// Spreads a 5-bit channel over 8 bits by repeating its top bits at the bottom: 31 becomes 255, 16
// becomes 132, and 0 stays 0.
std::uint8_t widen5(unsigned c) { return static_cast<std::uint8_t>((c << 3) | (c >> 2)); }

void decode_cimg_colour(BinaryReader& cursor, const CimgHeader& header, AnimFrame& frame,
                        std::uint64_t count, const std::string& file_name) {
    // Type 4 stores two bytes a pixel, so a 10×10 picture must declare a raw_size of 200.
    if (header.raw_size != count * 2) throw_ani_error(file_name, "CIMG type 4 size mismatch");
    const std::vector<std::uint16_t> values = rle_decode_u16(cursor, header.data_end, count);
    std::uint8_t* px = frame.image.rgba.data();
    for (const std::uint16_t v : values) {
        px[0] = widen5((v >> 10) & 0x1Fu);
        px[1] = widen5((v >> 5) & 0x1Fu);
        px[2] = widen5(v & 0x1Fu);
        // The key compares all 16 bits: bit 15 carries no colour but still tells keys apart.
        px[3] = v == frame.colour_key ? 0 : 255;
        px += 4;
    }
}

void decode_cimg_indexed(BinaryReader& cursor, const CimgHeader& header, AnimFrame& frame,
                         std::uint64_t count, const std::string& file_name) {
    if (header.palette_size != kPaletteBytes) {
        throw_ani_error(file_name, "CIMG type 11 without 1024-byte palette");
    }
    if (header.raw_size != count) throw_ani_error(file_name, "CIMG type 11 size mismatch");
    RgbaImage& image = frame.image;
    image.indices = rle_decode_u8(cursor, header.data_end, count);
    image.palette.assign(header.palette.begin(), header.palette.end());
    // Only the key's low byte is compared with the indices, so a key of 0x0105 makes index 5
    // transparent.
    const std::uint8_t key = static_cast<std::uint8_t>(frame.colour_key & 0xFFu);
    std::uint8_t* px = image.rgba.data();
    for (const std::uint8_t k : image.indices) {
        // Palette entries take four bytes each, of which the first three are copied; since k is at
        // most 255, the read ends by byte 1023 of the 1024-byte palette checked above.
        std::memcpy(px, &header.palette[4u * k], 3);
        px[3] = k == key ? 0 : 255;
        px += 4;
    }
}

}  // namespace

CimgHeader read_cimg_header(BinaryReader& cursor, const AniItem& item, AnimFrame& frame,
                            const std::string& file_name) {
    CimgHeader header;
    frame.image_type = cursor.read_u16();
    cursor.skip(2);
    const std::uint32_t additional_size = cursor.read_u32();
    cursor.skip(4);
    frame.image.width = cursor.read_u16();
    frame.image.height = cursor.read_u16();
    frame.hotspot_x = cursor.read_u16();
    frame.hotspot_y = cursor.read_u16();
    frame.colour_key = cursor.read_u16();
    cursor.skip(2);
    // An additional_size of 24 means no palette. Any other value must be at least 32, and whatever
    // lies beyond 32 is the palette; for example, 1056 gives the 1024 bytes that type 11 needs.
    if (additional_size != kNoPaletteHead) {
        if (additional_size < kPaletteHead) {
            throw_ani_error(file_name,
                            "CIMG unexpected additional_size " + std::to_string(additional_size));
        }
        cursor.skip(8);
        header.palette_size = additional_size - kPaletteHead;
        if (header.palette_size > kPaletteBytes)
            throw_ani_error(file_name, "CIMG palette too large");
        const std::uint64_t at = cursor.pos;
        cursor.skip(header.palette_size);
        std::memcpy(header.palette.data(), cursor.data + at, header.palette_size);
    }
    cursor.skip(4);
    const std::uint32_t compressed_size = cursor.read_u32();
    header.raw_size = cursor.read_u32();
    if (compressed_size < 12) throw_ani_error(file_name, "CIMG compressed_size < 12");
    // The 12 subtracted bytes are not packet data; a compressed_size of 112 leaves 100 bytes of
    // packets.
    header.data_end = cursor.pos + (compressed_size - 12u);
    if (header.data_end > item.payload_end) throw_ani_error(file_name, "CIMG data overruns item");
    return header;
}

AnimFrame decode_cimg(BinaryReader& cursor, const AniItem& item, const std::string& file_name,
                      std::uint64_t budget) {
    AnimFrame frame;
    const CimgHeader header = read_cimg_header(cursor, item, frame, file_name);
    if (frame.image_type != kTypeColour && frame.image_type != kTypeIndexed) {
        throw_ani_error(file_name, "CIMG unknown type " + std::to_string(frame.image_type));
    }
    const std::uint64_t count = static_cast<std::uint64_t>(frame.image.width) *
                                static_cast<std::uint64_t>(frame.image.height);
    // The largest packet yields 128 values from `unit` bytes, so a picture bigger than that
    // cannot come from this data. This also bounds the allocation by the size of the file.
    const std::uint64_t unit = frame.image_type == kTypeColour ? 3 : 2;
    // For example, 30 bytes of colour data can yield at most (30/3+1)×128 = 1408 pixels, so a
    // 40×40 picture (1600 pixels) is refused.
    if (((header.data_end - cursor.pos) / unit + 1) * 128 < count) {
        throw_ani_error(file_name, "CIMG dimensions exceed the compressed data");
    }
    // The budget is checked before the resize, so an oversized picture fails without allocating.
    if (decoded_bytes(count, frame.image_type == kTypeIndexed) > budget) {
        throw_ani_error(file_name, "decoded images exceed the memory limit of one file");
    }
    frame.image.rgba.resize(count * 4);
    if (frame.image_type == kTypeColour) {
        decode_cimg_colour(cursor, header, frame, count, file_name);
    } else {
        decode_cimg_indexed(cursor, header, frame, count, file_name);
    }
    cursor.seek(item.payload_end);
    return frame;
}

}  // namespace zephon::game
