/*
 * Draws panels and buttons onto the fixture's software target and checks single pixels. The panel
 * test uploads a 9 x 9 texture whose nine 3 x 3 blocks each have their own colour, so a probed
 * pixel shows which block of the picture landed there. The button test checks that a button's
 * rectangle grows with its label's width.
 */
#include "presentation/ui/widget_drawing.h"

#include <gtest/gtest.h>

#include "presentation/asset_store.h"
#include "presentation/texture.h"
#include "tests/presentation_pages/page_fixture.h"

namespace zephon::game {
namespace {

TEST(WidgetDrawing, PanelIsANineSliceOrAFlatFill) {
    testing::PageFixture page;
    SDL_Renderer* r = page.target.renderer();

    // A 9 x 9 panel of nine 3 x 3 blocks, block (bx, by) coloured (bx * 100, by * 100, 50).
    RgbaImage image;
    image.width = image.height = 9;
    for (int y = 0; y < 9; ++y) {
        for (int x = 0; x < 9; ++x) {
            image.rgba.insert(image.rgba.end(), {static_cast<std::uint8_t>(x / 3 * 100),
                                                 static_cast<std::uint8_t>(y / 3 * 100), 50, 255});
        }
    }
    OwnedTexture texture(make_texture(r, image, false, nullptr));
    const Picture panel{texture.get(), 9, 9, nullptr};
    auto block = [](int bx, int by) {
        // Packs a block's colour as 0xRRGGBBAA, the same packing pixel() uses: block(2, 1) is
        // 0xC86432FF.
        return (Uint32(bx * 100) << 24) | (Uint32(by * 100) << 16) | (50u << 8) | 0xFFu;
    };

    page.target.clear();
    draw_panel(r, {10, 20, 20, 14}, &panel);
    struct Probe {
        int x, y, bx, by;
    };
    // The 20 x 14 panel covers x 10 to 29 and y 20 to 33. Its corners take the corner blocks, and
    // the pixels between them take the edge and centre blocks.
    for (const Probe& p :
         {Probe{10, 20, 0, 0}, Probe{29, 20, 2, 0}, Probe{10, 33, 0, 2}, Probe{29, 33, 2, 2},
          Probe{13, 20, 1, 0}, Probe{26, 20, 1, 0}, Probe{10, 23, 0, 1}, Probe{10, 30, 0, 1},
          Probe{20, 27, 1, 1}, Probe{26, 30, 1, 1}, Probe{29, 25, 2, 1}, Probe{17, 33, 1, 2}}) {
        EXPECT_EQ(page.target.pixel(p.x, p.y), block(p.bx, p.by)) << p.x << "," << p.y;
    }
    // The pixels one past the right edge and one past the bottom edge stay the cleared black.
    EXPECT_EQ(page.target.pixel(30, 25), 0x000000FFu);
    EXPECT_EQ(page.target.pixel(20, 34), 0x000000FFu);

    page.target.clear();
    draw_panel(r, {0, 0, 5, 5}, nullptr);
    const Picture no_texture{nullptr, 9, 9, nullptr};
    draw_panel(r, {5, 0, 5, 5}, &no_texture);
    // No picture and a picture without a texture both give the flat 0x585450FF fill. x 11 lies
    // past the second 5-wide panel.
    EXPECT_EQ(page.target.pixel(2, 2), 0x585450FFu);
    EXPECT_EQ(page.target.pixel(7, 2), 0x585450FFu);
    EXPECT_EQ(page.target.pixel(11, 2), 0x000000FFu);
}

TEST(WidgetDrawing, ButtonSizeFollowsItsLabel) {
    testing::PageFixture page;
    const UiContext ui{page.target.renderer(), &page.font};
    const SDL_FRect box = button_rect(ui.font, {50, 408}, "Done");
    EXPECT_EQ(box.x, 50);
    EXPECT_EQ(box.y, 408);
    EXPECT_EQ(box.w, page.font.text_width("Done") + 16);
    EXPECT_EQ(box.h, page.font.line_height + 6);

    const UiContext no_font{page.target.renderer(), nullptr};
    const SDL_FRect bare = button_rect(no_font.font, {0, 0}, "Done");
    // Without a font the label adds nothing, which leaves the bare 16 x 18.
    EXPECT_EQ(bare.w, 16);
    EXPECT_EQ(bare.h, 18);
}

}  // namespace
}  // namespace zephon::game
