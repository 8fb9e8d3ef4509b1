// The keys that work everywhere, on a booted application with HD artwork.
#include <gtest/gtest.h>

#include <string>

#include "app/game_app.h"
#include "app/global_hotkeys.h"
#include "tests/app_support/app_fixture.h"
#include "tests/presentation_support/log_capture.h"

namespace zephon::game {
namespace {
using test::key_down;

// Points at the application's own flags, so handle_key changes the fields that flags_of reads
// back.
HotkeyContext context_of(GameApp& app) {
    return HotkeyContext{&app.assets,         &app.sprites,    app.window.get(),
                         app.renderer.get(),  &app.fullscreen, &app.uncapped,
                         &app.native_cadence, &app.show_fps,   &app.net_overlay,
                         &app.settings_dirty};
}

// A snapshot of the six application flags and the artwork mode. The defaulted == compares all
// seven.
struct Flags {
    bool fullscreen, uncapped, native_cadence, show_fps, net_overlay, dirty, hd;
    bool operator==(const Flags&) const = default;
};

Flags flags_of(const GameApp& app) {
    return {app.fullscreen,  app.uncapped,       app.native_cadence, app.show_fps,
            app.net_overlay, app.settings_dirty, app.assets.hd_mode};
}

// The cases run in order on one application, so each "again" case flips back the flag the case
// before it set. kept is handle_key's answer and is true only for events it leaves to the screens.
// Of the flips, only the fullscreen ones mark the settings changed, and only Tab renames the
// window.
TEST(GlobalHotkeys, EachKeyFlipsItsFlagLogsAndIsDropped) {
    auto app = test::make_app(test::pristine_install(true), true);
    ASSERT_TRUE(app->boot());
    const HotkeyContext context = context_of(*app);
    // The release is built from a press of F7 by changing its type and clearing down.
    SDL_Event key_up = key_down(SDLK_F7);
    key_up.type = SDL_EVENT_KEY_UP;
    key_up.key.down = false;
    SDL_Event motion{};
    motion.type = SDL_EVENT_MOUSE_MOTION;

    struct Case {
        const char* name;
        SDL_Event event;
        bool kept;
        bool Flags::*flag;  // the flag that flips, if any
        bool dirty;         // the settings are marked changed
        const char* line;
        const char* title;
    };
    const Case cases[] = {
        {"tab to HD", key_down(SDLK_TAB), false, &Flags::hd, false, "artwork mode: HD",
         "Tessel Quillfire [HD]"},
        {"tab back", key_down(SDLK_TAB), false, &Flags::hd, false, "artwork mode: classic",
         "Tessel Quillfire [Classic]"},
        {"enter", key_down(SDLK_RETURN), true, nullptr, false, nullptr, nullptr},
        {"left alt enter", key_down(SDLK_RETURN, SDL_KMOD_LALT), false, &Flags::fullscreen, true,
         nullptr, nullptr},
        {"right alt enter", key_down(SDLK_RETURN, SDL_KMOD_RALT), false, &Flags::fullscreen, true,
         nullptr, nullptr},
        {"F11", key_down(SDLK_F11), false, &Flags::fullscreen, true, nullptr, nullptr},
        {"F3", key_down(SDLK_F3), false, &Flags::net_overlay, false, "netplay overlay: on",
         nullptr},
        {"F3 again", key_down(SDLK_F3), false, &Flags::net_overlay, false, "netplay overlay: off",
         nullptr},
        {"F7", key_down(SDLK_F7), false, &Flags::show_fps, false, "fps indicator: on", nullptr},
        {"F7 held", key_down(SDLK_F7, SDL_KMOD_NONE, true), true, nullptr, false, nullptr, nullptr},
        {"F7 released", key_up, true, nullptr, false, nullptr, nullptr},
        {"F8", key_down(SDLK_F8), false, &Flags::uncapped, false,
         "framerate: uncapped (~180 fps, native feel)", nullptr},
        {"F8 again", key_down(SDLK_F8), false, &Flags::uncapped, false,
         "framerate: vsync (60 fps, smooth)", nullptr},
        {"F9", key_down(SDLK_F9), false, &Flags::native_cadence, false,
         "cadence: native per-frame wall-clock (non-deterministic)", nullptr},
        {"F9 again", key_down(SDLK_F9), false, &Flags::native_cadence, false,
         "cadence: fixed 20 Hz + interpolation (deterministic)", nullptr},
        {"other key", key_down(SDLK_A), true, nullptr, false, nullptr, nullptr},
        {"F1", key_down(SDLK_F1), true, nullptr, false, nullptr, nullptr},
        {"mouse", motion, true, nullptr, false, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing the flag and the title before each case measures every case against its own
        // event alone.
        app->settings_dirty = false;
        SDL_SetWindowTitle(app->window.get(), "unchanged");
        Flags expected = flags_of(*app);
        // The pointer to member flips the one expected flag, if the case has one.
        if (c.flag) expected.*c.flag = !(expected.*c.flag);
        expected.dirty = c.dirty;
        test::LogCapture log;
        EXPECT_EQ(GlobalHotkeys::handle_key(context, c.event), c.kept);
        EXPECT_TRUE(flags_of(*app) == expected);
        if (c.line) {
            ASSERT_EQ(log.lines().size(), 1u);
            EXPECT_EQ(log.lines()[0], c.line);
        } else {
            EXPECT_TRUE(log.lines().empty());
        }
        EXPECT_EQ(std::string(SDL_GetWindowTitle(app->window.get())),
                  c.title ? c.title : "unchanged");
        // A fullscreen flip must also match the window's own fullscreen state.
        if (c.flag == &Flags::fullscreen) {
            const bool shown = (SDL_GetWindowFlags(app->window.get()) & SDL_WINDOW_FULLSCREEN);
            EXPECT_EQ(shown, app->fullscreen);
        }
    }
}

// The first Tab builds HD copies for a frame of the sprite bank. Later Tabs switch the mode both
// ways but keep the same texture pointer, and enable_hd_colours then answers false.
TEST(GlobalHotkeys, HdColourCopiesAreBuiltOnTheFirstSwitchOnly) {
    auto app = test::make_app(test::pristine_install(true), true);
    ASSERT_TRUE(app->boot());
    const HotkeyContext context = context_of(*app);
    const FrameList& walk = app->sprites.slots[SpriteBank::kBomb + 4];
    ASSERT_FALSE(walk.empty());
    EXPECT_EQ(walk[0].hd_texture, nullptr);
    GlobalHotkeys::handle_key(context, key_down(SDLK_TAB));
    SDL_Texture* const built = walk[0].hd_texture;
    EXPECT_NE(built, nullptr);  // the bank points at the new copies
    EXPECT_TRUE(app->assets.hd_colours_built);
    GlobalHotkeys::handle_key(context, key_down(SDLK_TAB));
    EXPECT_FALSE(app->assets.hd_mode);
    GlobalHotkeys::handle_key(context, key_down(SDLK_TAB));
    EXPECT_TRUE(app->assets.hd_mode);
    EXPECT_EQ(walk[0].hd_texture, built);
    EXPECT_FALSE(app->assets.enable_hd_colours());
}

// Through SDL's queue, as the screens see it.
TEST(GlobalHotkeys, TheFilterRemovesHandledKeysFromTheQueue) {
    auto app = test::make_app(test::pristine_install(false), true);
    ASSERT_TRUE(app->boot());
    SDL_Event drained;
    // Draining the queue first leaves only the pushed events to count.
    while (SDL_PollEvent(&drained)) {}
    const bool fps = app->show_fps;
    for (const SDL_Event& event :
         {key_down(SDLK_F7), key_down(SDLK_RETURN, SDL_KMOD_LALT), key_down(SDLK_RETURN)}) {
        SDL_Event copy = event;
        SDL_PushEvent(&copy);
    }
    // These flags are read before any poll, so the filter acted while each event was pushed. F7
    // and left-Alt+Return are removed, and only the plain Return, without modifiers, stays in the
    // queue.
    EXPECT_EQ(app->show_fps, !fps);
    EXPECT_TRUE(app->fullscreen);
    EXPECT_TRUE(app->settings_dirty);
    int keys = 0;
    while (SDL_PollEvent(&drained)) {
        if (drained.type == SDL_EVENT_KEY_DOWN) {
            ++keys;
            EXPECT_EQ(drained.key.key, SDLK_RETURN);
            EXPECT_EQ(drained.key.mod, SDL_KMOD_NONE);
        }
    }
    EXPECT_EQ(keys, 1);
    app->settings_dirty = false;  // nothing to write into the shared installation
}

}  // namespace
}  // namespace zephon::game
