// The main menu's key rules over the menu record alone, with a recording sound sink.
#include <gtest/gtest.h>

#include "app/app_clock.h"
#include "app/game_app.h"
#include "app/screens/main_menu.h"
#include "data/texts/res_table.h"
#include "tests/app_support/app_fixture.h"
#include "tests/presentation_audio/recording_sink.h"

namespace zephon::game {
namespace {

using Sounds = std::vector<std::string>;

struct MenuFixture {
    // Every pointer of the menu's arguments points at a member here, so a test reads the menu's
    // effects straight from the fixture; the four display options and the dirty flag share one
    // bool. The arguments are copied into the menu only after all are set.
    MenuFixture() {
        args.context.sound = &sink;
        args.context.values = &values;
        args.selected = &selected;
        args.last_input_ms = &last_input;
        args.editor_count = &editor_count;
        args.attract = &attract;
        args.saved = &saved;
        args.seed = &seed;
        args.seat_kind = &kinds;
        args.seat_device = &devices;
        args.team_of = &teams;
        args.level = &level;
        args.team_play = &team_play;
        args.uncapped = args.native_cadence = args.show_fps = args.soft_scaling = &flag;
        args.settings_dirty = &flag;
        args.app_seed = &app_seed;
        menu.args = args;
    }

    // Builds a key-down event with the given modifiers and repeat flag and hands it to the menu as
    // it stands.
    MenuKeyResult press(SDL_Keycode key, SDL_Keymod mod = SDL_KMOD_NONE, bool repeat = false) {
        SDL_KeyboardEvent event{};
        event.type = SDL_EVENT_KEY_DOWN;
        event.key = key;
        event.mod = mod;
        event.repeat = repeat;
        event.down = true;
        return menu.key(event);
    }

