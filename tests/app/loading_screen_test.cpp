// The loading screen on the software renderer: the bar and the percentage by fraction,
// an empty font, and one golden image.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "app/loading_screen.h"
#include "data/decoders/font_file.h"
#include "presentation/asset_store.h"
#include "presentation/bitmap_font.h"
#include "presentation/ui/widget_drawing.h"
#include "tests/app_support/app_fixture.h"
#include "tests/presentation_support/golden_image.h"
#include "tests/presentation_support/software_target.h"

namespace zephon::game {
namespace {

// Colours as packed RGBA values, compared with the values the software target's pixel reads
// return.
constexpr Uint32 kBarFill = 0xA8A8A4FF;
constexpr Uint32 kBlack = 0x000000FF;
constexpr Uint32 kFrame = 0xF0F8FCFF;
constexpr Uint32 kPercent = 0xFCF858FF;

struct LoadingFixture {
    test::SoftwareTarget target;
    AssetStore assets;
    BitmapFont font;

    // The font file is loaded before the build, which reads assets.font; opening the installation
    // then gives the pictures such as WINZ.
    LoadingFixture() {
        const auto& install = test::pristine_install(false);
        assets.load_font_file(install);
        font.build(target.renderer(), assets.font);
        assets.open(target.renderer(), install);
    }
};

// Pixels of the percentage's fill colour along the percentage line.
std::vector<bool> percent_mask(const test::SoftwareTarget& target, int lh) {
    std::vector<bool> mask;
    // The percentage line starts 3.5 lines below the panel top at 200, one row higher and two rows
    // taller than a line, across the 360 pixels of the panel from x 140. With a 12-pixel line the
    // rows are 241 to 254.
    const int top = 200 + int(3.5f * lh) - 1;
    for (int y = top; y < top + lh + 2; ++y) {
        for (int x = 140; x < 500; ++x) mask.push_back(target.pixel(x, y) == kPercent);
    }
    return mask;
}

TEST(LoadingScreen, BarAndPercentageFollowTheClampedFraction) {
    LoadingFixture f;
    ASSERT_FALSE(f.font.glyphs.empty());
    const int lh = f.font.line_height;
    // Half a line into the bar's row, which starts 5.5 lines below the panel top.
    const int bar_y = 200 + int(5.5f * lh) + lh / 2;  // a row inside the trough
    const struct {
        float fraction;
        int fill_width;
        const char* text;
    } cases[] = {{-0.2f, 0, "0"}, {0.5f, 150, "50"}, {1.3f, 300, "100"}, {0.555f, 166, "56"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        draw_loading_screen(f.target.renderer(), f.font, &f.assets.picture("WINZ"),
                            "Loading data...", c.fraction);
        if (c.fill_width > 0) {
            EXPECT_EQ(f.target.pixel(171 + c.fill_width - 1, bar_y), kBarFill);
        }
        // The pixel just past the fill is the black trough, or at full width the right frame at x
        // 471; x 170 is the left frame.
        EXPECT_EQ(f.target.pixel(171 + c.fill_width, bar_y), c.fill_width < 300 ? kBlack : kFrame);
        EXPECT_EQ(f.target.pixel(170, bar_y), kFrame);
        const std::vector<bool> drawn = percent_mask(f.target, lh);

        // The expected text alone, centred in the panel as the screen centres it.
        f.target.clear();
        const OutlineColours colours{252, 248, 88, 0, 0, 0};
        // Centred in the 360-pixel panel: a text 20 pixels wide starts at 140 plus 170, that is
        // 310.
        const float x = 140.0f + (360.0f - float(f.font.text_width(c.text))) / 2.0f;
        draw_text(UiContext{f.target.renderer(), &f.font}, c.text,
                  SDL_FPoint{x, 200.0f + 3.5f * float(lh)}, colours);
        // Only pixels of the percentage's colour are compared, so the bar and the message do not
        // affect the result.
        EXPECT_EQ(drawn, percent_mask(f.target, lh));
    }
}

// With no glyphs the layout uses 12-pixel lines: the frame at x 170, the fill ending at 320 for
// half of 300, and black below the panel's 8 lines at 200 plus 96 plus 1.
TEST(LoadingScreen, AnEmptyFontDrawsPanelAndBarOnly) {
    LoadingFixture f;
    const BitmapFont empty;
    draw_loading_screen(f.target.renderer(), empty, &f.assets.picture("WINZ"), "Loading data...",
                        0.5f);
    const int bar_y = 200 + int(5.5f * 12);
    EXPECT_EQ(f.target.pixel(170, bar_y + 6), kFrame);
    EXPECT_EQ(f.target.pixel(171 + 149, bar_y + 6), kBarFill);
    EXPECT_EQ(f.target.pixel(171 + 150, bar_y + 6), kBlack);
    EXPECT_EQ(f.target.pixel(140 + 180, 200 + 8 * 12 + 1), kBlack);  // the panel is 8 lines
    SDL_Surface* with_text = SDL_RenderReadPixels(f.target.renderer(), nullptr);
    draw_loading_screen(f.target.renderer(), empty, &f.assets.picture("WINZ"), "", 0.5f);
    SDL_Surface* without = SDL_RenderReadPixels(f.target.renderer(), nullptr);
    ASSERT_TRUE(with_text && without);
    // The same pixels with and without the message show that an empty font draws no text.
    EXPECT_EQ(
        std::memcmp(with_text->pixels, without->pixels, size_t(with_text->pitch) * with_text->h),
        0);
    SDL_DestroySurface(with_text);
    SDL_DestroySurface(without);
}

TEST(LoadingScreen, GoldenHalfway) {
    LoadingFixture f;
    draw_loading_screen(f.target.renderer(), f.font, &f.assets.picture("WINZ"), "Loading data...",
                        0.5f);
    EXPECT_TRUE(test::matches_golden(f.target.renderer(), "tests/app/golden/loading_screen.png"));
}

}  // namespace
}  // namespace zephon::game
