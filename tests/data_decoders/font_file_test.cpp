/*
 * Tests the FON decoder: glyph rows unpack into one coverage byte per pixel, 255 where a bit is
 * set, and glyphs whose width is zero or less get no coverage. Each malformed header, table or
 * bitmap is matched against its exact error text through error_of, and a bitmap shared by many
 * glyphs cannot multiply into oversized output.
 */
#include "data/decoders/font_file.h"

#include <gtest/gtest.h>

#include "tests/data_decoders/decoder_test_support.h"

namespace zephon::game {
namespace {

using namespace zephon::test;

// Decodes straight from memory, so most cases need no temporary file.
FontFile parse(const Bytes& b) { return parse_fon(b.data(), b.size()); }

TEST(FontFileReader, GlyphsUnpackMostSignificantBitFirst) {
    TempFolder folder;
    const FontFile font = read_fon(write_bytes(folder, "FONT6.FON", small_fon()));
    EXPECT_EQ(font.height, 2);
    EXPECT_EQ(font.spacing, 1);
    ASSERT_EQ(font.glyphs.size(), 3u);
    // Width 9, two bytes per row: 80 80 / 00 00 puts ink at (0, 0) and (8, 0) only.
    Bytes expected(18, 0);
    // Coverage is width x height = 18 bytes, row by row; index 8 is pixel (8, 0), set by the top
    // bit of the row's second byte.
    expected[0] = 255;
    expected[8] = 255;
    EXPECT_EQ(font.glyphs[0].width, 9);
    EXPECT_EQ(font.glyphs[0].coverage, expected);
    // Width 0 never reads its (far out of range) offset.
    EXPECT_EQ(font.glyphs[1].width, 0);
    EXPECT_TRUE(font.glyphs[1].coverage.empty());
    // Width 3 shares the first bitmap: rows 80 / 80 (one byte each).
    EXPECT_EQ(font.glyphs[2].coverage, (Bytes{255, 0, 0, 255, 0, 0}));
}

TEST(FontFileReader, NegativeWidthIsAnEmptyGlyph) {
    // An offset of 0xFFFFFFFF with no bitmap bytes still decodes, so a negative width skips the
    // bitmap read just as width 0 does.
    const FontFile font = parse(fon_file(1, 1, 0, {{-4, 0xFFFFFFFF}}, {}));
    EXPECT_EQ(font.glyphs[0].width, -4);
    EXPECT_TRUE(font.glyphs[0].coverage.empty());
}

TEST(FontFileReader, Faults) {
    Bytes nineteen = small_fon();
    nineteen.resize(19);
    Bytes table_cut = small_fon();
    // A 20-byte header (nineteen bytes already fail) plus 8 bytes per entry for 3 glyphs, less
    // one, so the last table entry is cut.
    table_cut.resize(20 + 8 * 3 - 1);
    const struct {
        const char* label;
        Bytes bytes;
        std::string error;
    } cases[] = {
        {"no glyphs", fon_file(0, 2, 0, {}, {}), "runtime: qffont: implausible header"},
        {"65537 glyphs", fon_file(65537, 2, 0, {}, {}), "runtime: qffont: implausible header"},
        {"height 0", fon_file(1, 0, 0, {{1, 0}}, {0}), "runtime: qffont: implausible header"},
        {"height 4097", fon_file(1, 4097, 0, {{1, 0}}, {0}), "runtime: qffont: implausible header"},
        {"19 bytes", nineteen, "range: BinaryReader: read past end"},
        {"table cut", table_cut, "range: BinaryReader: read past end"},
        {"bitmap start past end", fon_file(1, 1, 0, {{8, 2}}, {0}),
         "runtime: qffont: glyph bitmap past end"},
        {"last row cut", fon_file(1, 3, 0, {{16, 0}}, Bytes(5, 0)),
         "runtime: qffont: glyph bitmap past end"},
        {"offset near 4 GiB", fon_file(1, 1, 0, {{8, 0xFFFFFFFF}}, {0}),
         "runtime: qffont: glyph bitmap past end"},
        {"width near 2^31", fon_file(1, 1, 0, {{0x7FFFFFFF, 0}}, {0}),
         "runtime: qffont: glyph bitmap past end"},
        {"bitmap ends at the file end", fon_file(1, 3, 0, {{16, 0}}, Bytes(6, 0)), "no error"},
    };
    // The cases sit on either side of each limit: a 16-wide, 3-high glyph needs 2 x 3 = 6 bitmap
    // bytes, so 5 fail and 6 pass, and the 4 GiB offset and 2^31 width check that the bitmap end
    // is computed without wrapping.
    for (const auto& c : cases) {
        EXPECT_EQ(error_of([&] { parse(c.bytes); }), c.error) << c.label;
    }
}

TEST(FontFileReader, SharedBitmapsCannotMultiplyIntoHugeAllocations) {
    // Every glyph claims the same 16 MiB of coverage (4096 x 4096); the fifth passes the
    // 64 MiB a font may unpack to.
    const std::vector<GlyphSpec> glyphs(5, GlyphSpec{4096, 0});
    // The shared bitmap is 4096 rows of 512 bytes, 2 MiB, so each glyph's bitmap fits the file and
    // only the summed coverage, 5 x 16 MiB = 80 MiB, is refused.
    const Bytes bytes = fon_file(5, 4096, 0, glyphs, Bytes(4096 * 512, 0));
    EXPECT_EQ(error_of([&] { parse(bytes); }), "runtime: qffont: glyphs too large");
}

}  // namespace
}  // namespace zephon::game
