/*
 * Parses the FON bitmap font from memory: a 20-byte head (glyph count, height, spacing, eight
 * skipped bytes), a table of width and offset pairs, then 1-bit glyph bitmaps whose offsets count
 * from the end of that table. parse_fon checks the head, reads the whole table first, then unpacks
 * each glyph with a positive width row by row into one coverage byte per pixel. read_fon loads the
 * file and runs parse_fon through naming_errors with the path as prefix.
 */
#include "data/decoders/font_file.h"

#include <stdexcept>

#include "data/platform/binary_reader.h"
#include "data/platform/replace_file.h"
#include "data/platform/whole_file.h"

namespace zephon::game {

namespace {

constexpr std::uint32_t kMaxGlyphs = 65536;
constexpr std::uint32_t kMaxHeight = 4096;
// Glyphs may share one bitmap, so the file size alone does not bound the unpacked size:
// 65536 glyphs could each claim the same huge bitmap. The game's font needs a few hundred
// kilobytes; anything past this limit is a damaged file, not a font.
constexpr std::uint64_t kMaxCoverageBytes = 64ull << 20;

}  // namespace

FontFile parse_fon(const std::uint8_t* data, std::uint64_t size) {
    BinaryReader cursor(data, size);
    const std::uint32_t count = cursor.read_u32();
    const std::uint32_t height = cursor.read_u32();
    const std::uint32_t spacing = cursor.read_u32();
    cursor.skip(8);
    // A count or height of 0 is refused here, before the table is allocated, so the glyph vector
    // and every bitmap loop below have a bounded size.
    if (count < 1 || count > kMaxGlyphs || height < 1 || height > kMaxHeight) {
        throw std::runtime_error("qffont: implausible header");
    }
    FontFile font;
    font.height = static_cast<std::int32_t>(height);
    font.spacing = static_cast<std::int32_t>(spacing);

    struct Entry {
        std::int32_t width;
        std::uint32_t offset;
    };
    std::vector<Entry> table(count);
    for (Entry& e : table) {
        e.width = static_cast<std::int32_t>(cursor.read_u32());
        e.offset = cursor.read_u32();
    }

    // The table is fully read at this point, so for 256 glyphs the bitmaps begin at byte 2068.
    const std::uint64_t bitmaps = cursor.pos;  // 20 + 8 x count
    std::uint64_t total = 0;
    font.glyphs.resize(count);
    for (std::uint32_t g = 0; g < count; ++g) {
        FontGlyph& glyph = font.glyphs[g];
        glyph.width = table[g].width;
        if (glyph.width <= 0) continue;
        const auto width = static_cast<std::uint64_t>(glyph.width);
        // Rows are padded to whole bytes: a width of 10 takes 2 bytes per row.
        const std::uint64_t row = (width + 7) / 8;
        const std::uint64_t start = bitmaps + table[g].offset;
        // Testing start first keeps size - start from wrapping, and comparing against the
        // remainder avoids overflowing start + height * row.
        if (start > size || height * row > size - start) {
            throw std::runtime_error("qffont: glyph bitmap past end");
        }
        // The running total is checked before each resize, so glyphs that share one large bitmap
        // cannot add up past the limit.
        total += width * height;
        if (total > kMaxCoverageBytes) throw std::runtime_error("qffont: glyphs too large");
        glyph.coverage.resize(width * height);
        std::uint8_t* out = glyph.coverage.data();
        for (std::uint64_t y = 0; y < height; ++y) {
            const std::uint8_t* bits = data + start + y * row;
            // Bit 7 of each byte is the leftmost pixel of its group of eight.
            for (std::uint64_t x = 0; x < width; ++x) {
                *out++ = (bits[x >> 3] >> (7 - (x & 7))) & 1u ? 255 : 0;
            }
        }
    }
    return font;
}

FontFile read_fon(const std::filesystem::path& path) {
    const std::vector<std::uint8_t> bytes = read_file(path);
    return naming_errors(path_text(path) + ": ",
                         [&] { return parse_fon(bytes.data(), bytes.size()); });
}

}  // namespace zephon::game
