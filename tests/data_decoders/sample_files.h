#pragma once
// Small hand-built files of every decoded format, written byte by byte. Tests, the
// corruption sweep, the fuzz seed writer and the benchmarks build their inputs from these.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace zephon::test {

using Bytes = std::vector<std::uint8_t>;

inline void put_u8(Bytes& b, unsigned v) { b.push_back(static_cast<std::uint8_t>(v)); }
inline void put_u16(Bytes& b, unsigned v) {
    put_u8(b, v & 0xFF);
    put_u8(b, (v >> 8) & 0xFF);
}
inline void put_u32(Bytes& b, std::uint32_t v) {
    put_u16(b, v & 0xFFFF);
    put_u16(b, v >> 16);
}
// Byte by byte: GCC 12's optimiser misreads a range insert at the end of a vector it has just
// grown (false -Warray-bounds and -Wstringop-overflow reports), and these files are small.
inline void put_text(Bytes& b, const std::string& s) {
    for (const char c : s) b.push_back(static_cast<std::uint8_t>(c));
}
inline void append(Bytes& b, const Bytes& more) {
    for (const std::uint8_t c : more) b.push_back(c);
}
inline Bytes cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) append(out, p);
    return out;
}

// ---- ANI ---------------------------------------------------------------------------

// tag (4 characters), u32 length, i16 id, payload.
inline Bytes item(const std::string& tag, const Bytes& payload) {
    Bytes b;
    put_text(b, tag);
    put_u32(b, static_cast<std::uint32_t>(payload.size()));
    put_u16(b, 0);
    append(b, payload);
    return b;
}

// Magic, declared length (by default exactly the items), u16, items.
inline Bytes ani_file(const Bytes& items, std::int64_t declared = -1) {
    Bytes b;
    put_text(b, "CHFILEANI ");
    put_u32(b, static_cast<std::uint32_t>(declared < 0 ? items.size() : declared));
    put_u16(b, 0);
    append(b, items);
    return b;
}

inline Bytes name_payload(const std::string& name) {
    Bytes b;
    put_text(b, name);
    put_u8(b, 0);
    return b;
}

inline Bytes frame_item(const std::string& name, const Bytes& cimg_payload) {
    return item("FRAM", cat({item("FNAM", name_payload(name)), item("CIMG", cimg_payload)}));
}

// A sequence step: STAT holding a FRAM (u16 skipped, u16 frame, i16 dx, i16 dy) and
// optionally a HEAD with the extra value.
inline Bytes step_item(unsigned frame, int dx, int dy, int extra = -1) {
    Bytes fram;
    put_u16(fram, 0);
    put_u16(fram, frame);
    put_u16(fram, static_cast<std::uint16_t>(dx));
    put_u16(fram, static_cast<std::uint16_t>(dy));
    Bytes inner = item("FRAM", fram);
    if (extra >= 0) {
        Bytes head;
        put_u16(head, static_cast<unsigned>(extra));
        inner = cat({item("HEAD", head), inner});
    }
    return item("STAT", inner);
}

inline Bytes sequence_item(const std::string& name, const Bytes& steps) {
    return item("SEQ ", cat({item("HEAD", name_payload(name)), steps}));
}

// ---- CIMG --------------------------------------------------------------------------

struct CimgSpec {
    unsigned type = 11;
    unsigned width = 0;
    unsigned height = 0;
    unsigned hotspot_x = 0;
    unsigned hotspot_y = 0;
    unsigned colour_key = 0;
    Bytes palette;               // empty: additional_size 24 (no palette block)
    Bytes rle;                   // the run-length data
    std::int64_t raw_size = -1;  // default: width x height x bytes per value
    Bytes trailer;               // bytes after the data, inside the item
};

inline Bytes cimg_payload(const CimgSpec& s) {
    Bytes b;
    put_u16(b, s.type);
    put_u16(b, 0);
    put_u32(b, s.palette.empty() ? 24 : static_cast<std::uint32_t>(32 + s.palette.size()));
    put_u32(b, 0);
    put_u16(b, s.width);
    put_u16(b, s.height);
    put_u16(b, s.hotspot_x);
    put_u16(b, s.hotspot_y);
    put_u16(b, s.colour_key);
    put_u16(b, 0);
    if (!s.palette.empty()) {
        put_u32(b, 0);
        put_u32(b, 0);
        append(b, s.palette);
    }
    put_u16(b, 0);
    put_u16(b, 0);
    put_u32(b, static_cast<std::uint32_t>(s.rle.size() + 12));
    const std::int64_t per_value = s.type == 4 ? 2 : 1;
    put_u32(b, static_cast<std::uint32_t>(s.raw_size >= 0 ? s.raw_size
                                                          : per_value * s.width * s.height));
    append(b, s.rle);
    append(b, s.trailer);
    return b;
}

// 256 entries (r, g, b, 0) where entry i is (i, 255 - i, i / 2).
inline Bytes ramp_palette() {
    Bytes p;
    for (unsigned i = 0; i < 256; ++i) {
        put_u8(p, i);
        put_u8(p, 255 - i);
        put_u8(p, i / 2);
        put_u8(p, 0);
    }
    return p;
}

