// The bitmap font: advances, scaling, outlines, cuts, and one golden image of the sample
// installation's font.
#include "presentation/bitmap_font.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/presentation_support/golden_image.h"
#include "tests/presentation_support/texture_probe.h"
#include "tools/makedata/small_formats.h"

namespace zephon::game {
namespace {

// Colours are packed as RGBA with alpha in the lowest byte, matching what target.pixel returns.
// Black is the untouched background.
constexpr Uint32 kBlack = 0x000000FF;
constexpr Uint32 kWhite = 0xFFFFFFFF;
constexpr Uint32 kRed = 0xFF0000FF;

// Height 2, spacing 1: glyph 0 a solid 3 x 2 block, glyph 1 one pixel at its top left,
// glyph 2 blank and 2 wide.
FontFile small_font() {
    FontFile file;
    file.height = 2;
    file.spacing = 1;
    // Each glyph's coverage is row-major, width times height bytes. Glyph 2 carries none because
    // it draws nothing.
    file.glyphs = {{3, std::vector<std::uint8_t>(6, 255)}, {1, {255, 0}}, {2, {}}};
    return file;
}

class BitmapFontTest : public ::testing::Test {
protected:
    // Every fixture test starts with glyph textures built on its own software target.
    void SetUp() override { font.build(target.renderer(), small_font()); }
    test::SoftwareTarget target;
    BitmapFont font;
};

TEST_F(BitmapFontTest, DrawReturnsTheStartPlusTheTextWidth) {
    const std::string text("\x00\x02\x01", 3);
    // Each advance is glyph width plus spacing: glyph 0 gives 3+1, the blank glyph 2 gives 2+1,
    // glyph 1 gives 1+1, for 9 in all.
    EXPECT_EQ(font.text_width(text), (3 + 1) + (2 + 1) + (1 + 1));
    EXPECT_EQ(font.draw(target.renderer(), text, 10, 5, {}), 10.0f + font.text_width(text));
    // Glyph 0 covers x 10–12 and x 13 is spacing. The blank glyph takes 14–15, spacing is 16, and
    // glyph 1 lands at 17.
    EXPECT_EQ(target.pixel(10, 5), kWhite);
    EXPECT_EQ(target.pixel(13, 5), kBlack);  // the spacing column
    EXPECT_EQ(target.pixel(17, 5), kWhite);  // glyph 1 after the blank
    EXPECT_EQ(font.text_width(""), 0);
}

// Style {255, 0, 0, 2.0f} draws red at scale 2. Glyph 0 becomes a 6 x 4 box at (1,1)–(6,4), and
// each advance doubles to 8. Two glyphs therefore return 1 + 16, and the second box starts at x 9.
TEST_F(BitmapFontTest, ScaleTwoDoublesGlyphBoxesAndAdvancesButNotTheStart) {
    const std::string text("\x00\x00", 2);
    EXPECT_EQ(font.draw(target.renderer(), text, 1, 1, {255, 0, 0, 2.0f}), 1.0f + 16);
    EXPECT_EQ(target.pixel(0, 0), kBlack);
    EXPECT_EQ(target.pixel(1, 1), kRed);
    EXPECT_EQ(target.pixel(6, 4), kRed);    // bottom right of the 6 x 4 box
    EXPECT_EQ(target.pixel(7, 1), kBlack);  // the doubled spacing
    EXPECT_EQ(target.pixel(8, 1), kBlack);
    EXPECT_EQ(target.pixel(9, 1), kRed);
    EXPECT_EQ(target.pixel(1, 5), kBlack);
}

// Bytes 3 and 0xff have no glyph, so the width counts only the two glyph 0 advances, 4 + 4. The
// second block starts at x 4.
TEST_F(BitmapFontTest, BytesBeyondTheGlyphsDrawNothingAndDoNotAdvance) {
    const std::string text("\x00\x03\xff\x00", 4);
    EXPECT_EQ(font.text_width(text), 8);
    EXPECT_EQ(font.draw(target.renderer(), text, 0, 0, {}), 8.0f);
    EXPECT_EQ(target.pixel(4, 0), kWhite);  // the second block where it would be without them
    EXPECT_EQ(target.pixel(7, 0), kBlack);
}

// Fill is white and the outline red. The single-pixel glyph at (10,10) gets red pixels only at its
// four diagonal neighbours. The return value is 10 plus its advance of 2.
TEST_F(BitmapFontTest, OutlinesLieOnTheFourDiagonalsOnly) {
    const OutlineTextStyle style{255, 255, 255, 255, 0, 0, 0.0f};
    EXPECT_EQ(font.draw_outlined(target.renderer(), std::string("\x01", 1), 10, 10, style), 12.0f);
    EXPECT_EQ(target.pixel(10, 10), kWhite);
    for (const auto& [x, y] : {std::pair{9, 9}, {11, 11}, {9, 11}, {11, 9}}) {
        EXPECT_EQ(target.pixel(x, y), kRed) << x << "," << y;
    }
    for (const auto& [x, y] : {std::pair{10, 9}, {9, 10}, {11, 10}, {10, 11}}) {
        EXPECT_EQ(target.pixel(x, y), kBlack) << x << "," << y;
    }
}

// A glyph is drawn only if its advance ends within max_width of the start. At width 3 nothing fits
// and the start is returned. At 7 only the first glyph fits (ends at 4, returns 24); at 8 both fit
// (returns 28). A max_width of 0 sets no limit.
TEST_F(BitmapFontTest, CutsKeepTheGlyphsThatEndWithinTheWidth) {
    const std::string text("\x00\x00", 2);
    OutlineTextStyle style;
    style.max_width = 3;  // narrower than the first glyph's advance of 4
    EXPECT_EQ(font.draw_outlined(target.renderer(), text, 20, 20, style), 20.0f);
    EXPECT_EQ(target.pixel(20, 20), kBlack);
    EXPECT_EQ(target.pixel(19, 19), kBlack);
    style.max_width = 7;
    EXPECT_EQ(font.draw_outlined(target.renderer(), text, 20, 20, style), 24.0f);
    style.max_width = 8;
    EXPECT_EQ(font.draw_outlined(target.renderer(), text, 20, 20, style), 28.0f);
    style.max_width = 0;
    EXPECT_EQ(font.draw_outlined(target.renderer(), text, 20, 20, style), 28.0f);
}

// Building from an empty font, or from one of height 0, clears the glyphs and line height. Drawing
// then advances nothing and width is 0.
TEST_F(BitmapFontTest, AnEmptyOrFlatFontBuildsNothing) {
    const std::size_t live = texture_registry().size();
    FontFile flat = small_font();
    flat.height = 0;
    for (const FontFile& file : {FontFile{}, flat}) {
        font.build(target.renderer(), file);
        EXPECT_TRUE(font.glyphs.empty());
        EXPECT_EQ(font.line_height, 0);
        EXPECT_EQ(font.draw(target.renderer(), "abc", 7, 0, {}), 7.0f);
        EXPECT_EQ(font.text_width("abc"), 0);
    }
    // The fixture's build held two glyph textures, and rebuilding from an empty font must release
    // them.
    EXPECT_EQ(texture_registry().size(), live - 2);  // both glyph textures destroyed
    // Without a renderer, no glyphs are built even from a valid font.
    font.build(nullptr, small_font());
    EXPECT_TRUE(font.glyphs.empty());
}

TEST(BitmapFontGolden, TheSampleFontInEveryStyle) {
    // The sample font bytes are encoded by the data tool and read back through the game's own
    // parser.
    const std::vector<std::uint8_t> bytes = tools::encode_font();
    const FontFile file = parse_fon(bytes.data(), bytes.size());
    test::SoftwareTarget target;
    target.clear(24, 32, 64);
    BitmapFont font;
    font.build(target.renderer(), file);
    ASSERT_FALSE(font.glyphs.empty());
    SDL_Renderer* r = target.renderer();
    float y = 16;
    const std::string sample = "THE QUICK BROWN FOX 0123456789 !?.,:-+";
    font.draw(r, sample, 16, y, {255, 255, 255, 1.0f});
    font.draw(r, "the quick brown fox jumps", 16, y += 16, {240, 200, 40, 1.0f});
    font.draw(r, "SCALE TWO", 16, y += 20, {80, 220, 120, 2.0f});
    font.draw(r, "RED 2X", 240, y, {250, 60, 60, 2.0f});
    font.draw_outlined(r, "OUTLINED TEXT", 16, y += 36, {240, 248, 252, 0, 0, 0, 0.0f});
    font.draw_outlined(r, "RED RIM", 200, y, {255, 255, 0, 200, 0, 0, 0.0f});
    const OutlineTextStyle cut{240, 248, 252, 0, 0, 0, 60.0f};
    font.draw_outlined(r, "CUT IN MIDWORD", 16, y += 20, cut);
    SDL_SetRenderDrawColor(r, 255, 0, 255, 255);
    // The magenta line sits at x 76, the start 16 plus the cut width 60. The golden image thus
    // shows where the cut falls.
    SDL_RenderLine(r, 16 + 60, y - 2, 16 + 60, y + 14);  // where the cut lies
    font.draw(r, std::string("\x18 \x19", 3), 16, y += 24, {255, 255, 255, 1.0f});
    font.draw(r, std::string("\x18\x19", 2), 60, y, {255, 255, 255, 2.0f});
    EXPECT_TRUE(test::matches_golden(r, "tests/presentation/golden/bitmap_font.png"));
}

}  // namespace
}  // namespace zephon::game
