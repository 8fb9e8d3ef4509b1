// The options and key definitions screens on installations generated with a file left out:
// without the message texts they show their own texts, without the backdrop picture they
// clear to the backdrop colour.
#include <gtest/gtest.h>

#include "app/screens/key_definitions.h"
#include "app/screens/options_screen.h"
#include "tests/app_support/app_fixture.h"
#include "tests/presentation_assets/installations.h"

namespace zephon::game {
namespace {

// Boots an app on an installation copy made without the file named by omit, and keeps the boot
// result in ok so each test can assert on it. Members are destroyed in reverse order, so the app
// goes before the copy whose folder it reads.
struct Booted {
    explicit Booted(const std::string& omit) : copy(false, omit, "") {
        app = test::make_app(copy.path(), true);
        ok = app->boot();
    }
    test::InstallCopy copy;
    std::unique_ptr<GameApp> app;
    bool ok = false;
};

// Reads one pixel back from the render target. If the read fails, the colour stays all zero, so
// the colour checks fail instead of the test crashing.
SDL_Color pixel_at(SDL_Renderer* renderer, int x, int y) {
    const SDL_Rect one{x, y, 1, 1};
    SDL_Surface* read = SDL_RenderReadPixels(renderer, &one);
    SDL_Color colour{};
    if (read != nullptr) {
        SDL_ReadSurfacePixel(read, 0, 0, &colour.r, &colour.g, &colour.b, &colour.a);
        SDL_DestroySurface(read);
    }
    return colour;
}

TEST(OmittedFiles, NoMessageTextsGiveTheBuiltInTexts) {
    Booted booted("MESSAGES.TXT");
    ASSERT_TRUE(booted.ok);
    GameApp& app = *booted.app;
    OptionsScreen options;
    options.store = &app.assets;
    options.font = &app.font;
    GameSettings settings;
    // 65 seconds should read as 1:05, one minute and five seconds.
    settings.play_time = 65;
    options.init(settings, "GLUE1");
    const auto rows = options.row_texts();
    EXPECT_EQ(rows[0], "Team Play:  No ");
    EXPECT_EQ(rows[3], "Conveyor Speed: Medium");
    EXPECT_EQ(rows[9], "Play Time: 1:05");
    EXPECT_EQ(rows[16], "Set Default Network Protocol");
    KeyDefinitionsScreen keys;
    keys.store = &app.assets;
    keys.font = &app.font;
    EXPECT_EQ(keys.entry_label(1, 2), "Key 1, Move Down");
}

TEST(OmittedFiles, NoBackdropPictureClearsToTheBackdropColour) {
    Booted booted("DATA/RES/GLUE3.PCX");
    ASSERT_TRUE(booted.ok);
    GameApp& app = *booted.app;
    SDL_Renderer* renderer = app.renderer.get();
    OptionsScreen options;
    options.store = &app.assets;
    options.font = &app.font;
    options.init(GameSettings{}, "GLUE3");
    KeyDefinitionsScreen keys;
    keys.store = &app.assets;
    keys.font = &app.font;
    keys.init(KeyBindings{}, "GLUE3");
    // Each pass clears to black first. That way the expected 20, 20, 30 at the top right corner
    // can only come from the screen's own drawing: the options screen on the first pass, the key
    // screen on the second.
    for (const bool key_screen : {false, true}) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        if (key_screen)
            keys.draw(renderer);
        else
            options.draw(renderer);
        const SDL_Color corner = pixel_at(renderer, 630, 5);
        EXPECT_EQ(corner.r, 20) << key_screen;
        EXPECT_EQ(corner.g, 20) << key_screen;
        EXPECT_EQ(corner.b, 30) << key_screen;
    }
}

}  // namespace
}  // namespace zephon::game
