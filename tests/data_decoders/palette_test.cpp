/*
 * Tests the classic palette (6-bit entries widened, entry 0 forced to black, and a 32768-cell
 * colour cube), quantising images through it, and the 259-byte colour remap file, each with its
 * error text for short or missing input.
 */
#include "data/decoders/palette.h"

#include <gtest/gtest.h>

#include "tests/data_decoders/decoder_test_support.h"

namespace zephon::game {
namespace {

using namespace zephon::test;

TEST(ClassicPaletteFile, SixBitEntriesWidenAndEntryZeroIsBlack) {
    Bytes bytes = palette_file();
    // These would widen past 255; the expected entry 5 shows both 64 and 200 saturate at 255
    // instead of wrapping.
    bytes[3 * 5] = 64;  // out of the 6-bit range
    bytes[3 * 5 + 1] = 200;
    bytes.resize(bytes.size() + 10, 0xAA);  // trailing bytes are ignored
    TempFolder folder;
    const ClassicPalette p = read_classic_palette(write_bytes(folder, "COLOR.PAL", bytes));
    EXPECT_TRUE(p.valid);
    // The file's entry 0 is (0, 0, 63).
    EXPECT_EQ(p.rgb[0], (std::array<std::uint8_t, 3>{0, 0, 0}));
    EXPECT_EQ(p.rgb[63], (std::array<std::uint8_t, 3>{252, 60, 0}));
    EXPECT_EQ(p.rgb[5], (std::array<std::uint8_t, 3>{255, 255, 232}));
    EXPECT_EQ(p.cube[0], 0);
    // Cube cells are indexed r x 1024 + g x 32 + b on 5-bit channels, so 31744 is the cell for red
    // 31 alone and 32767 the last cell.
    EXPECT_EQ(p.cube[31744], 31744 % 251);
    EXPECT_EQ(p.cube[32767], 32767 % 251);
}

TEST(ClassicPaletteFile, ShortOrMissingFileFails) {
    TempFolder folder;
    Bytes bytes = palette_file();
    bytes.pop_back();
    const auto path = write_bytes(folder, "COLOR.PAL", bytes);
    EXPECT_EQ(error_of([&] { read_classic_palette(path); }),
              "runtime: COLOR.PAL too small: " + path.string());
    const auto missing = folder.path() / "NOPE.PAL";
    EXPECT_EQ(error_of([&] { read_classic_palette(missing); }),
              "runtime: cannot open file: " + missing.string());
    // A default palette is invalid, which the last quantise call relies on.
    EXPECT_FALSE(ClassicPalette{}.valid);
}

TEST(ClassicPaletteFile, QuantiseSnapsVisiblePixelsThroughTheCube) {
    const ClassicPalette p = parse_classic_palette(palette_file(), "COLOR.PAL");
    RgbaImage image;
    image.width = 3;
    image.height = 1;
    image.rgba = {255, 0,  0,  255,  // cube[31 * 1024] = 31744 % 251 = 118
                  255, 0,  0,  0,    // transparent: left alone
                  8,   16, 24, 128,  // cube[1 * 1024 + 2 * 32 + 3] = 1091 % 251 = 87
                  1,   2,  3};       // not a whole pixel: left alone
    image.indices = {1, 2, 3};
    image.palette = Bytes(1024, 7);
    // Each channel's top 5 bits pick the cell: 8, 16, 24 shift to 1, 2, 3 and 255 to 31. Alpha,
    // indices and the palette are kept, while the alpha-0 pixel and the trailing partial pixel
    // stay as they were.
    quantise_to_palette(p, image);
    EXPECT_EQ(image.rgba, (Bytes{p.rgb[118][0], p.rgb[118][1], p.rgb[118][2], 255,  //
                                 255, 0, 0, 0,                                      //
                                 p.rgb[87][0], p.rgb[87][1], p.rgb[87][2], 128,     //
                                 1, 2, 3}));
    EXPECT_EQ(image.indices, (Bytes{1, 2, 3}));
    EXPECT_EQ(image.palette, Bytes(1024, 7));

    RgbaImage untouched = image;
    // With an invalid palette quantising changes nothing.
    quantise_to_palette(ClassicPalette{}, untouched);
    EXPECT_EQ(untouched.rgba, image.rgba);
}

TEST(ColourRemapFile, ZeroMeansUnchangedAndTintsFollow) {
    Bytes bytes = remap_file();
    // A zero entry maps the colour to itself; any other value is used as given.
    bytes[5] = 0;
    bytes[6] = 9;
    bytes.resize(300, 0xEE);  // only the first 259 bytes count
    TempFolder folder;
    const ColourRemap r = read_remap(write_bytes(folder, "3.RMP", bytes));
    EXPECT_EQ(r.map[5], 5);
    EXPECT_EQ(r.map[6], 9);
    EXPECT_EQ(r.map[0], 0);
    EXPECT_EQ(r.map[255], (255 * 7) % 256);
    for (std::size_t i = 1; i < 256; ++i) EXPECT_NE(r.map[i], 0) << i;
    // The three bytes after the 256 map entries are the tint; bytes past 259 are ignored.
    EXPECT_EQ(r.tint, (std::array<std::uint8_t, 3>{50, 60, 70}));

    // 258 bytes stop one short of the tint's last byte.
    bytes.resize(258);
    EXPECT_EQ(error_of([&] { parse_remap(bytes); }), "range: BinaryReader: read past end");
}

}  // namespace
}  // namespace zephon::game
