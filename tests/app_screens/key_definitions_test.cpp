// The key definitions: capture, reset and hit rules on the screen record, and visits driven
// by pushed mouse and key events.
#include "app/screens/key_definitions.h"

#include <gtest/gtest.h>

#include "app/screens/options_screen.h"
#include "presentation/input/key_bindings.h"
#include "tests/app_screens/screen_fixture.h"
#include "tests/presentation_support/golden_image.h"

namespace zephon::game {
namespace {

using test::key_down;
using testing::RecordingSink;

// Builds a motion event, or a left-button press or release, at (x, y); down is set only for the
// press.
SDL_Event mouse(SDL_EventType type, float x, float y) {
    SDL_Event event{};
    event.type = type;
    if (type == SDL_EVENT_MOUSE_MOTION) {
        event.motion.x = x;
        event.motion.y = y;
    } else {
        event.button.button = SDL_BUTTON_LEFT;
        event.button.down = type == SDL_EVENT_MOUSE_BUTTON_DOWN;
        event.button.x = x;
        event.button.y = y;
    }
    return event;
}

// Without a font every button is 16 x 18 at its place.
KeyDefinitionsScreen bare_screen() {
    KeyDefinitionsScreen screen;
    KeyBindings bindings;
    default_key_bindings(bindings);
    screen.init(bindings, "GLUE0");
    return screen;
}

// An entry is chosen only when both press and release land on it.
void click(KeyDefinitionsScreen& screen, float x, float y, SoundSink& sound) {
    screen.on_mouse_down(x, y);
    screen.on_mouse_up(x, y, sound);
}

TEST(KeyDefinitionsRecord, CaptureTakesAnyKeyAfterHalfASecond) {
    RecordingSink sink;
    KeyDefinitionsScreen screen = bare_screen();
    screen.now_ms = 1000;
    // Entries sit 60 pixels apart from y 60 and layout 1 is at x 420, so y 305 hits action 4.
    click(screen, 420 + 5, 60 + 60 * 4 + 5, sink);  // layout 1, action 1
    ASSERT_TRUE(screen.capturing);
    EXPECT_EQ(screen.capture_layout, 1);
    EXPECT_EQ(screen.capture_action, 4);
    // Keys are refused until 500 ms after the click: 1499 keeps capturing, and 1500 takes the key.
    screen.now_ms = 1499;
    screen.on_key(SDLK_A, SDL_SCANCODE_A, sink);
    EXPECT_TRUE(screen.capturing);
    screen.now_ms = 1500;
    // Esc is a key like any other here, and a key bound elsewhere is not refused.
    screen.on_key(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, sink);
    EXPECT_FALSE(screen.capturing);
    EXPECT_FALSE(screen.done);
    EXPECT_EQ(screen.keys[1][4], SDL_SCANCODE_ESCAPE);
    EXPECT_TRUE(sink.calls.empty());
    // Outside capture, Space ends the screen.
    screen.on_key(SDLK_SPACE, SDL_SCANCODE_SPACE, sink);
    EXPECT_TRUE(screen.done);
}

TEST(KeyDefinitionsRecord, ThePollTakesTheHighestHeldScancodeOnceTheWindowPassed) {
    RecordingSink sink;
    KeyDefinitionsScreen screen = bare_screen();
    bool state[SDL_SCANCODE_COUNT] = {};
    // Both keys are held; RIGHT has the higher scancode, so it is the one taken.
    state[SDL_SCANCODE_Q] = state[SDL_SCANCODE_RIGHT] = true;
    screen.now_ms = 0;
    // (105, 65) lies inside layout 0, action 0.
    click(screen, 105, 65, sink);
    screen.now_ms = 499;
    screen.poll_capture(state, SDL_SCANCODE_COUNT);
    EXPECT_TRUE(screen.capturing);
    screen.now_ms = 500;
    screen.poll_capture(state, 0);  // no keyboard state: nothing
    EXPECT_TRUE(screen.capturing);
    screen.poll_capture(state, SDL_SCANCODE_COUNT);
    EXPECT_FALSE(screen.capturing);
    EXPECT_EQ(screen.keys[0][0], SDL_SCANCODE_RIGHT);
}

TEST(KeyDefinitionsRecord, PressAndReleaseMustMeetOnOneItem) {
    RecordingSink sink;
    KeyDefinitionsScreen screen = bare_screen();
    screen.on_mouse_down(105, 65);
    screen.on_mouse_up(105, 125, sink);  // another entry
    EXPECT_FALSE(screen.capturing);
    screen.on_mouse_down(105, 65);
    screen.on_mouse_up(300, 300, sink);  // nothing there
    EXPECT_FALSE(screen.capturing);
    EXPECT_EQ(screen.pressed, kHitNone);
    // A point just short of (116, 78) still hits entry (0, 0), whose id is 1000; x 116 does not.
    EXPECT_EQ(screen.hit_test(115.9f, 77.9f), 1000);
    EXPECT_EQ(screen.hit_test(116, 65), kHitNone);
    EXPECT_EQ(screen.hit_test(45, 435), kHitResetButton);
}

TEST(KeyDefinitionsRecord, ResetReplacesBothLayoutsBeforeTheNoticeIsConfirmed) {
    RecordingSink sink;
    KeyDefinitionsScreen screen = bare_screen();
    screen.keys[0].fill(SDL_SCANCODE_Z);
    screen.keys[1].fill(SDL_SCANCODE_Z);
    // Reset writes the defaults at once, before the notice is answered; other keys leave the
    // notice up, and keypad Enter closes it without ending the screen.
    click(screen, 45, 435, sink);
    EXPECT_TRUE(screen.notice);
    EXPECT_EQ(screen.keys[0], default_player_keys(0));
    EXPECT_EQ(screen.keys[1], default_player_keys(1));
    screen.on_key(SDLK_X, SDL_SCANCODE_X, sink);
    EXPECT_TRUE(screen.notice);
    screen.on_key(SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, sink);
    EXPECT_FALSE(screen.notice);
    EXPECT_FALSE(screen.done);
    EXPECT_EQ(sink.calls, (std::vector<std::string>{"play 20", "play 20"}));
}

TEST(KeyDefinitionsRecord, NamesAndLabels) {
    struct Case {
        SDL_Scancode scancode;
        const char* name;
    };
    // Arrow names carry their keypad digit, and a scancode with no table name gives an empty
    // string.
    for (const Case c : {Case{SDL_SCANCODE_UP, "(8)Up"}, Case{SDL_SCANCODE_DOWN, "(2)Down"},
                         Case{SDL_SCANCODE_LEFT, "(4)Left"}, Case{SDL_SCANCODE_RIGHT, "(6)Right"},
                         Case{SDL_SCANCODE_APOSTROPHE, "'"}, Case{SDL_SCANCODE_BACKSLASH, "\\|"},
                         Case{SDL_SCANCODE_F12, "F12"}, Case{SDL_SCANCODE_F13, ""}}) {
        EXPECT_EQ(key_name(c.scancode), c.name) << c.scancode;
    }
    const KeyDefinitionsScreen screen = bare_screen();
    // Action 5 is labelled Action 2, and entry (1, 2) lies at x 420, y 60 + 60 * 2 = 180.
    EXPECT_EQ(screen.entry_label(0, 0), "Key 0, Move Up");
    EXPECT_EQ(screen.entry_label(1, 5), "Key 1, Action 2");
    const SDL_FRect r = screen.entry_rect(1, 2);
    EXPECT_EQ(r.x, 420);
    EXPECT_EQ(r.y, 180);
    EXPECT_EQ(r.w, 16);
    EXPECT_EQ(r.h, 18);
}

class KeyDefinitions : public testing::ScreenTest {
protected:
    // Each test starts from default bindings with settings clean; probe shares the app's assets
    // and font, so its rectangles match what the running screen lays out.
    void SetUp() override {
        ScreenTest::SetUp();
        default_key_bindings(*app->screen_context().key_bindings);
        app->settings_dirty = false;
        options = {context(), &app->settings, &app->settings_dirty};
        probe.store = &app->assets;
        probe.font = &app->font;
        probe.init(KeyBindings{}, "GLUE0");
    }
    void run_screen(const testing::FrameEvents& events) {
        // The result is not checked; the screen's effects are read from the bindings and
        // settings_dirty.
        run(events, [this] {
            run_key_definitions(options, "GLUE0");
            return 0;
        });
    }
    // The middle of an entry as the screen lays it out with the installation's font.
    SDL_FPoint entry(int layout, int action) const {
        const SDL_FRect r = probe.entry_rect(layout, action);
        return {r.x + r.w / 2, r.y + r.h / 2};
    }
    KeyBindings& bindings() { return *app->screen_context().key_bindings; }