    testing::RecordingSink sink;
    ValueTable values;
    std::int32_t selected = 0;
    std::uint64_t last_input = 0;
    std::int32_t editor_count = 0;
    bool attract = false;
    AttractSaved saved;
    std::uint32_t seed = 0;
    // Seat arrays that differ from what start_attract writes, so StartAttract can tell that they
    // were saved and then replaced.
    SeatInts kinds{2, 1};
    SeatInts devices{1, 0};
    SeatInts teams{0, 1};
    std::int32_t level = 4;
    bool team_play = true;
    bool flag = false;
    AppSeeds app_seed{};
    MainMenuArgs args;
    MainMenu menu;
};

TEST(MainMenuKeys, EditorCount) {
    MenuFixture f;
    // Five Ctrl+E presses count to 5; a plain X resets the count, so the next Ctrl+E, with either
    // Ctrl, counts 1 and only clicks.
    for (int i = 0; i < 5; ++i) f.press(SDLK_E, SDL_KMOD_LCTRL);
    EXPECT_EQ(f.editor_count, 5);
    f.press(SDLK_X);
    f.sink.take();
    f.press(SDLK_E, SDL_KMOD_RCTRL);
    EXPECT_EQ(f.editor_count, 1);
    EXPECT_EQ(f.sink.take(), (Sounds{"play 20"}));  // no editor

    f.editor_count = 0;
    for (int i = 0; i < 3; ++i) f.press(SDLK_E, SDL_KMOD_LCTRL);
    // The video panel ends silently on a close, which it does not pass on.
    SDL_Event close{};
    close.type = SDL_EVENT_QUIT;
    // The events subsystem must be running before SDL_PushEvent can queue the close for the video
    // panel.
    SDL_InitSubSystem(SDL_INIT_EVENTS);
    SDL_PushEvent(&close);
    f.press(SDLK_F10);  // the video panel does not reset the count
    // Three presses before F10 and two after make five, so the sixth press opens the editor and
    // the count goes back to 0.
    for (int i = 0; i < 2; ++i) f.press(SDLK_E, SDL_KMOD_LCTRL);
    f.sink.take();
    SDL_PushEvent(&close);  // closes the editor the sixth press opens
    f.press(SDLK_E, SDL_KMOD_LCTRL);
    EXPECT_EQ(f.editor_count, 0);
    EXPECT_EQ(f.sink.take(), (Sounds{"play 20", "play 10"}));  // the editor ran
}

TEST(MainMenuKeys, NavigationAndHotkeys) {
    struct Step {
        SDL_Keycode key;
        SDL_Keymod mod;
        bool repeat;
        int selected_before;
        MenuKeyResult result;
        int selected_after;
        bool question_after;
        Sounds sounds;
    };
    // Each step: the key, its modifiers and repeat flag, the item before, the result, the item
    // after, whether the exit question is up, and the sounds. Down from 6 wraps to 0 and a
    // repeated Up from 0 wraps to 6; W and S move as Up and Down; a repeated X is silent. Return
    // picks outcome 6 on item 3, 9 on 1, and Keypad Enter 5 on 0; Space gives 11 on 4. Return on
    // 6, Escape and Ctrl+Q raise the exit question on item 6, while a plain Q only clicks.
    const Step steps[] = {
        {SDLK_DOWN, SDL_KMOD_NONE, false, 6, {}, 0, false, {"play 20"}},
        {SDLK_UP, SDL_KMOD_NONE, true, 0, {}, 6, false, {"play 20"}},
        {SDLK_W, SDL_KMOD_NONE, false, 2, {}, 1, false, {"play 20"}},
        {SDLK_S, SDL_KMOD_NONE, false, 2, {}, 3, false, {"play 20"}},
        {SDLK_X, SDL_KMOD_NONE, true, 2, {}, 2, false, {}},
        {SDLK_X, SDL_KMOD_NONE, false, 2, {}, 2, false, {"play 20"}},
        {SDLK_RETURN, SDL_KMOD_NONE, false, 3, {6, true}, 0, false, {"play 20", "play 10"}},
        {SDLK_RETURN, SDL_KMOD_NONE, false, 1, {9, true}, 1, false, {"play 20", "play 10"}},
        {SDLK_KP_ENTER, SDL_KMOD_NONE, false, 0, {5, true}, 0, false, {"play 20", "play 10"}},
        {SDLK_SPACE, SDL_KMOD_NONE, false, 4, {11, true}, 4, false, {"play 20", "play 10"}},
        {SDLK_RETURN, SDL_KMOD_NONE, false, 5, {}, 5, false, {"play 20", "play 10", "play 20"}},
        {SDLK_RETURN, SDL_KMOD_NONE, false, 6, {}, 6, true, {"play 20", "play 10"}},
        {SDLK_ESCAPE, SDL_KMOD_NONE, false, 2, {}, 6, true, {"play 20", "play 10"}},
        {SDLK_Q, SDL_KMOD_LCTRL, false, 2, {}, 6, true, {"play 20", "play 10"}},
        {SDLK_Q, SDL_KMOD_NONE, false, 2, {}, 2, false, {"play 20"}},
        {SDLK_O, SDL_KMOD_LALT, false, 2, {6, true}, 0, false, {"play 20", "play 10"}},
        {SDLK_F1, SDL_KMOD_NONE, false, 2, {}, 5, false, {"play 20", "play 10", "play 20"}},
        {SDLK_D, SDL_KMOD_RALT, false, 2, {}, 2, false, {"play 20"}},
        {SDLK_A, SDL_KMOD_LALT, false, 2, {5, true}, 0, false, {"play 20"}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(SDL_GetKeyName(s.key)) + " mod " + std::to_string(s.mod) + " on " +
                     std::to_string(s.selected_before));
        // A fresh fixture for each step keeps state from passing between steps.
        MenuFixture f;
        f.selected = s.selected_before;
        if (s.key == SDLK_D) {
            // A held Enter leaves the debug page at once without a click.
            SDL_Event held{};
            held.type = SDL_EVENT_KEY_DOWN;
            held.key.key = SDLK_RETURN;
            held.key.repeat = true;
            held.key.down = true;
            SDL_InitSubSystem(SDL_INIT_EVENTS);
            SDL_PushEvent(&held);
        }
        // The help (item 5) has no pages here: it refuses the Esc that closes it.
        if (s.key == SDLK_F1 || (s.key == SDLK_RETURN && s.selected_before == 5)) {
            SDL_Event escape = test::key_down(SDLK_ESCAPE);
            SDL_InitSubSystem(SDL_INIT_EVENTS);
            SDL_PushEvent(&escape);
        }
        const MenuKeyResult r = f.press(s.key, s.mod, s.repeat);
        EXPECT_EQ(r.valid, s.result.valid);
        EXPECT_EQ(r.outcome, s.result.outcome);
        EXPECT_EQ(f.selected, s.selected_after);
        EXPECT_EQ(f.menu.exit_question, s.question_after);
        EXPECT_EQ(f.sink.take(), s.sounds);
    }
}

TEST(MainMenuKeys, ExitQuestion) {
    test::VirtualClock clock;
    MenuFixture f;
    f.press(SDLK_ESCAPE);
    EXPECT_TRUE(f.menu.exit_question);
    EXPECT_EQ(f.selected, 6);
    f.sink.take();
    // Any key clicks; Esc, N or Q close the question and move the pointer to item 0.
    for (const SDL_Keycode key : {SDLK_X, SDLK_DOWN, SDLK_F1}) {
        EXPECT_FALSE(f.press(key).valid);
        EXPECT_TRUE(f.menu.exit_question);
        EXPECT_EQ(f.selected, 6);
    }
    EXPECT_EQ(f.sink.take(), (Sounds{"play 20", "play 20", "play 20"}));
    for (const SDL_Keycode key : {SDLK_ESCAPE, SDLK_N, SDLK_Q}) {
        f.menu.exit_question = true;
        f.selected = 6;
        EXPECT_FALSE(f.press(key).valid);
        EXPECT_FALSE(f.menu.exit_question);
        EXPECT_EQ(f.selected, 0);
    }
    // Each confirming key returns outcome 12 after 4000 ms on the virtual clock, so the test does
    // not wait.
    for (const SDL_Keycode key : {SDLK_Y, SDLK_RETURN, SDLK_SPACE, SDLK_KP_ENTER}) {
        f.menu.exit_question = true;
        const std::uint64_t before = app_ticks_ms();
        const MenuKeyResult r = f.press(key);
        EXPECT_TRUE(r.valid);
        EXPECT_EQ(r.outcome, 12);
        EXPECT_EQ(app_ticks_ms() - before, 4000u);  // the farewell wait
    }
}

TEST(MainMenuKeys, StartAttract) {
    // Seeds whose first step gives (x >> 16) mod 10 = 0, 1, 2 and 9.
    for (const std::uint32_t want : {0u, 1u, 2u, 9u}) {
        SCOPED_TRACE(want);
        std::uint32_t seed = 0;
        while (((seed * 1664525u + 1013904223u) >> 16) % 10 != want) ++seed;
        MenuFixture f;
        // List 35 holds one value, 5; the level is the second draw modulo 5.
        f.values.lists[35] = {5};
        f.seed = seed;
        f.menu.start_attract();
        // Draws of 0 and 1 give three players and any other draw gives one more than the draw, so
        // 9 fills all ten seats with computers.
        const int players = want < 2 ? 3 : static_cast<int>(want) + 1;
        for (int s = 0; s < 10; ++s) {
            EXPECT_EQ(f.kinds[static_cast<std::size_t>(s)], s < std::max(3, players) ? 1 : 0);
            EXPECT_EQ(f.devices[static_cast<std::size_t>(s)], 0);
            EXPECT_EQ(f.teams[static_cast<std::size_t>(s)], 0);
        }
        // The seed is left two steps on, one for the player count and one for the level.
        std::uint32_t x = seed * 1664525u + 1013904223u;
        x = x * 1664525u + 1013904223u;
        EXPECT_EQ(f.seed, x);
        EXPECT_EQ(f.level, static_cast<int>((x >> 16) % 5));
        EXPECT_TRUE(f.attract);
        EXPECT_FALSE(f.team_play);
        // The saved copy holds the seats, level 4 and team play from before the attract game.
        EXPECT_EQ(f.saved.seat_kind, (SeatInts{2, 1}));
        EXPECT_EQ(f.saved.seat_device, (SeatInts{1, 0}));
        EXPECT_EQ(f.saved.team_of, (SeatInts{0, 1}));
        EXPECT_EQ(f.saved.level, 4);
        EXPECT_TRUE(f.saved.team_play);
    }
}

TEST(MainMenuKeys, IdleTime) {
    MenuFixture f;
    // Key 92 is the idle time in seconds: 5 gives 5000 ms but leaves idling off, 6 turns it on at
    // 6000 ms, and 2 to the 62nd, which times 1000 would not fit in 64 bits, gives the largest
    // value.
    for (const auto& [value, enabled, ms] :
         {std::tuple{std::int64_t{5}, false, std::uint64_t{5000}},
          std::tuple{std::int64_t{6}, true, std::uint64_t{6000}},
          std::tuple{std::int64_t{1} << 62, true, ~std::uint64_t{0}}}) {
        f.values.values[92] = value;
        const MainMenu menu = MainMenu::make(f.args);
        EXPECT_EQ(menu.idle_enabled, enabled) << value;
        EXPECT_EQ(menu.idle_ms(), ms) << value;
    }
    f.values.values.erase(92);
    // Without key 92 the idle time is 30000 ms.
    EXPECT_EQ(MainMenu::make(f.args).idle_ms(), 30000u);
}

}  // namespace
}  // namespace zephon::game
