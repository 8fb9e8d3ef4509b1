/*
 * Tests decode_cimg, the reader of one CIMG picture item. Each test wraps a payload from
 * cimg_payload in an item head and decodes it from a BinaryReader. Type 11 pictures are palette
 * indices expanded through a 1024-byte palette, and type 4 pictures are 16-bit colours. Both are
 * run-length coded: a control byte with the top bit set repeats the next value (low 7 bits + 1)
 * times; otherwise the next (low 7 bits + 1) values are copied. The tests cover the colour key,
 * the 5-to-8-bit widening, the longest packets, where the cursor ends, and each header and size
 * fault.
 */
#include "data/decoders/cimg.h"

#include <gtest/gtest.h>

#include "data/decoders/rle.h"
#include "tests/data_decoders/decoder_test_support.h"

namespace zephon::game {
namespace {

using namespace zephon::test;

// Decodes `payload` as one CIMG item followed by `after` bytes of other data.
AnimFrame decode(const Bytes& payload, std::uint64_t* end_pos = nullptr, const Bytes& after = {}) {
    // The bytes in after follow the item, so a test can see that decoding stops at the item's end,
    // or that values are read from beyond it.
    const Bytes bytes = cat({item("CIMG", payload), after});
    BinaryReader cursor(bytes);
    const AniItem it = read_item_header(cursor);
    AnimFrame frame = decode_cimg(cursor, it, "f.ani");
    // end_pos is optional; when given, it receives the cursor position after decoding.
    if (end_pos) *end_pos = cursor.pos;
    return frame;
}

CimgSpec indexed(unsigned w, unsigned h, Bytes rle, unsigned key = 0) {
    CimgSpec s;
    s.type = 11;
    s.width = w;
    s.height = h;
    s.colour_key = key;
    s.palette = ramp_palette();
    s.rle = std::move(rle);
    return s;
}

CimgSpec colour(unsigned w, unsigned h, Bytes rle, unsigned key = 0) {
    CimgSpec s;
    s.type = 4;
    s.width = w;
    s.height = h;
    s.colour_key = key;
    s.rle = std::move(rle);
    return s;
}

TEST(Cimg, IndexedRunTakesPaletteEntryAndColourKey) {
    for (const unsigned key : {0u, 5u, 0x1205u}) {  // only the low byte of the key counts
        const AnimFrame f = decode(cimg_payload(indexed(2, 1, {0x81, 0x05}, key)));
        // 0x1205 has low byte 5, so like key 5 it makes index 5 transparent, while key 0 leaves
        // both pixels opaque.
        const std::uint8_t alpha = (key & 0xFF) == 5 ? 0 : 255;
        EXPECT_EQ(f.image.rgba, (Bytes{5, 250, 2, alpha, 5, 250, 2, alpha})) << key;
        EXPECT_EQ(f.image.indices, (Bytes{5, 5}));
        EXPECT_EQ(f.image.palette, ramp_palette());  // stored as read, fourth bytes included
    }
}

// Each 5-bit channel (red in bits 10–14, green in 5–9, blue in 0–4) is widened as (v << 3) | (v >>
// 2), so 31 gives 255 and 1 gives 8. Bit 15 carries no colour but is part of the key comparison.
TEST(Cimg, ColourPixelsWidenFiveBitsAndCompareTheWholeKey) {
    const struct {
        unsigned value, key;
        Bytes rgba;
    } cases[] = {
        {0x7FFF, 0x0000, {255, 255, 255, 255}},
        {0x801F, 0x001F, {0, 0, 255, 255}},  // bit 15 still tells the key apart
        {0x801F, 0x801F, {0, 0, 255, 0}},
        {0x4210, 0x0000, {132, 132, 132, 255}},  // 16 -> (16 << 3) | (16 >> 2)
        {0x7C00, 0x0000, {255, 0, 0, 255}},
        {0x03E0, 0x0000, {0, 255, 0, 255}},
        {0x0001, 0x0000, {0, 0, 8, 255}},
    };
    for (const auto& c : cases) {
        // {0x00, low, high} is a literal packet of one 16-bit value stored little-endian.
        const AnimFrame f = decode(cimg_payload(colour(
            1, 1,
            {0x00, static_cast<std::uint8_t>(c.value), static_cast<std::uint8_t>(c.value >> 8)},
            c.key)));
        EXPECT_EQ(f.image.rgba, c.rgba) << std::hex << c.value;
        EXPECT_TRUE(f.image.indices.empty());
        EXPECT_TRUE(f.image.palette.empty());
    }
}

TEST(Cimg, HeaderFieldsAndLeftoverBytesSkipped) {
    // 81 07 is a run of two 7s, which fills the 1 × 2 picture, so 00 01 is never read as pixels.
    CimgSpec s = indexed(1, 2, {0x81, 0x07, 0x00, 0x01});  // a run fills it; one spare packet
    s.hotspot_x = 300;
    s.hotspot_y = 65535;
    s.colour_key = 0xABCD;
    s.trailer = {1, 2, 3};
    const Bytes payload = cimg_payload(s);
    std::uint64_t end = 0;
    // The 0xEE placed after the item checks that decoding does not consume it.
    const AnimFrame f = decode(payload, &end, {0xEE});
    EXPECT_EQ(f.image_type, 11);
    EXPECT_EQ(f.hotspot_x, 300);
    EXPECT_EQ(f.hotspot_y, 65535);
    EXPECT_EQ(f.colour_key, 0xABCD);
    EXPECT_EQ(f.image.indices, (Bytes{7, 7}));
    EXPECT_EQ(end, 10 + payload.size());  // the cursor sits at the end of the item
}

TEST(Cimg, EmptyImageReadsNoRunLengthData) {
    // A zero width or height means no pixels, so even an empty RLE block raises no "data ended
    // early" error.
    for (const auto& [w, h] : {std::pair{0u, 5u}, std::pair{5u, 0u}}) {
        const AnimFrame f = decode(cimg_payload(colour(w, h, {})));
        EXPECT_EQ(f.image.width, static_cast<std::int32_t>(w));
        EXPECT_EQ(f.image.height, static_cast<std::int32_t>(h));
        EXPECT_TRUE(f.image.rgba.empty());
    }
}

TEST(Cimg, LongestPacketsOfBothKinds) {
    std::vector<unsigned> values(128, 0x12);
    for (unsigned i = 0; i < 128; ++i) values.push_back(i);
    Bytes rle = {0xFF, 0x12, 0x7F};  // a run of 128, then a literal of 128
    for (unsigned i = 0; i < 128; ++i) put_u8(rle, i);
    const AnimFrame f = decode(cimg_payload(indexed(128, 2, rle)));
    ASSERT_EQ(f.image.indices.size(), 256u);
    // Indices 0 to 127 are 0x12; indices 128 to 255 count up from 0.
    for (std::size_t i = 0; i < 256; ++i) EXPECT_EQ(f.image.indices[i], values[i]) << i;

    // FF 34 12 repeats 0x1234 128 times, then 01 copies 0x0001 and 0x0002, which fills all 130
    // pixels.
    Bytes rle16 = {0xFF, 0x34, 0x12, 0x01, 0x01, 0x00, 0x02, 0x00};
    const AnimFrame g = decode(cimg_payload(colour(130, 1, rle16)));
    // Widened, 4, 17 and 20 become 33, 140 and 165.
    ASSERT_EQ(g.image.rgba.size(), 130u * 4);
    // 0x1234: red 4, green 17, blue 20.
    EXPECT_EQ(Bytes(g.image.rgba.begin() + 127 * 4, g.image.rgba.begin() + 128 * 4),
              (Bytes{33, 140, 165, 255}));
    // The last value 0x0002 has blue 2, which widens to (2 << 3) | 0 = 16.
    EXPECT_EQ(Bytes(g.image.rgba.begin() + 129 * 4, g.image.rgba.end()), (Bytes{0, 0, 16, 255}));
}

TEST(Cimg, RunLengthFaults) {
    const struct {
        const char* label;
        CimgSpec spec;
        std::string error;
    } cases[] = {
        {"run of 3 with 2 missing", indexed(2, 1, {0x82, 0x01}),
         "runtime: RLE: packet overruns image"},
        {"literal of 3 with 2 missing", colour(2, 1, {0x02, 0, 0, 0, 0, 0, 0}),
         "runtime: RLE: packet overruns image"},
        {"stream ends early", indexed(3, 1, {0x81, 0x01}), "runtime: RLE: data ended early"},
        {"no data at all", colour(1, 1, {}), "runtime: RLE: data ended early"},
    };
    // A packet longer than the pixels left is an overrun; data that stops with pixels still
    // unfilled has ended early.
    for (const auto& c : cases) {
        EXPECT_EQ(error_of([&] { decode(cimg_payload(c.spec)); }), c.error) << c.label;
    }
    // Values after the last control byte are bounded by the file, not by the data block.
    CimgSpec spills = indexed(3, 1, {0x02, 0x01});
    spills.raw_size = 3;
    EXPECT_EQ(error_of([&] {
                  const Bytes bytes = item("CIMG", cimg_payload(spills));
                  BinaryReader cursor(bytes);
                  decode_cimg(cursor, read_item_header(cursor), "f.ani");
              }),
              "range: BinaryReader: read past end");
    // With 02 03 placed after the item, those two bytes complete the picture as 1, 2, 3.
    const Bytes after = {0x02, 0x03};
    const AnimFrame f = decode(cimg_payload(spills), nullptr, after);
    EXPECT_EQ(f.image.indices, (Bytes{1, 2, 3}));
}

TEST(Cimg, HeaderAndSizeFaultsNameTheFile) {
    CimgSpec palette_small = indexed(1, 1, {0x00, 0x01});
    // A type 11 picture needs exactly 1024 palette bytes: 512 is too short, and 1025 is reported
    // as too large.
    palette_small.palette.resize(512);
    CimgSpec palette_large = indexed(1, 1, {0x00, 0x01});
    palette_large.palette.resize(1025);
    CimgSpec unknown = colour(1, 1, {0x00, 0, 0});
    unknown.type = 5;
    CimgSpec mismatch4 = colour(1, 1, {0x00, 0, 0});
    mismatch4.raw_size = 1;
    CimgSpec mismatch11 = indexed(1, 1, {0x00, 0x01});
    mismatch11.raw_size = 2;
    CimgSpec no_palette = indexed(1, 1, {0x00, 0x01});
    no_palette.palette.clear();
    // 4 bytes of type-4 data can fill at most (4 / 3 + 1) x 128 = 256 pixels.
    const CimgSpec too_big = colour(257, 1, {0x00, 0, 0, 0});
    // The same 4 bytes do fill 256: the last packet's value lies after the data block.
    CimgSpec just_fits = colour(256, 1, {0xFF, 0, 0, 0xFF});
    // The trailer supplies the 16-bit value for the second FF: 128 more pixels after the run of
    // 128 from FF 00 00.
    just_fits.trailer = {0, 0};

    Bytes additional28 = cimg_payload(colour(1, 1, {0x00, 0, 0}));
    // Offset 4 holds additional_size. 28 is refused outright, and 0xFFFFFFFF below is refused as a
    // palette too large.
    patch_u32(additional28, 4, 28);
    Bytes compressed11 = cimg_payload(colour(1, 1, {0x00, 0, 0}));
    // Offset 28 holds compressed_size. 11 is under the minimum of 12, 16 runs past the item, and
    // 0xFFFFFFFF must not wrap back into range.
    patch_u32(compressed11, 28, 11);
    Bytes overrun = cimg_payload(colour(1, 1, {0x00, 0, 0}));
    patch_u32(overrun, 28, 16);
    Bytes overrun_wraps = cimg_payload(colour(1, 1, {0x00, 0, 0}));
    patch_u32(overrun_wraps, 28, 0xFFFFFFFF);
    Bytes additional_huge = cimg_payload(colour(1, 1, {0x00, 0, 0}));
    patch_u32(additional_huge, 4, 0xFFFFFFFF);

    const std::string p = "runtime: ANI 'f.ani': ";
    const struct {
        const char* label;
        Bytes payload;
        std::string error;
    } cases[] = {
        {"additional 28", additional28, p + "CIMG unexpected additional_size 28"},
        {"palette > 1024", cimg_payload(palette_large), p + "CIMG palette too large"},
        {"compressed 11", compressed11, p + "CIMG compressed_size < 12"},
        {"data past item", overrun, p + "CIMG data overruns item"},
        {"compressed size wraps", overrun_wraps, p + "CIMG data overruns item"},
        {"additional size huge", additional_huge, p + "CIMG palette too large"},
        {"type 5", cimg_payload(unknown), p + "CIMG unknown type 5"},
        {"too big", cimg_payload(too_big), p + "CIMG dimensions exceed the compressed data"},
        {"type 4 raw size", cimg_payload(mismatch4), p + "CIMG type 4 size mismatch"},
        {"type 11 no palette", cimg_payload(no_palette),
         p + "CIMG type 11 without 1024-byte palette"},
        {"type 11 short palette", cimg_payload(palette_small),
         p + "CIMG type 11 without 1024-byte palette"},
        {"type 11 raw size", cimg_payload(mismatch11), p + "CIMG type 11 size mismatch"},
        {"largest possible", cimg_payload(just_fits), "no error"},
    };
    // error_of gives "no error" when nothing is thrown, so the last case must decode cleanly.
    for (const auto& c : cases) {
        EXPECT_EQ(error_of([&] { decode(c.payload); }), c.error) << c.label;
    }
}

TEST(Cimg, HugeDeclaredSizeIsRefusedBeforeAllocating) {
    // 65535 x 65535 pixels would need 16 GiB; the data can fill 128 of them.
    EXPECT_EQ(error_of([] {
                  // A single 3-byte literal packet stands against 65535 × 65535 pixels, and the
                  // size check rejects it with the same message as "too big".
                  decode(cimg_payload(colour(65535, 65535, {0x00, 0, 0})));
              }),
              "runtime: ANI 'f.ani': CIMG dimensions exceed the compressed data");
}

}  // namespace
}  // namespace zephon::game