    OptionsContext options;
    KeyDefinitionsScreen probe;
};

TEST_F(KeyDefinitions, AKeyAfterTheWindowIsCommittedOnANormalEnd) {
    const SDL_FPoint p = entry(1, 3);
    // Two milliseconds a frame: the window closes 250 frames after the click.
    run_screen({{2, mouse(SDL_EVENT_MOUSE_MOTION, p.x, p.y)},
                {3, mouse(SDL_EVENT_MOUSE_BUTTON_DOWN, p.x, p.y)},
                {4, mouse(SDL_EVENT_MOUSE_BUTTON_UP, p.x, p.y)},
                {100, key_down(SDLK_A)},
                {260, key_down(SDLK_F1)},  // taken as the key, not as help
                {262, key_down(SDLK_RETURN)}});
    // A at frame 100 falls inside the window and is dropped, and F1 at frame 260 is the captured
    // key. Return then ends normally, so only layout 1 action 3 changes, settings are marked dirty
    // and the cursor is shown again.
    PlayerKeys expected = default_player_keys(1);
    expected[3] = SDL_SCANCODE_F1;
    EXPECT_EQ(bindings().keys[1], expected);
    EXPECT_EQ(bindings().keys[0], default_player_keys(0));
    EXPECT_TRUE(app->settings_dirty);
    EXPECT_TRUE(SDL_CursorVisible());
}

TEST_F(KeyDefinitions, ACloseKeepsTheOldBindings) {
    const SDL_FPoint p = entry(0, 0);
    run_screen({{2, mouse(SDL_EVENT_MOUSE_BUTTON_DOWN, p.x, p.y)},
                {3, mouse(SDL_EVENT_MOUSE_BUTTON_UP, p.x, p.y)},
                {260, key_down(SDLK_B)},
                {262, test::quit_event()}});
    // A quit mid-capture drops the captured B, leaves settings clean and is consumed, so no quit
    // event remains queued.
    EXPECT_EQ(bindings().keys[0], default_player_keys(0));
    EXPECT_FALSE(app->settings_dirty);
    EXPECT_TRUE(SDL_CursorVisible());
    SDL_Event leftover;
    EXPECT_FALSE(SDL_PeepEvents(&leftover, 1, SDL_PEEKEVENT, SDL_EVENT_QUIT, SDL_EVENT_QUIT));
    // A close reported by the help browser drops the changes too.
    run_screen({{2, mouse(SDL_EVENT_MOUSE_BUTTON_DOWN, 45, 435)},
                {3, mouse(SDL_EVENT_MOUSE_BUTTON_UP, 45, 435)},
                {4, key_down(SDLK_RETURN)},  // closes the notice
                {5, key_down(SDLK_F1)},
                {8, test::quit_event()}});
    // The reset was applied on screen, yet the quit reported from help leaves settings clean.
    EXPECT_FALSE(app->settings_dirty);
}

TEST_F(KeyDefinitions, TheNoticeButtonClosesTheNotice) {
    // The rectangles come from the probe, so the clicks hit the buttons as laid out with the real
    // font.
    const SDL_FRect reset = probe.reset_button_rect();
    const SDL_FRect ok = probe.notice_ok_rect();
    ASSERT_GT(ok.w, 0);
    bindings().keys[0].fill(SDL_SCANCODE_Z);
    run_screen({{2, mouse(SDL_EVENT_MOUSE_BUTTON_DOWN, reset.x + 2, reset.y + 2)},
                {3, mouse(SDL_EVENT_MOUSE_BUTTON_UP, reset.x + 2, reset.y + 2)},
                {4, mouse(SDL_EVENT_MOUSE_BUTTON_DOWN, ok.x + 2, ok.y + 2)},
                {5, mouse(SDL_EVENT_MOUSE_BUTTON_UP, ok.x + 2, ok.y + 2)},
                {6, key_down(SDLK_ESCAPE)}});
    // Clicking OK closes the notice and Esc then ends the screen with the reset kept; only one
    // sound 20 is recorded.
    EXPECT_EQ(bindings().keys[0], default_player_keys(0));
    EXPECT_EQ(count("play 20"), 1);
}

TEST_F(KeyDefinitions, GoldenWhileCapturing) {
    // A copy of the probe keeps the real font; layout 1 action 5 gets a scancode with no name
    // before capture starts on layout 0 action 2.
    KeyDefinitionsScreen screen = probe;
    KeyBindings keys;
    default_key_bindings(keys);
    keys.keys[1][5] = SDL_SCANCODE_F13;  // no 1997 name: empty quotes
    screen.init(keys, "GLUE2");
    const SDL_FPoint p = entry(0, 2);
    screen.on_mouse_down(p.x, p.y);
    screen.on_mouse_up(p.x, p.y, sink);
    ASSERT_TRUE(screen.capturing);
    SDL_SetRenderDrawColor(app->renderer.get(), 0, 0, 0, 255);
    SDL_RenderClear(app->renderer.get());
    screen.draw(app->renderer.get());
    EXPECT_TRUE(test::matches_golden(app->renderer.get(),
                                     "tests/app_screens/golden/key_definitions_capturing.png", 2));
}

}  // namespace
}  // namespace zephon::game
