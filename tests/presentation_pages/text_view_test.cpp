/*
 * Checks TextView, which holds a page of rich-text lines with a scroll position counted in lines.
 * The tests cover scroll and close keys and clipping at the right limit and the band top. They
 * also cover the built-in credits used when the file is missing. Beyond the view, run_text_page
 * runs the event loop and returns a code for the event that ended it. draw_text_page is compared
 * with golden images, and a manual test renders the credits in a real window. Drawing tests share
 * a PageFixture holding the generated installation's assets, font and a software render target.
 */
#include "presentation/text/text_view.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "presentation/texture.h"
#include "tests/foundation/temp_folder.h"
#include "tests/presentation_pages/page_fixture.h"
#include "tests/presentation_support/golden_image.h"
#include "tests/presentation_support/log_capture.h"

namespace zephon::game {
namespace {

// Each line is a single plain "line" run, enough for counting and scrolling.
RichText plain_lines(int count) {
    RichText text;
    for (int i = 0; i < count; ++i) text.lines.push_back({RichTextRun{false, "line"}});
    return text;
}

// With 21 lines to a page, Page Down and Right move by 20, Page Up and Left move back by 20, and
// the arrows move by one. Every move is clamped to 0 and to lines - 21. With only 10 lines, the
// scroll cannot leave 0.
TEST(TextView, ScrollKeysMoveByAPageLessOneLine) {
    struct Step {
        int lines;
        int from;
        SDL_Keycode key;
        int to;
    };
    // An empty font counts 16-pixel lines: 21 to a page.
    const std::vector<Step> steps{
        {10, 0, SDLK_PAGEDOWN, 0},    {100, 0, SDLK_PAGEDOWN, 20}, {100, 20, SDLK_PAGEDOWN, 40},
        {100, 79, SDLK_PAGEDOWN, 79}, {100, 70, SDLK_RIGHT, 79},   {100, 10, SDLK_PAGEUP, 0},
        {100, 30, SDLK_LEFT, 10},     {100, 79, SDLK_DOWN, 79},    {100, 5, SDLK_DOWN, 6},
        {100, 0, SDLK_UP, 0},         {100, 5, SDLK_UP, 4},        {100, 5, SDLK_A, 5},
    };
    for (const Step& s : steps) {
        TextView view(nullptr, nullptr);
        view.lines = plain_lines(s.lines);
        view.scroll = s.from;
        view.key(s.key);
        EXPECT_EQ(view.scroll, s.to) << s.lines << " lines, from " << s.from << " key " << s.key;
        EXPECT_FALSE(view.closed);
    }
    TextView view(nullptr, nullptr);
    view.lines = plain_lines(100);
    // 100 lines less a 21-line page leaves a maximum scroll of 79.
    EXPECT_EQ(view.page(), 21);
    EXPECT_EQ(view.max_scroll(), 79);
    // Each of these keys closes the view, so closed is reset before each one.
    for (SDL_Keycode k : {SDLK_RETURN, SDLK_KP_ENTER, SDLK_ESCAPE}) {
        view.closed = false;
        view.key(k);
        EXPECT_TRUE(view.closed) << k;
    }
}

class TextViewDrawing : public ::testing::Test {
protected:
    testing::PageFixture page;
    SDL_Renderer* renderer() { return page.target.renderer(); }
};

TEST_F(TextViewDrawing, TextIsCutAtTheRightLimit) {
    TextView view(page.store.get(), &page.font);
    const std::string long_text(200, 'W');
    page.target.clear();
    // The last argument selects drawing; the result is the pen position after the run.
    const int end = view.draw_run(renderer(), long_text, 54, 100, true);
    const int w = page.font.text_width("W");
    ASSERT_GT(w, 0);
    EXPECT_LE(end, TextView::kRightLimit);
    EXPECT_GT(end + w, TextView::kRightLimit);
    // Only whole glyphs fit. The end is 54 plus as many glyph widths as fit before kRightLimit.
    EXPECT_EQ(end, 54 + (TextView::kRightLimit - 54) / w * w);

    bool drawn_left = false;
    for (int y = 100; y < 100 + page.font.line_height; ++y) {
        // The alpha byte is masked off because the cleared target is opaque black, so only colour
        // bits show ink.
        for (int x = 54; x < end; ++x) drawn_left |= (page.target.pixel(x, y) & 0xFFFFFF00u) != 0;
        for (int x = TextView::kRightLimit + 1; x < 640; ++x) {
            ASSERT_EQ(page.target.pixel(x, y) & 0xFFFFFF00u, 0u) << x << "," << y;
        }
    }
    EXPECT_TRUE(drawn_left);
    // A hidden run draws nothing but moves the pen just as far, so later runs on the line keep
    // their places.
    EXPECT_EQ(view.draw_run(renderer(), long_text, 54, 100, false), end)
        << "hidden lines advance too";
}

TEST_F(TextViewDrawing, ATallPictureOnTheFirstLineIsCutAtTheBandTop) {
    // Rows coloured by their number, 100 rows high, 20 wide.
    RgbaImage image;
    // Each row's red channel equals its row number, so a sampled pixel tells which image row
    // landed there.
    image.width = 20;
    image.height = 100;
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 20; ++x) {
            image.rgba.insert(image.rgba.end(), {static_cast<std::uint8_t>(y), 200, 100, 255});
        }
    }
    OwnedTexture texture(make_texture(renderer(), image, false, nullptr));
    page.store->inline_pictures["TALL"] = Picture{texture.get(), 20, 100, nullptr};

