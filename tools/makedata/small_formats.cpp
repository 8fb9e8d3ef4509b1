/*
 * Builds the game folder's small binary files from the master palette and the generated font
 * glyphs: a palette file with a colour lookup cube, per-player remap tables carrying tint
 * percentages, a font file and a two-image icon. Each encoder appends its fields through a
 * ByteWriter in file order and returns the bytes.
 */
#include "tools/makedata/small_formats.h"

#include <array>

#include "tools/makedata/byte_writer.h"
#include "tools/makedata/font_glyphs.h"
#include "tools/makedata/palette.h"

namespace zephon::tools {
namespace {

// The cube index of a colour, built from the top five bits of each channel with red highest: (200,
// 100, 48) gives 25*1024 + 12*32 + 6 = 25990.
int cell_of(const Rgb& c) { return (c.r >> 3) * 1024 + (c.g >> 3) * 32 + (c.b >> 3); }

}  // namespace

std::vector<std::uint8_t> encode_colour_pal() {
    const auto& pal = master_palette();
    ByteWriter w;
    for (const Rgb& c : pal) {
        // Shifting right by two gives 6-bit channels without loss, because every master palette
        // channel is a multiple of 4.
        w.u8(c.r >> 2);
        w.u8(c.g >> 2);
        w.u8(c.b >> 2);
    }
    std::vector<std::uint8_t> cube(32768);
    for (int r = 0; r < 32; ++r) {
        for (int g = 0; g < 32; ++g) {
            for (int b = 0; b < 32; ++b) {
                int best = 0;
                long best_d = -1;
                // Unlike nearest_index, this search includes entry 0. It uses the same 3:4:2
                // channel weights, judges each cell at its centre (cell value times 8 plus 4), and
                // keeps the lowest index on ties because the comparison is strict.
                for (int i = 0; i < 256; ++i) {
                    long dr = r * 8 + 4 - pal[i].r, dg = g * 8 + 4 - pal[i].g,
                         db = b * 8 + 4 - pal[i].b;
                    long d = dr * dr * 3 + dg * dg * 4 + db * db * 2;
                    if (best_d < 0 || d < best_d) best_d = d, best = i;
                }
                cube[r * 1024 + g * 32 + b] = static_cast<std::uint8_t>(best);
            }
        }
    }
    // A palette colour snaps to itself, so snapping the generated art changes nothing;
    // where two entries share a cell the lower index wins.
    for (int i = 255; i >= 0; --i) cube[cell_of(pal[i])] = static_cast<std::uint8_t>(i);
    // The cube follows the 768 palette bytes, so the file is 33536 bytes.
    w.append(cube);
    return std::move(w.bytes);
}

Tint player_tint(int colour) {
    static constexpr std::array<Tint, 10> kTints = {{{100, 100, 100},
                                                     {20, 20, 20},
                                                     {100, 0, 0},
                                                     {0, 0, 100},
                                                     {0, 100, 0},
                                                     {100, 100, 0},
                                                     {0, 100, 100},
                                                     {100, 0, 100},
                                                     {100, 50, 0},
                                                     {50, 0, 100}}};
    return kTints[static_cast<std::size_t>(colour) % 10];
}

std::vector<std::uint8_t> encode_remap(int colour) {
    // Only the 16 green-ramp entries get targets and the other 240 stay 0; for colour 2, index
    // shade(Green, 5) = 21 maps to shade(Red, 5) = 37.
    std::vector<std::uint8_t> map(256, 0);
    for (int s = 0; s < 16; ++s) {
        int target = 0;
        switch (colour) {
        // Colour 0 lifts each shade two steps up the grey ramp, capped at 15; colour 1 squeezes
        // the ramp into grey shades 1 to 8.
        case 0: target = shade(Grey, std::min(15, s + 2)); break;
        case 1: target = shade(Grey, s / 2 + 1); break;
        case 2: target = shade(Red, s); break;
        case 3: target = shade(Blue, s); break;
        case 4: target = 0; break;  // the artwork's own green
        case 5: target = shade(Yellow, s); break;
        case 6: target = shade(Cyan, s); break;
        case 7: target = shade(Pink, s); break;
        case 8: target = shade(Orange, s); break;
        default: target = shade(Purple, s); break;
        }
        map[shade(Green, s)] = static_cast<std::uint8_t>(target);
    }
    Tint t = player_tint(colour);
    // The three tint bytes follow the map, so each remap file is 259 bytes.
    map.push_back(static_cast<std::uint8_t>(t.r));
    map.push_back(static_cast<std::uint8_t>(t.g));
    map.push_back(static_cast<std::uint8_t>(t.b));
    return map;
}

std::vector<std::uint8_t> encode_font() {
    constexpr int kCount = 256;
    ByteWriter w;
    w.u32(kCount);
    w.u32(kGlyphHeight);
    w.u32(kGlyphSpacing);
    w.u32(0);
    w.u32(0);
    ByteWriter bitmaps;
    for (int c = 0; c < kCount; ++c) {
        const GlyphBitmap& g = glyph(static_cast<unsigned char>(c));
        // Each glyph entry holds its width and the offset of its rows within the bitmap block that
        // follows the 2048-byte entry table. An empty glyph stores offset 0 and no rows, so only
        // its width tells it apart from the first drawn glyph.
        w.i32(g.width);
        w.u32(g.width > 0 ? static_cast<std::uint32_t>(bitmaps.size()) : 0);
        if (g.width > 0) {
            for (int row = 0; row < kGlyphHeight; ++row) bitmaps.u8(g.rows[row]);  // width <= 8
        }
    }
    w.append(bitmaps.bytes);
    return std::move(w.bytes);
}

std::vector<std::uint8_t> encode_icon(const Canvas& small, const Canvas& large) {
    const Canvas* images[2] = {&small, &large};
    std::vector<std::vector<std::uint8_t>> blobs;
    for (const Canvas* img : images) {
        const int w = img->real_width(), h = img->real_height();
        const int row = (w + 3) / 4 * 4, mask_row = (w + 31) / 32 * 4;
        ByteWriter b;
        b.u32(40);
        b.i32(w);
        // The bitmap header gives double the height because the pixel rows and the transparency
        // mask are stacked in one image.
        b.i32(h * 2);
        b.u16(1);
        b.u16(8);
        b.u32(0);
        b.u32(static_cast<std::uint32_t>((row + mask_row) * h));
        b.u32(0);
        b.u32(0);
        b.u32(256);
        b.u32(0);
        for (const Rgb& c : master_palette()) {
            b.u8(c.b);
            b.u8(c.g);
            b.u8(c.r);
            b.u8(0);
        }
        // Rows go bottom-up: the pixels first, then the 1-bit mask with a bit set wherever the
        // pixel is index 0.
        for (int y = h - 1; y >= 0; --y) {
            for (int x = 0; x < row; ++x) b.u8(x < w ? img->at(x, y) : 0);
        }
        for (int y = h - 1; y >= 0; --y) {
            std::vector<std::uint8_t> bits(mask_row, 0);
            for (int x = 0; x < w; ++x) {
                if (img->at(x, y) == kTransparent)
                    bits[x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
            }
            b.append(bits);
        }
        blobs.push_back(std::move(b.bytes));
    }
    ByteWriter w;
    w.u16(0);
    w.u16(1);
    w.u16(2);
    // Images start after the 6-byte directory header and the two 16-byte entries; a 16 x 16 image
    // is 40 + 1024 + 256 + 64 = 1384 bytes, which puts the 32 x 32 one at 38 + 1384 = 1422.
    std::uint32_t offset = 6 + 16 * 2;
    for (int i = 0; i < 2; ++i) {
        w.u8(static_cast<std::uint32_t>(images[i]->real_width()));
        w.u8(static_cast<std::uint32_t>(images[i]->real_height()));
        w.u8(0);
        w.u8(0);
        w.u16(1);
        w.u16(8);
        w.u32(static_cast<std::uint32_t>(blobs[i].size()));
        w.u32(offset);
        offset += static_cast<std::uint32_t>(blobs[i].size());
    }
    for (const auto& blob : blobs) w.append(blob);
    return std::move(w.bytes);
}

}  // namespace zephon::tools