// Run-length packs `values` (1 or 2 bytes each) into literal and run packets.
inline Bytes rle_pack(const std::vector<unsigned>& values, unsigned value_bytes) {
    Bytes out;
    const auto put_value = [&](unsigned v) {
        if (value_bytes == 1)
            put_u8(out, v);
        else
            put_u16(out, v);
    };
    std::size_t i = 0;
    while (i < values.size()) {
        std::size_t run = 1;
        while (i + run < values.size() && run < 128 && values[i + run] == values[i]) ++run;
        if (run >= 2) {
            put_u8(out, 0x80 | (run - 1));
            put_value(values[i]);
            i += run;
            continue;
        }
        std::size_t lit = 1;
        while (i + lit < values.size() && lit < 128 &&
               !(i + lit + 1 < values.size() && values[i + lit] == values[i + lit + 1])) {
            ++lit;
        }
        put_u8(out, lit - 1);
        for (std::size_t k = 0; k < lit; ++k) put_value(values[i + k]);
        i += lit;
    }
    return out;
}

// An ANI with one type-11 frame "IDX" (2 x 2), one type-4 frame "COL" (2 x 1), a CBOX and
// one sequence "WALK" of two steps.
inline Bytes small_ani() {
    CimgSpec idx;
    idx.type = 11;
    idx.width = 2;
    idx.height = 2;
    idx.colour_key = 3;
    idx.palette = ramp_palette();
    idx.rle = {0x81, 0x05, 0x01, 0x03, 0x07};
    CimgSpec col;
    col.type = 4;
    col.width = 2;
    col.height = 1;
    col.hotspot_x = 1;
    col.colour_key = 0x001F;
    col.rle = {0x01, 0xFF, 0x7F, 0x1F, 0x00};
    Bytes cbox;
    put_u16(cbox, 40);
    put_u16(cbox, 36);
    return ani_file(
        cat({item("CBOX", cbox), frame_item("IDX", cimg_payload(idx)),
             frame_item("COL", cimg_payload(col)),
             sequence_item("WALK", cat({step_item(0, 1, -2, 9), step_item(1, 0, 0)}))}));
}

// ---- PCX ---------------------------------------------------------------------------

struct PcxSpec {
    unsigned manufacturer = 10;
    unsigned encoding = 1;
    unsigned bits = 8;
    unsigned planes = 1;
    unsigned xmin = 0, ymin = 0, xmax = 0, ymax = 0;
    unsigned bytes_per_line = 0;  // 0: the width
    Bytes data;                   // run-length coded pixel data
    Bytes palette;                // 768 bytes for palette pictures; empty: none written
};

inline Bytes pcx_file(const PcxSpec& s) {
    Bytes b(128, 0);
    b[0] = static_cast<std::uint8_t>(s.manufacturer);
    b[1] = 5;
    b[2] = static_cast<std::uint8_t>(s.encoding);
    b[3] = static_cast<std::uint8_t>(s.bits);
    const auto at16 = [&](std::size_t at, unsigned v) {
        b[at] = static_cast<std::uint8_t>(v & 0xFF);
        b[at + 1] = static_cast<std::uint8_t>(v >> 8);
    };
    at16(4, s.xmin);
    at16(6, s.ymin);
    at16(8, s.xmax);
    at16(10, s.ymax);
    b[65] = static_cast<std::uint8_t>(s.planes);
    at16(66, s.bytes_per_line ? s.bytes_per_line : s.xmax - s.xmin + 1);
    append(b, s.data);
    if (!s.palette.empty()) {
        put_u8(b, 0x0C);
        append(b, s.palette);
    }
    return b;
}

// 768 bytes: entry i is (i, i / 2, 255 - i).
inline Bytes pcx_ramp_palette() {
    Bytes p;
    for (unsigned i = 0; i < 256; ++i) {
        put_u8(p, i);
        put_u8(p, i / 2);
        put_u8(p, 255 - i);
    }
    return p;
}

// Run-length codes one scanline the PCX way: runs of up to 63, and single bytes that
// look like run markers (top two bits set) as runs of 1.
inline Bytes pcx_pack(const Bytes& line) {
    Bytes out;
    std::size_t i = 0;
    while (i < line.size()) {
        std::size_t run = 1;
        while (i + run < line.size() && run < 63 && line[i + run] == line[i]) ++run;
        if (run > 1 || (line[i] & 0xC0) == 0xC0) {
            put_u8(out, 0xC0 | run);
            put_u8(out, line[i]);
        } else {
            put_u8(out, line[i]);
        }
        i += run;
    }
    return out;
}

// A 3 x 2 palette picture: row 0 = indices 1, 2, 2 (literal then run), row 1 = 9, 9, 9.
inline Bytes small_pcx_paletted() {
    PcxSpec s;
    s.xmax = 2;
    s.ymax = 1;
    s.data = {0x01, 0xC2, 0x02, 0xC3, 0x09};
    s.palette = pcx_ramp_palette();
    return pcx_file(s);
}