    // With no font, lines are 16 pixels high. The 100-row picture is centred 42 rows above the
    // line's top, so the band top cuts rows 0 to 41.
    TextView view(nullptr, nullptr);  // 16-pixel lines
    view.assets = page.store.get();
    page.target.clear();
    view.draw_line(
        renderer(),
        {RichTextRun{true, "TALL"}, RichTextRun{true, "NONE"}, RichTextRun{true, "TALL"}},
        TextView::kTop, true);
    // Row 42 lands on the band's top at y 54, and row 99 lands on 54 - 42 + 99 = 111.
    EXPECT_EQ(page.target.pixel(60, 54), 0x2AC864FFu) << "row 42 at the band's top";
    EXPECT_EQ(page.target.pixel(60, 53), 0x000000FFu);
    EXPECT_EQ(page.target.pixel(60, 111), 0x63C864FFu) << "the last row, 99";
    EXPECT_EQ(page.target.pixel(60, 112), 0x000000FFu);
    // The missing "NONE" adds no width, so the second picture runs from x 74 to 93, straight after
    // the first. Its pixel at y 60 is row 48, 0x30.
    EXPECT_EQ(page.target.pixel(74, 60), 0x30C864FFu) << "a missing picture takes no width";
    EXPECT_NE(page.target.pixel(93, 60), 0x000000FFu);
    EXPECT_EQ(page.target.pixel(94, 60), 0x000000FFu);
}

TEST(TextViewLoad, CreditsWithoutAFileStillShowTheBuiltInLines) {
    TempFolder empty;
    // An empty folder has no page files, so every load below fails.
    testing::PageFixture page(empty.path());
    test::LogCapture log;
    TextView view(page.store.get(), &page.font);
    view.load("CREDITS");
    // The failure is logged once, and the credits still get more than ten built-in lines with one
    // author photo.
    EXPECT_EQ(log.count("QF screen 'CREDITS' load failed: "), 1);
    ASSERT_GT(view.lines.lines.size(), 10u);
    int photos = 0;
    for (const auto& line : view.lines.lines) {
        for (const RichTextRun& run : line) photos += run.is_image && run.text == "OPENQF_AUTHOR";
    }
    EXPECT_EQ(photos, 1);

    view.load("INPUT");
    EXPECT_EQ(log.count("QF screen 'INPUT' load failed: "), 1);
    // Any other page is left empty after a failed load.
    EXPECT_TRUE(view.lines.lines.empty()) << "only the credits get the built-in text";
}

