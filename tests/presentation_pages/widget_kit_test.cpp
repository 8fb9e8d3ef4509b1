// The dialog widgets: their geometry with an empty font, input translation, word wrapping,
// pixel probes of panels and buttons, and golden images of every box with the sample font.
#include <gtest/gtest.h>

#include "presentation/asset_store.h"
#include "presentation/texture.h"
#include "presentation/ui/list_box.h"
#include "presentation/ui/text_wrap.h"
#include "presentation/ui/ui_input.h"
#include "presentation/ui/widget_boxes.h"
#include "tests/presentation_pages/page_fixture.h"
#include "tests/presentation_support/golden_image.h"

namespace zephon::game {
namespace {

// Compares all four fields with exact float equality, so a layout that is off by a fraction fails.
bool same(const SDL_FRect& a, const SDL_FRect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

std::string describe(const SDL_FRect& r) {
    return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.w) + "x" +
           std::to_string(r.h);
}

TEST(WidgetKit, GeometryWithAnEmptyFont) {
    // The default BitmapFont measures text as zero wide (its "Done" button comes out at the bare
    // 16). The sizes below therefore come from the widgets' fixed margins alone.
    const BitmapFont empty;
    const std::string none, line = "Some line", other = "Other";
    struct Case {
        const char* name;
        SDL_FRect actual;
        SDL_FRect expected;
    };
    const SDL_FRect one = message_box_rect(empty, line, none);
    const SDL_FRect list_rect{10, 20, 136, 178};
    // As the thumb checks below show, `l` is scrolled to its end, every row of `fits` fits, and
    // `footer` starts past the end with two footer lines.
    const ListBoxLayout l = layout_list_box(empty, ListBoxSpec{&line, 10, 20, 100, 10, 20, 10, 0});
    const ListBoxLayout fits = layout_list_box(empty, ListBoxSpec{&line, 10, 20, 100, 10, 4, 3, 0});
    // The fractions are dropped. x 10.9 lays out at 10, and the 100.9 width gives the same 136 as
    // 100. The two footer lines add 32 to the 178 height, giving 210.
    const ListBoxLayout footer =
        layout_list_box(empty, ListBoxSpec{&line, 10.9f, 20.9f, 100.9f, 10, 20, 25, 2});
    // Every box but the text input is centred on the 640 x 480 screen: 248 + 144 / 2 = 320 and 178
    // + 124 / 2 = 240. A second line adds 12 to the height and moves the top up 6. Unlike the
    // message box, the choice box counts an empty first line. The text input box takes its top,
    // 100, from the call.
    const Case cases[] = {
        {"message, one line", one, {248, 178, 144, 124}},
        {"message, two lines", message_box_rect(empty, line, other), {248, 172, 144, 136}},
        // An empty first line sizes the box for one line.
        {"message, second line only", message_box_rect(empty, none, other), {248, 178, 144, 124}},
        {"message button", message_box_button_rect(empty, one, "OK"), {288, 252, 16, 18}},
        {"choice, one line", choice_box_rect(empty, line, none), {248, 178, 144, 124}},
        {"choice, second line only", choice_box_rect(empty, none, other), {248, 172, 144, 136}},
        {"confirm", confirm_box_rect(empty, line), {240, 214, 160, 52}},
        {"text input", text_input_box_rect(empty, 100, line, other), {240, 100, 160, 76}},
        {"button", button_rect(&empty, {3, 4}, "Done"), {3, 4, 16, 18}},
        {"list box", {float(l.x), float(l.y), float(l.width), float(l.height)}, list_rect},
        {"list, footer lines", {0, 0, float(footer.width), float(footer.height)}, {0, 0, 136, 210}},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(same(c.actual, c.expected))
            << c.name << ": " << describe(c.actual) << " not " << describe(c.expected);
    }
    // Both choice buttons share the message button's row, 252, and the second starts 102 to the
    // right of the first.
    const SDL_FPoint b0 = choice_box_button(empty, one, 0), b1 = choice_box_button(empty, one, 1);
    EXPECT_EQ(b0.x, 240);
    EXPECT_EQ(b1.x, 342);
    EXPECT_EQ(b0.y, 252);

    // The thumb: at the top of the track while every row fits; at the bottom (c*d + 6) when
    // scrolled to the end; a first row past the end counts as the end.
    EXPECT_EQ(fits.thumb_top, 47);
    EXPECT_EQ(l.thumb_top, 47 + 10 * 65 / 10);
    EXPECT_EQ(l.thumb_bottom, 126);
    EXPECT_EQ(footer.x, 10);
    EXPECT_EQ(footer.thumb_bottom, 126);
    EXPECT_EQ(footer.footer_y, 12 * 11 + 24);
    // The Done button sits at (36, 152) from the box corner: 136 / 2 - 32 across and 26 above the
    // bottom. The kind-5 hit below relies on this position.
    EXPECT_EQ(l.done_x, 136 / 2 - 32);
    EXPECT_EQ(l.done_y, 178 - 26);

    struct Hit {
        float x, y;
        int rows;
        ListHit hit;
    };
    const int ox = 10, oy = 20;
    // Rows begin 8 across and 28 down from the corner, each 12 high and 100 wide, so row 9 ends at
    // 28 + 12 * 9 + 11 and at column 107. Kind 0 with row -1 is a miss and kind 1 is a row. With
    // `rows` at 3, the fourth row's first line misses. Points just left of the box, just right of
    // it and on its last line hit nothing.
    const Hit hits[] = {
        {ox + 8, oy + 28, 10, {1, 0}},
        {ox + 107, oy + 28 + 12 * 9 + 11, 10, {1, 9}},  // the last pixel column of the rows
        {ox + 108, oy + 28, 10, {0, -1}},               // one further
        {ox + 8, oy + 28 + 36, 3, {0, -1}},             // below the third of three rows
        {ox + 8, oy + 28 + 35, 3, {1, 2}},
        {ox + 111, oy + 25, 10, {2, -1}},
        {ox + 126, oy + 131 + 17, 10, {3, -1}},
        {ox + 115, oy + 47, 10, {4, -1}},
        {ox + 36, oy + 152, 10, {5, -1}},
        {ox + 52, oy + 152, 10, {0, -1}},  // the empty font's "Done" is 16 wide
        {ox - 1, oy, 10, {0, -1}},
        {ox + 136, oy + 40, 10, {0, -1}},
        {ox + 5, oy + 177, 10, {0, -1}},
    };
    for (const Hit& h : hits) {
        const ListHit got = hit_test_list_box(empty, l, h.rows, {h.x, h.y});
        EXPECT_EQ(got.kind, h.hit.kind) << h.x << "," << h.y;
        EXPECT_EQ(got.row, h.hit.row) << h.x << "," << h.y;
    }
}

TEST(WidgetKit, KeysAndWrapping) {
    // Keys without a code give 0, and Return and keypad Enter both give 13.
    const std::pair<SDL_Keycode, int> keys[] = {
        {SDLK_HOME, 327},  {SDLK_UP, 328},       {SDLK_PAGEUP, 329}, {SDLK_END, 335},
        {SDLK_DOWN, 336},  {SDLK_PAGEDOWN, 337}, {SDLK_RETURN, 13},  {SDLK_KP_ENTER, 13},
        {SDLK_ESCAPE, 27}, {SDLK_LEFT, 0},       {SDLK_RIGHT, 0},    {SDLK_TAB, 0},
        {SDLK_A, 0},
    };
    for (const auto& [key, code] : keys) EXPECT_EQ(legacy_key_code(key), code) << key;

    testing::PageFixture page;
    const BitmapFont& font = page.font;
    // `both` is the width of the two words joined by four spaces, the separator that wrap_items
    // puts between items on one line.
    const float a = float(font.text_width("alpha"));
    const float both = float(font.text_width("alpha    beta"));
    // The empty item is dropped rather than adding a second separator.
    WrappedLines w = wrap_items(font, {"alpha", "", "beta"}, {}, both);
    EXPECT_EQ(w.lines, (std::vector<std::string>{"alpha    beta"}));  // exactly the limit fits
    EXPECT_EQ(w.widest, both);
    w = wrap_items(font, {"alpha", "beta"}, {}, both - 1);
    EXPECT_EQ(w.lines, (std::vector<std::string>{"alpha", "beta"}));
    EXPECT_EQ(w.widest, a);
    w = wrap_items(font, {"alpha", "beta"}, {}, 1);  // wider than the limit: alone
    EXPECT_EQ(w.lines, (std::vector<std::string>{"alpha", "beta"}));
    // The measure items stand in for the items, unless their count differs.
    w = wrap_items(font, {"a", "b"}, {"alpha", "beta"}, both - 1);
    EXPECT_EQ(w.lines, (std::vector<std::string>{"a", "b"}));
    // "alpha" and "beta" would not fit together in both - 1, but "a" and "b" do. The one-line
    // result therefore shows that the measure items were ignored.
    w = wrap_items(font, {"a", "b"}, {"alpha"}, both - 1);
    EXPECT_EQ(w.lines, (std::vector<std::string>{"a    b"}));
    const BitmapFont empty;
    // Everything measures zero in the empty font, so even a limit of 1 holds all three items on
    // one line.
    w = wrap_items(empty, {"alpha", "beta", "gamma"}, {}, 1);
    EXPECT_EQ(w.lines, (std::vector<std::string>{"alpha    beta    gamma"}));
    EXPECT_TRUE(wrap_items(font, {"", ""}, {}, 10).lines.empty());
}

TEST(WidgetKit, EventToLogicalOnAWindowTwiceTheSize) {
    // The window is exactly twice the 640 x 480 logical size, so letterboxing leaves no bars and
    // (300, 602) maps to (150, 301).
    ASSERT_TRUE(SDL_InitSubSystem(SDL_INIT_VIDEO)) << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("widgets", 1280, 960, 0);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    SDL_Renderer* renderer = SDL_CreateRenderer(window, "software");
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    SDL_SetRenderLogicalPresentation(renderer, 640, 480, SDL_LOGICAL_PRESENTATION_LETTERBOX);

    // Motion events carry their position in `motion` and button events carry it in `button`; both
    // kinds are converted.
    for (const Uint32 type :
         {SDL_EVENT_MOUSE_MOTION, SDL_EVENT_MOUSE_BUTTON_DOWN, SDL_EVENT_MOUSE_BUTTON_UP}) {
        SDL_Event event{};
        event.type = type;
        if (type == SDL_EVENT_MOUSE_MOTION) {
            event.motion.x = 300;
            event.motion.y = 602;
        } else {
            event.button.x = 300;
            event.button.y = 602;
        }
        float x = -1, y = -1;
        EXPECT_TRUE(event_to_logical(renderer, event, &x, &y));
        EXPECT_FLOAT_EQ(x, 150);
        EXPECT_FLOAT_EQ(y, 301);
    }
    SDL_Event key{};
    key.type = SDL_EVENT_KEY_DOWN;
    float x = 7, y = 8;
    // An event without a position returns false and leaves the outputs as they were.
    EXPECT_FALSE(event_to_logical(renderer, key, &x, &y));
    EXPECT_EQ(x, 7);
    EXPECT_EQ(y, 8);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// A panel picture of nine blocks, block (bx, by) coloured (bx * 100, by * 100, 50); `scale`
// makes the texture that many times its nominal size, as HD artwork is.
struct BlockPanel {
    // Each texel's block is its position scaled to thirds. With side 9 and scale 4 the texture is
    // 36 wide, and x 12 gives 12 * 3 / 36 = 1.
    BlockPanel(SDL_Renderer* r, int side, int scale) {
        RgbaImage image;
        image.width = image.height = side * scale;
        for (int y = 0; y < side * scale; ++y) {
            for (int x = 0; x < side * scale; ++x) {
                const int bx = x * 3 / (side * scale), by = y * 3 / (side * scale);
                image.rgba.insert(image.rgba.end(),
                                  {std::uint8_t(bx * 100), std::uint8_t(by * 100), 50, 255});
            }
        }
        texture = OwnedTexture(make_texture(r, image, scale > 1, nullptr));
        // The picture keeps the nominal side, so draw_panel sees a 9 x 9 picture whatever the
        // texture's own size.
        picture = Picture{texture.get(), side, side, nullptr};
    }
    static Uint32 block(int bx, int by) {
        return (Uint32(bx * 100) << 24) | (Uint32(by * 100) << 16) | (50u << 8) | 0xFFu;
    }
    // Declared before `picture`, which holds the raw pointer to the texture this member owns.
    OwnedTexture texture;
    Picture picture;
};

TEST(WidgetKit, PanelAndButtonPixels) {
    testing::PageFixture page;
    SDL_Renderer* r = page.target.renderer();
    const BlockPanel panel(r, 9, 1);

    // A zero-size picture draws the flat fill, as no picture does.
    page.target.clear();
    // A picture of zero width still falls back to the fill even with a texture. (4, 3) lies just
    // outside the 4 x 4 box.
    const Picture zero{panel.texture.get(), 0, 9, nullptr};
    draw_panel(r, {0, 0, 4, 4}, &zero);
    EXPECT_EQ(page.target.pixel(3, 3), 0x585450FFu);
    EXPECT_EQ(page.target.pixel(4, 3), 0x000000FFu);

    // Narrower than two thirds: the corners keep their full size and overlap (the right
    // ones drawn last).
    page.target.clear();
    // Each 3 x 3 corner starts 3 in from the far side of the 4-wide box. The right corners
    // therefore cover x 11 to 13, and only column 10 shows the left ones.
    draw_panel(r, {10, 10, 4, 4}, &panel.picture);
    EXPECT_EQ(page.target.pixel(10, 10), BlockPanel::block(0, 0));
    EXPECT_EQ(page.target.pixel(11, 10), BlockPanel::block(2, 0));
    EXPECT_EQ(page.target.pixel(12, 12), BlockPanel::block(2, 2));
    EXPECT_EQ(page.target.pixel(10, 13), BlockPanel::block(0, 2));

    // The last tile of the centre is cropped, not scaled: a 3-wide piece over 10 leaves 1.
    page.target.clear();
    // In a 10-wide panel the 3-wide corners leave 4 in the middle, x 3 to 6. That holds one full
    // centre tile at 3 to 5 and one tile cropped to x 6.
    draw_panel(r, {0, 0, 10, 10}, &panel.picture);
    EXPECT_EQ(page.target.pixel(6, 5), BlockPanel::block(1, 1));
    EXPECT_EQ(page.target.pixel(3, 0), BlockPanel::block(1, 0));
    EXPECT_EQ(page.target.pixel(6, 0), BlockPanel::block(1, 0));
    EXPECT_EQ(page.target.pixel(10, 5), 0x000000FFu);

    // An HD texture at four times the size gives the same pieces.
    page.target.clear();
    const BlockPanel hd(r, 9, 4);
    // The 36-pixel texture is drawn at its nominal size, so the 20 x 14 panel lays out as it would
    // with a 9 x 9 texture.
    draw_panel(r, {0, 0, 20, 14}, &hd.picture);
    for (const auto& [x, y, bx, by] :
         {std::tuple{0, 0, 0, 0}, std::tuple{19, 0, 2, 0}, std::tuple{10, 7, 1, 1},
          std::tuple{0, 13, 0, 2}, std::tuple{19, 13, 2, 2}, std::tuple{10, 13, 1, 2}}) {
        EXPECT_EQ(page.target.pixel(x, y), BlockPanel::block(bx, by)) << x << "," << y;
    }

    // Buttons: face or fill, two bevel rings lit or shaded, a black outline.
    const BitmapFont empty;
    const UiContext ui{r, &empty};
    page.target.clear();
    // With the empty font and an empty label, each button is 16 x 18, spanning x to x + 15 and
    // rows 10 to 27.
    draw_button(ui, {10, 10}, "", false);
    draw_button(ui, {40, 10}, "", true);
    const Uint32 light = 0x6C7480FFu, dark = 0x3C4438FFu, face = 0x6C706CFFu, fill = 0x585450FFu;
    // The top and left bevels are light when raised and dark when pressed, and the bottom and
    // right bevels the reverse. The inside is the face colour when raised and the panel fill when
    // pressed.
    for (const auto& [x, pressed] : {std::pair{10, false}, std::pair{40, true}}) {
        SCOPED_TRACE(pressed);
        EXPECT_EQ(page.target.pixel(x, 10), 0x000000FFu);
        EXPECT_EQ(page.target.pixel(x + 15, 27), 0x000000FFu);
        EXPECT_EQ(page.target.pixel(x + 5, 11), pressed ? dark : light);
        EXPECT_EQ(page.target.pixel(x + 2, 15), pressed ? dark : light);
        EXPECT_EQ(page.target.pixel(x + 5, 26), pressed ? light : dark);
        EXPECT_EQ(page.target.pixel(x + 13, 15), pressed ? light : dark);
        EXPECT_EQ(page.target.pixel(x + 5, 15), pressed ? fill : face);
    }
}

TEST(WidgetKit, GoldenDialogs) {
    testing::PageFixture page;
    SDL_Renderer* r = page.target.renderer();
    const UiContext ui{r, &page.font};
    const Picture* winz = &page.store->picture("WINZ");
    const std::string line1 = "The round is over.", line2 = "Press a key to go on.";
    const std::string ok = "OK", yes = " Yes ", no = " No ", prompt = "Name of the scheme:";
    const std::string entered = "BASIC2", title = "Schemes";

    struct Shot {
        const char* golden;
        std::function<void()> draw;
    };
    const Shot shots[] = {
        {"dialog_message",
         [&] {
             draw_message_box(ui, winz, {&line1, &line2, &ok}, {240, 248, 252, true});
         }},
        {"dialog_choice",
         [&] {
             draw_choice_box(ui, winz, {&line1, nullptr, &yes, &no}, {164, 0, 0, 252, 248, 88});
         }},
        {"dialog_confirm", [&] { draw_confirm_box(ui, line1, yes, no); }},
        {"dialog_text_input",
         [&] {
             draw_text_input_box(ui, 150, {&prompt, &entered, &ok, &no});
         }},
        {"dialog_list_box",
         [&] {
             const ListBoxSpec spec{&title, 180, 90, 200, 8, 20, 6, 1};
             // draw_list_box returns where it put the rows and the footer, and the highlight and
             // row texts below are placed from those positions.
             const ListBoxRects rects = draw_list_box(ui, spec);
             draw_list_highlight(r, rects, 2);
             // Labels the 8 drawn rows SCHEME6 to SCHEME13, each set 2 pixels into its row.
             for (int row = 0; row < 8; ++row) {
                 draw_text(ui, "SCHEME" + std::to_string(row + 6),
                           {rects.rows_x + 2, rects.rows_y + float(row) * rects.row_height},
                           {240, 248, 252, 0, 0, 0});
             }
             draw_text(ui, "20 files", {rects.rows_x, rects.footer_y}, {168, 168, 164, 0, 0, 0});
         }},
    };
    for (const Shot& shot : shots) {
        SCOPED_TRACE(shot.golden);
        // Each shot starts from the same dark blue background, so each golden holds one dialog
        // alone.
        page.target.clear(0, 0, 64);
        shot.draw();
        EXPECT_TRUE(test::matches_golden(
            r, std::string("tests/presentation_pages/golden/") + shot.golden + ".png", 2));
    }
}

}  // namespace
}  // namespace zephon::game
