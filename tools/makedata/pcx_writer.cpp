/*
 * Encodes a canvas as a PCX picture: either one plane of palette indices followed by the master
 * palette, or three planes of red, green and blue looked up in that palette. Both encoders write
 * the same 128-byte header, then run-length encode each plane of each scanline on its own, with
 * every plane padded to an even byte count.
 */
#include "tools/makedata/pcx_writer.h"

#include "tools/makedata/byte_writer.h"
#include "tools/makedata/palette.h"

namespace zephon::tools {
namespace {

void header(ByteWriter& w, int width, int height, int planes, int bytes_per_line) {
    w.u8(10);  // ZSoft
    w.u8(5);   // version 3.0 with palette
    w.u8(1);   // run-length encoding
    w.u8(8);   // bits per pixel and plane
    w.u16(0);
    w.u16(0);
    w.u16(static_cast<std::uint32_t>(width - 1));
    w.u16(static_cast<std::uint32_t>(height - 1));
    w.u16(72);
    w.u16(72);
    w.zeros(48);  // 16-colour palette, unused
    w.u8(0);
    w.u8(static_cast<std::uint32_t>(planes));
    w.u16(static_cast<std::uint32_t>(bytes_per_line));
    w.u16(1);  // colour palette
    w.zeros(58);
}

// One plane of one scanline; runs never cross the end of the plane.
void encode_plane(ByteWriter& w, const std::vector<std::uint8_t>& line) {
    std::size_t i = 0;
    while (i < line.size()) {
        std::size_t n = 1;
        while (i + n < line.size() && n < 63 && line[i + n] == line[i]) ++n;
        // A count byte is needed for any run longer than one and for a lone byte whose top two
        // bits are set, since a reader would take that byte as a count; the value 200 alone
        // becomes 0xC1, 200.
        if (n > 1 || (line[i] & 0xC0) == 0xC0) {
            w.u8(0xC0 | static_cast<std::uint32_t>(n));
        }
        w.u8(line[i]);
        i += n;
    }
}

}  // namespace

std::vector<std::uint8_t> encode_pcx_indexed(const Canvas& image) {
    const int width = image.real_width(), height = image.real_height();
    // The width is rounded up to even, so a 5-pixel row takes 6 bytes; the pad byte stays 0
    // because only the first width entries are ever rewritten.
    const int bpl = (width + 1) & ~1;
    ByteWriter w;
    header(w, width, height, 1, bpl);
    std::vector<std::uint8_t> line(bpl, 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) line[x] = image.at(x, y);
        encode_plane(w, line);
    }
    // Marker byte 12 precedes the 768 palette bytes, which keep full 8-bit channels.
    w.u8(0x0C);
    for (const Rgb& c : master_palette()) {
        w.u8(c.r);
        w.u8(c.g);
        w.u8(c.b);
    }
    return std::move(w.bytes);
}

std::vector<std::uint8_t> encode_pcx_rgb(const Canvas& image) {
    const int width = image.real_width(), height = image.real_height();
    const int bpl = (width + 1) & ~1;
    const auto& pal = master_palette();
    ByteWriter w;
    header(w, width, height, 3, bpl);
    std::vector<std::uint8_t> line(bpl, 0);
    for (int y = 0; y < height; ++y) {
        // Each scanline is stored as its red plane, then its green plane, then its blue plane.
        for (int plane = 0; plane < 3; ++plane) {
            for (int x = 0; x < width; ++x) {
                const Rgb& c = pal[image.at(x, y)];
                line[x] = plane == 0 ? c.r : (plane == 1 ? c.g : c.b);
            }
            encode_plane(w, line);
        }
    }
    return std::move(w.bytes);
}

}  // namespace zephon::tools
