/*
 * Tests the PCX decoder: RLE scanlines, where a byte with the top two bits set is a run of the low
 * six bits' count, are cut at each line end. One-plane pictures expand through the trailing
 * 768-byte palette into indices, RGBA and a 1024-byte RGBA palette, while three-plane pictures
 * read each plane from its own offset in the scanline. Each header, palette and data fault is
 * reported with its text and then the path or <memory>, and sizes are checked against the data
 * section and a per-file memory limit before decoding.
 */
#include "data/decoders/pcx.h"

#include <gtest/gtest.h>

#include "tests/data_decoders/decoder_test_support.h"

namespace zephon::game {
namespace {

using namespace zephon::test;

RgbaImage decode_pcx(const Bytes& b) { return read_pcx_memory(b.data(), b.size()); }

TEST(Pcx, PalettePictureGivesIndicesColoursAndPalette) {
    TempFolder folder;
    const RgbaImage image = read_pcx(write_bytes(folder, "SMALL.PCX", small_pcx_paletted()));
    EXPECT_EQ(image.width, 3);
    EXPECT_EQ(image.height, 2);
    // Indices run row by row; the palette's fourth byte of each entry is 255.
    EXPECT_EQ(image.indices, (Bytes{1, 2, 2, 9, 9, 9}));
    // Palette entry i is (i, i / 2, 255 - i).
    EXPECT_EQ(image.rgba, (Bytes{1, 0, 254, 255, 2, 1, 253, 255, 2, 1, 253, 255,  //
                                 9, 4, 246, 255, 9, 4, 246, 255, 9, 4, 246, 255}));
    ASSERT_EQ(image.palette.size(), 1024u);
    EXPECT_EQ(Bytes(image.palette.begin() + 4 * 200, image.palette.begin() + 4 * 201),
              (Bytes{200, 100, 55, 255}));
}

TEST(Pcx, SinglePixelFromRunAndPaletteEntry) {
    PcxSpec s;
    s.data = {0xC1, 0x07};
    s.palette = Bytes(768, 0);
    // Bytes 21 to 23 are entry 7, the value the single-pixel run 0xC1 0x07 carries.
    s.palette[21] = 10;
    s.palette[22] = 20;
    s.palette[23] = 30;
    const RgbaImage image = decode_pcx(pcx_file(s));
    EXPECT_EQ(image.rgba, (Bytes{10, 20, 30, 255}));
    EXPECT_EQ(image.indices, Bytes{7});
    EXPECT_EQ(image.palette.size(), 1024u);
}

TEST(Pcx, ThreePlanesReadFromTheirOwnOffsets) {
    const RgbaImage image = decode_pcx(small_pcx_rgb());
    // Scanline 10 20 | 30 30 | 40 50: red plane, green plane, blue plane.
    EXPECT_EQ(image.rgba, (Bytes{0x10, 0x30, 0x40, 255, 0x20, 0x30, 0x50, 255}));
    EXPECT_TRUE(image.indices.empty());
    EXPECT_TRUE(image.palette.empty());
}

TEST(Pcx, RunsAreCutAtTheLineEndAndEmptyRunsConsumeTheirValue) {
    PcxSpec s;
    s.xmax = 2;
    s.ymax = 1;
    s.bytes_per_line = 4;  // one padding byte per line, decoded but unused
    // Line 0: empty run (C0 33), then a run of 5 x 04 of which 4 fit.
    // Line 1: starts after that run's value: 01 02 03 then padding 05.
    s.data = {0xC0, 0x33, 0xC5, 0x04, 0x01, 0x02, 0x03, 0x05};
    s.palette = pcx_ramp_palette();
    const RgbaImage image = decode_pcx(pcx_file(s));
    EXPECT_EQ(image.indices, (Bytes{4, 4, 4, 1, 2, 3}));
}

TEST(Pcx, FaultsNameThePicture) {
    PcxSpec base;
    base.xmax = 1;
    base.data = {0x01, 0x02};
    base.palette = pcx_ramp_palette();
    const auto with = [&](auto&& change) {
        PcxSpec s = base;
        change(s);
        return pcx_file(s);
    };
    Bytes marker = pcx_file(base);
    // size - 769 is the byte just before the 768-byte palette, where the marker sits.
    marker[marker.size() - 769] = 0x0B;
    Bytes short_palette = pcx_file(base);
    // A 128-byte header plus 768 bytes is three short of the whole file, which also holds 2 data
    // bytes and the marker.
    short_palette.resize(128 + 768);

    const struct {
        const char* label;
        Bytes bytes;
        std::string fault;
    } cases[] = {
        {"127 bytes", Bytes(127, 10), "too small"},
        {"manufacturer", with([](PcxSpec& s) { s.manufacturer = 9; }), "unsupported variant"},
        {"encoding", with([](PcxSpec& s) { s.encoding = 0; }), "unsupported variant"},
        {"4 bits", with([](PcxSpec& s) { s.bits = 4; }), "unsupported variant"},
        {"2 planes", with([](PcxSpec& s) { s.planes = 2; }), "unsupported variant"},
        {"xmax < xmin", with([](PcxSpec& s) {
             s.xmin = 5;
             s.xmax = 3;
             // 8 bytes per line so that only the reversed x range is at fault.
             s.bytes_per_line = 8;
         }),
         "bad dimensions"},
        {"ymax < ymin", with([](PcxSpec& s) { s.ymin = 1; }), "bad dimensions"},
        {"bytes per line", with([](PcxSpec& s) {
             s.xmax = 3;
             // A 4-pixel line needs 4 bytes.
             s.bytes_per_line = 3;
         }),
         "bad dimensions"},
        {"palette missing", short_palette, "palette missing"},
        {"marker", marker, "palette marker missing"},
        {"too large", with([](PcxSpec& s) { s.ymax = 63; }), "dimensions exceed the data section"},
        {"data ends", with([](PcxSpec& s) { s.data = {0x01}; }), "data ended early"},
        {"run value missing", with([](PcxSpec& s) {
             s.data = {0x01, 0xC1};
         }),
         "RLE data ended early"},
    };
    // With two data bytes, ymax 63 asks for 64 x 2 = 128 scanline bytes, beyond the ((2 / 2) + 1)
    // x 63 = 126 they can expand to; a trailing 0xC1 has no value byte to repeat.
    for (const auto& c : cases) {
        // Decoding from memory puts <memory> where a path would go.
        EXPECT_EQ(error_of([&] { decode_pcx(c.bytes); }), "runtime: PCX " + c.fault + ": <memory>")
            << c.label;
    }

    TempFolder folder;
    const auto path = write_bytes(folder, "BAD.PCX", Bytes(127, 10));
    // Read from a file, the same text ends with the path.
    EXPECT_EQ(error_of([&] { read_pcx(path); }), "runtime: PCX too small: " + path.string());
    EXPECT_EQ(error_of([&] { read_pcx(folder.path() / "NONE.PCX"); }),
              "runtime: cannot open file: " + (folder.path() / "NONE.PCX").string());
}

TEST(Pcx, DataSectionBoundsThePictureSize) {
    // Two data bytes admit ((2 / 2) + 1) x 63 = 126 scanline bytes: 42 pixels of 3 planes.
    PcxSpec s;
    s.planes = 3;
    s.data = {0xFF, 0x11};  // one run of 63
    s.xmax = 20;
    const RgbaImage filled = decode_pcx(pcx_file(s));
    EXPECT_EQ(filled.width, 21);
    // Blue of pixel 20 sits at plane offset 2 x 21 + 20 = 62, the 63rd and last byte the run
    // yields.
    EXPECT_EQ(filled.rgba[4 * 20 + 2], 0x11);
    s.xmax = 41;
    // 42 pixels need 126 bytes: within the bound but past the 63 the run gives.
    EXPECT_EQ(error_of([&] { decode_pcx(pcx_file(s)); }),
              "runtime: PCX data ended early: <memory>");
    s.xmax = 42;
    // 43 pixels need 129 bytes, over 126.
    EXPECT_EQ(error_of([&] { decode_pcx(pcx_file(s)); }),
              "runtime: PCX dimensions exceed the data section: <memory>");
    // The largest header values are refused without a large allocation.
    s.xmax = 65534;
    s.ymax = 65535;
    s.bytes_per_line = 65535;
    EXPECT_EQ(error_of([&] { decode_pcx(pcx_file(s)); }),
              "runtime: PCX dimensions exceed the data section: <memory>");
}

TEST(Pcx, APictureTooLargeToDecodeIsRefusedBeforehand) {
    // 8192 x 8192 palette indices take 320 MiB decoded, and 2.2 MB of runs could fill them.
    PcxSpec s;
    s.xmax = 8191;
    s.ymax = 8191;
    s.data = Bytes(2200000, 0xFF);
    s.palette = pcx_ramp_palette();
    // Each 0xFF 0xFF pair is a run of 63, so 1.1 million pairs can yield 69300000 bytes, enough
    // for the 67108864 scanline bytes; 64 MiB of indices plus 256 MiB of RGBA is what the limit
    // refuses.
    EXPECT_EQ(error_of([&] { decode_pcx(pcx_file(s)); }),
              "runtime: PCX picture exceeds the memory limit of one file: <memory>");
}

}  // namespace
}  // namespace zephon::game
