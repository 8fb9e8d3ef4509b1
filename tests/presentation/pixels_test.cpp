// The pixel work behind textures and player colours, checked on the CPU.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "presentation/image_recolour.h"
#include "presentation/texture_pixels.h"
#include "tests/data_decoders/sample_files.h"

namespace zephon::game {
namespace {

using Bytes = std::vector<std::uint8_t>;

RgbaImage image_of(int width, int height, Bytes rgba) {
    RgbaImage image;
    image.width = width;
    image.height = height;
    image.rgba = std::move(rgba);
    return image;
}

// Only alpha-0 pixels are filled, from their eight neighbours with non-zero alpha. Alpha 1 counts
// as a source.
TEST(EdgeBleed, TransparentPixelsTakeTheTruncatedAverageOfOpaqueNeighbours) {
    struct Case {
        const char* what;
        RgbaImage in;
        Bytes out;
    };
    // Each case lists input and expected bytes. In the third case, (10 + 11) / 2 truncates to 10.
    // In the fourth, all three transparent pixels copy the one opaque corner, which sits diagonal
    // to the top left. A buffer shorter than width x height x 4 is not touched.
    const std::vector<Case> cases = {
        {"fully transparent: nothing to bleed",
         image_of(2, 1, {9, 8, 7, 0, 1, 2, 3, 0}),
         {9, 8, 7, 0, 1, 2, 3, 0}},
        {"one opaque neighbour gives its colour, alpha stays 0",
         image_of(2, 1, {0, 0, 0, 0, 40, 50, 60, 255}),
         {40, 50, 60, 0, 40, 50, 60, 255}},
        {"(10,0,0) and (11,0,0) average to (10,0,0)",
         image_of(3, 1, {10, 0, 0, 255, 99, 99, 99, 0, 11, 0, 0, 1}),
         {10, 0, 0, 255, 10, 0, 0, 0, 11, 0, 0, 1}},
        {"diagonal neighbours count; bled pixels are never read",
         image_of(2, 2, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 200, 100, 50, 255}),
         {200, 100, 50, 0, 200, 100, 50, 0, 200, 100, 50, 0, 200, 100, 50, 255}},
        {"a buffer shorter than the size is left alone",
         image_of(2, 2, {0, 0, 0, 0, 40, 50, 60, 255}),
         {0, 0, 0, 0, 40, 50, 60, 255}},
    };
    for (const Case& c : cases) {
        RgbaImage image = c.in;
        bleed_transparent_pixels(image);
        EXPECT_EQ(image.rgba, c.out) << c.what;
    }
}

// A null or invalid palette leaves pixels as they are. A valid one replaces only visible pixels,
// and the alpha-0 pixel keeps its red.
TEST(Snap, OnlyAValidPaletteChangesVisiblePixels) {
    ClassicPalette valid = parse_classic_palette(test::palette_file(), "COLOR.PAL");
    ClassicPalette invalid = valid;
    invalid.valid = false;
    const Bytes original = {255, 0, 0, 255, 255, 0, 0, 0};
    RgbaImage image = image_of(2, 1, original);
    snap_to_palette(image, &invalid);
    EXPECT_EQ(image.rgba, original);
    snap_to_palette(image, nullptr);
    EXPECT_EQ(image.rgba, original);
    snap_to_palette(image, &valid);
    // The cube index for (255,0,0) is 255 >> 3 = 31 times red's stride of 1024. Green and blue add
    // 0.
    const auto& rgb = valid.rgb[valid.cube[31 * 1024]];
    EXPECT_EQ(image.rgba, (Bytes{rgb[0], rgb[1], rgb[2], 255, 255, 0, 0, 0}));
}

// A pixel is tinted only when visible and its green is strictly the largest channel. Results clamp
// to 0–255.
TEST(TintImage, GreenPixelsTakeTheTintsAndClamp) {
    struct Case {
        const char* what;
        Bytes in;
        TintPercentages tints;
        Bytes out;
    };
    // The shading case fits a + tint% of (green − a), where a = 20 is the mean of red 10 and blue
    // 30. That gives 20+50, 20+100 and 20+150, while alpha 77 is kept. Extreme tints such as
    // INT_MAX must clamp rather than overflow.
    const std::vector<Case> cases = {
        {"pure red: green is not the strongest", {255, 0, 0, 255}, {100, 0, 0}, {255, 0, 0, 255}},
        {"(0,200,0) with (100,0,0)", {0, 200, 0, 255}, {100, 0, 0}, {200, 0, 0, 255}},
        {"green equal to red is not strongest", {90, 90, 10, 255}, {0, 0, 0}, {90, 90, 10, 255}},
        {"shading kept: a = 20", {10, 120, 30, 77}, {50, 100, 150}, {70, 120, 170, 77}},
        {"above 255 clamps", {0, 200, 0, 255}, {200, 0, 0}, {255, 0, 0, 255}},
        {"below 0 clamps", {0, 200, 0, 255}, {-50, 0, 0}, {0, 0, 0, 255}},
        {"transparent pixels untouched", {0, 200, 0, 0}, {100, 0, 0}, {0, 200, 0, 0}},
        {"a tint of 2^31 - 1 clamps without overflow",
         {0, 200, 0, 255},
         {INT_MAX, INT_MIN, 0},
         {255, 0, 0, 255}},
    };
    for (const Case& c : cases) {
        RgbaImage image = image_of(1, 1, c.in);
        tint_image(image, c.tints);
        EXPECT_EQ(image.rgba, c.out) << c.what;
    }
}

// remap_image picks its path by what the image carries. Indices with a 1024-byte palette go
// through the map and that palette. No indices but a valid classic palette go through the cube,
// the map and the classic colours. Otherwise the pixel is tinted.
TEST(RemapImage, ThroughTheImagePaletteTheClassicPaletteOrTints) {
    std::array<std::uint8_t, 256> map{};
    // The map reverses indices, so index 1 becomes 254.
    for (int i = 0; i < 256; ++i) map[i] = static_cast<std::uint8_t>(255 - i);
    const TintPercentages tints{100, 0, 0};
    Bytes palette(1024, 0);
    palette[254 * 4] = 11;  // entry 254 = (11, 22, 33)
    palette[254 * 4 + 1] = 22;
    palette[254 * 4 + 2] = 33;
    const ClassicPalette classic = parse_classic_palette(test::palette_file(), "COLOR.PAL");

    // Own indices and palette: index 1 maps to 254.
    RgbaImage own = image_of(2, 1, {0, 200, 0, 255, 0, 200, 0, 0});
    own.indices = {1, 1};
    own.palette = palette;
    remap_image(own, map, tints, &classic);
    // Only the visible pixel is remapped; the alpha-0 pixel keeps its bytes.
    EXPECT_EQ(own.rgba, (Bytes{11, 22, 33, 255, 0, 200, 0, 0}));

    // A 768-byte palette is too short: unchanged.
    RgbaImage short_palette = image_of(1, 1, {0, 200, 0, 255});
    short_palette.indices = {1};
    short_palette.palette = Bytes(768, 5);
    remap_image(short_palette, map, tints, &classic);
    // With indices but a palette under 1024 bytes, the pixel is neither remapped nor tinted.
    EXPECT_EQ(short_palette.rgba, (Bytes{0, 200, 0, 255}));

    // No indices: through the classic palette's cube, then its colours.
    RgbaImage via_cube = image_of(1, 1, {0, 200, 0, 255});
    remap_image(via_cube, map, tints, &classic);
    // Green 200 gives cube index (200 >> 3) x 32 = 800, which then passes through the map.
    const auto& rgb = classic.rgb[map[classic.cube[(200 >> 3) * 32]]];
    EXPECT_EQ(via_cube.rgba, (Bytes{rgb[0], rgb[1], rgb[2], 255}));

    // No indices and no valid palette: tinted.
    RgbaImage tinted = image_of(1, 1, {0, 200, 0, 255});
    remap_image(tinted, map, tints, nullptr);
    EXPECT_EQ(tinted.rgba, (Bytes{200, 0, 0, 255}));
}

}  // namespace
}  // namespace zephon::game