// A 2 x 1 three-plane picture, bytes per line 2.
inline Bytes small_pcx_rgb() {
    PcxSpec s;
    s.planes = 3;
    s.xmax = 1;
    s.data = {0x10, 0x20, 0xC2, 0x30, 0x40, 0x50};
    return pcx_file(s);
}

// ---- COLOR.PAL and remaps -----------------------------------------------------------

// Palette entry i = (i % 64, (i / 4) % 64, 63 - i % 64); cube entry j = j % 251.
inline Bytes palette_file() {
    Bytes b;
    for (unsigned i = 0; i < 256; ++i) {
        put_u8(b, i % 64);
        put_u8(b, (i / 4) % 64);
        put_u8(b, 63 - i % 64);
    }
    for (unsigned j = 0; j < 32768; ++j) put_u8(b, j % 251);
    return b;
}

// Map byte i = (i * 7) % 256, which is 0 for i = 0 only; tints 50, 60, 70.
inline Bytes remap_file() {
    Bytes b;
    for (unsigned i = 0; i < 256; ++i) put_u8(b, (i * 7) % 256);
    put_u8(b, 50);
    put_u8(b, 60);
    put_u8(b, 70);
    return b;
}

// ---- FON ---------------------------------------------------------------------------

struct GlyphSpec {
    std::int32_t width;
    std::uint32_t offset;
};

inline Bytes fon_file(std::uint32_t count, std::uint32_t height, std::uint32_t spacing,
                      const std::vector<GlyphSpec>& glyphs, const Bytes& bitmaps) {
    Bytes b;
    put_u32(b, count);
    put_u32(b, height);
    put_u32(b, spacing);
    put_u32(b, 0xDEADBEEF);
    put_u32(b, 0x12345678);
    for (const GlyphSpec& g : glyphs) {
        put_u32(b, static_cast<std::uint32_t>(g.width));
        put_u32(b, g.offset);
    }
    append(b, bitmaps);
    return b;
}

// Three glyphs of height 2: width 9 (bytes 80 80 00 00), width 0, width 3 sharing the
// first bitmap.
inline Bytes small_fon() {
    return fon_file(3, 2, 1, {{9, 0}, {0, 99999}, {3, 0}}, {0x80, 0x80, 0x00, 0x00});
}

// ---- ICO ---------------------------------------------------------------------------

struct IcoImage {
    IcoImage(unsigned dir_w, std::int32_t w, std::int32_t h, unsigned bit_count = 8)
        : dir_width(dir_w), width(w), height(h), bits(bit_count) {}
    unsigned dir_width;   // directory width byte
    std::int32_t width;   // bitmap header width
    std::int32_t height;  // real height (the header holds twice this)
    unsigned bits;
    Bytes pixels;  // rows bottom first, padded; empty: filled with index 1
    Bytes mask;    // rows bottom first, padded; empty: all opaque
};

inline Bytes ico_file(const std::vector<IcoImage>& images) {
    Bytes dir;
    put_u16(dir, 0);
    put_u16(dir, 1);
    put_u16(dir, static_cast<unsigned>(images.size()));
    Bytes body;
    const std::size_t base = 6 + 16 * images.size();
    for (const IcoImage& im : images) {
        const std::size_t w = im.width > 0 ? static_cast<std::size_t>(im.width) : 0;
        const std::size_t h = im.height > 0 ? static_cast<std::size_t>(im.height) : 0;
        Bytes image;
        put_u32(image, 40);
        put_u32(image, static_cast<std::uint32_t>(im.width));
        put_u32(image, static_cast<std::uint32_t>(im.height * 2));
        put_u16(image, 1);
        put_u16(image, im.bits);
        image.resize(40, 0);
        for (unsigned p = 0; p < 256; ++p) {  // entry p: blue p, green 2p, red 255 - p
            put_u8(image, p);
            put_u8(image, (2 * p) & 0xFF);
            put_u8(image, 255 - p);
            put_u8(image, 0);
        }
        const std::size_t pixel_row = (w + 3) / 4 * 4;
        const std::size_t mask_row = (w + 31) / 32 * 4;
        if (im.pixels.empty())
            image.resize(image.size() + pixel_row * h, 1);
        else
            append(image, im.pixels);
        if (im.mask.empty())
            image.resize(image.size() + mask_row * h, 0);
        else
            append(image, im.mask);

        put_u8(dir, im.dir_width);
        put_u8(dir, im.height & 0xFF);
        put_u8(dir, 0);
        put_u8(dir, 0);
        put_u16(dir, 1);
        put_u16(dir, im.bits);
        put_u32(dir, static_cast<std::uint32_t>(image.size()));
        put_u32(dir, static_cast<std::uint32_t>(base + body.size()));
        append(body, image);
    }
    return cat({dir, body});
}

// One 3 x 2 image: bottom row indices 4 5 6, top row 7 8 9; mask bit 0 of the top row set.
inline Bytes small_ico() {
    IcoImage im{3, 3, 2};
    im.pixels = {4, 5, 6, 0, 7, 8, 9, 0};
    im.mask = {0x00, 0, 0, 0, 0x80, 0, 0, 0};
    return ico_file({im});
}

}  // namespace zephon::test
