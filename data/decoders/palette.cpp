/*
 * Reads the COLOR.PAL palette, 768 bytes of 6-bit red, green and blue followed by a 32768-byte
 * cube indexed by 5-bit red, green and blue, and uses the cube to snap RGBA pixels to palette
 * entries. Also reads the RMP remaps: 256 target indices followed by three tint bytes.
 */
#include "data/decoders/palette.h"

#include <cstring>
#include <stdexcept>

#include "data/platform/binary_reader.h"
#include "data/platform/replace_file.h"
#include "data/platform/whole_file.h"

namespace zephon::game {

namespace {
constexpr std::size_t kPaletteBytes = 768;
constexpr std::size_t kCubeBytes = 32768;
}  // namespace

ClassicPalette parse_classic_palette(const std::vector<std::uint8_t>& bytes,
                                     const std::string& name) {
    // Bytes past palette and cube are ignored.
    if (bytes.size() < kPaletteBytes + kCubeBytes) {
        throw std::runtime_error("COLOR.PAL too small: " + name);
    }
    ClassicPalette palette;
    for (std::size_t i = 0; i < 256; ++i) {
        for (std::size_t c = 0; c < 3; ++c) {
            // Scaling by 4 maps 63 to 252 and 32 to 128.
            const std::uint8_t v = bytes[3 * i + c];
            // Entries are 6-bit; anything out of that range is taken as full intensity.
            palette.rgb[i][c] = v < 64 ? static_cast<std::uint8_t>(v * 4) : 255;
        }
    }
    // Entry 0 is black whatever the file holds.
    palette.rgb[0] = {0, 0, 0};
    std::memcpy(palette.cube.data(), bytes.data() + kPaletteBytes, kCubeBytes);
    // Only a parsed palette is valid; quantise_pixels does nothing with a default-constructed one.
    palette.valid = true;
    return palette;
}

ClassicPalette read_classic_palette(const std::filesystem::path& path) {
    return parse_classic_palette(read_file(path), path.string());
}

void quantise_to_palette(const ClassicPalette& palette, RgbaImage& image) {
    quantise_pixels(palette, image.rgba.data(), image.rgba.size() / 4);
}

void quantise_pixels(const ClassicPalette& palette, std::uint8_t* rgba, std::size_t pixels) {
    if (!palette.valid) return;
    for (std::size_t i = 0; i < pixels * 4; i += 4) {
        std::uint8_t* px = rgba + i;
        // Fully transparent pixels keep their colour.
        if (px[3] == 0) continue;
        // The top five bits of each channel form the index: (255, 128, 0) looks up 31 * 1024 + 16
        // * 32 + 0 = 32256.
        const std::uint8_t k =
            palette.cube[(px[0] >> 3) * 1024u + (px[1] >> 3) * 32u + (px[2] >> 3)];
        std::memcpy(px, palette.rgb[k].data(), 3);
    }
}

ColourRemap parse_remap(const std::vector<std::uint8_t>& bytes) {
    BinaryReader cursor(bytes);
    ColourRemap remap;
    for (std::size_t i = 0; i < 256; ++i) {
        const std::uint8_t to = cursor.read_u8();
        // 0 means "unchanged", so no other index can be sent to 0.
        remap.map[i] = to == 0 ? static_cast<std::uint8_t>(i) : to;
    }
    // The tints follow the 256 map bytes, so a file shorter than 259 bytes throws from the cursor.
    for (std::uint8_t& t : remap.tint) t = cursor.read_u8();
    return remap;
}

ColourRemap read_remap(const std::filesystem::path& path) {
    const std::vector<std::uint8_t> bytes = read_file(path);
    return naming_errors(path_text(path) + ": ", [&] { return parse_remap(bytes); });
}

}  // namespace zephon::game