TEST(TextPage, LoopAnswersByTheEventThatEndedIt) {
    testing::PageFixture page;
    ASSERT_TRUE(SDL_InitSubSystem(SDL_INIT_EVENTS));
    auto push_key = [](SDL_Keycode key) {
        SDL_Event e{};
        e.type = SDL_EVENT_KEY_DOWN;
        e.key.key = key;
        e.key.down = true;
        SDL_PushEvent(&e);
    };
    // Stale events are flushed first, so each loop ends on the event pushed for it.
    SDL_FlushEvents(SDL_EVENT_FIRST, SDL_EVENT_LAST);
    push_key(SDLK_PAGEDOWN);
    push_key(SDLK_ESCAPE);
    // Page Down only scrolls, and Escape then ends the loop with 1. Return ends it with 0, and a
    // quit event with 12.
    EXPECT_EQ(run_text_page(page.context, "INPUT"), 1);
    push_key(SDLK_RETURN);
    EXPECT_EQ(run_text_page(page.context, "CREDITS"), 0);
    SDL_Event quit{};
    quit.type = SDL_EVENT_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_EQ(run_text_page(page.context, "NETWORK"), 12);
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

// The help pages as the page loop draws them: backdrop, panel, text, inline pictures and the
// footer with its arrow glyphs.
TEST(TextPageGolden, HelpPagesOfTheGeneratedInstallation) {
    testing::PageFixture page;
    struct Shot {
        const char* name;
        int page_downs;
        const char* golden;
    };
    for (const Shot& s : {Shot{"INPUT", 0, "input"}, Shot{"INPUT", 1, "input_scrolled"},
                          Shot{"NETWORK", 0, "network"}, Shot{"CREDITS", 0, "credits"},
                          Shot{"CREDITS", 1, "credits_scrolled"}}) {
        TextView view(page.store.get(), &page.font);
        view.load(s.name);
        for (int i = 0; i < s.page_downs; ++i) view.key(SDLK_PAGEDOWN);
        // A scrolled shot must really have moved, or it would only repeat the unscrolled one.
        if (s.page_downs > 0) {
            ASSERT_GT(view.scroll, 0);
        }
        draw_text_page(page.context, view);
        EXPECT_TRUE(test::matches_golden(
            page.target.renderer(),
            std::string("tests/presentation_pages/golden/") + s.golden + ".png", 2));
    }
}

}  // namespace
}  // namespace zephon::game

namespace zephon::game {
namespace {

// For a person to look at: the credits page in a real 1280 x 960 window (run under Xvfb
// with ZEPHON_WINDOW_SHOT naming the BMP file to write). Skipped otherwise.
TEST(TextPageWindow, CreditsInARealWindow) {
    const char* shot = std::getenv("ZEPHON_WINDOW_SHOT");
    // An unset or empty variable skips the test, so normal runs never open a window.
    if (shot == nullptr || *shot == '\0') GTEST_SKIP() << "set ZEPHON_WINDOW_SHOT to run";
    ASSERT_TRUE(SDL_Init(SDL_INIT_VIDEO)) << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("Tessel Quillfire", 1280, 960, 0);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    SDL_Renderer* renderer = SDL_CreateRenderer(window, nullptr);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    // Pages draw at 640 x 480 and are scaled into the 1280 x 960 window with letterboxing, so the
    // read-back below has the window's size.
    SDL_SetRenderLogicalPresentation(renderer, 640, 480, SDL_LOGICAL_PRESENTATION_LETTERBOX);
    {
        auto store = std::make_unique<AssetStore>();
        BitmapFont font;
        const std::filesystem::path root = test::sample_install(false);
        store->open(renderer, root);
        store->load_font_file(root);
        font.build(renderer, store->font);
        ScreenContext context;
        context.assets = store.get();
        context.font = &font;
        context.renderer = renderer;
        context.window = window;
        TextView view(store.get(), &font);
        view.load("CREDITS");
        draw_text_page(context, view);
        // Pixels are read before presenting, while the drawn frame is still in the render target.
        SDL_Surface* pixels = SDL_RenderReadPixels(renderer, nullptr);
        ASSERT_NE(pixels, nullptr) << SDL_GetError();
        EXPECT_EQ(pixels->w, 1280);
        EXPECT_EQ(pixels->h, 960);
        EXPECT_TRUE(SDL_SaveBMP(pixels, shot)) << SDL_GetError();
        SDL_DestroySurface(pixels);
        SDL_RenderPresent(renderer);
        std::printf("window driver %s, renderer %s -> %s\n", SDL_GetCurrentVideoDriver(),
                    SDL_GetRendererName(renderer), shot);
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
}

}  // namespace
}  // namespace zephon::game
