// The main menu's key rules, in their precedence, over the menu record alone: callable
// without a window (the pages they open are the only calls that draw).
#include <algorithm>

#include "app/app_clock.h"
#include "app/game_app.h"
#include "app/screens/debug_info.h"
#include "app/screens/help_browser.h"
#include "app/screens/main_menu.h"
#include "app/screens/scheme_editor.h"
#include "app/screens/video_settings.h"
#include "presentation/audio/audio_engine.h"

namespace zephon::game {
namespace {

// kClick is played for a handled key, and kAccept is added when an item or page is taken.
constexpr int kClick = 20;
constexpr int kAccept = 10;
// The item indices follow the order of kMainMenuItems.
constexpr int kItems = 7;
constexpr int kHelpItem = 5;
constexpr int kLeaveItem = 6;
constexpr int kOptionsItem = 3;

bool ctrl_held(SDL_Keymod mod) { return (mod & SDL_KMOD_CTRL) != 0; }  // 0x00C0
bool alt_held(SDL_Keymod mod) { return (mod & SDL_KMOD_ALT) != 0; }    // 0x0300

bool is_confirm(SDL_Keycode key) {
    return key == SDLK_RETURN || key == SDLK_SPACE || key == SDLK_KP_ENTER;
}

}  // namespace

void MainMenu::play(int group) const {
    if (args.context.sound != nullptr) args.context.sound->play(group);
}

void MainMenu::start_music() const {
    if (auto* audio = dynamic_cast<AudioEngine*>(args.context.sound)) audio->play_music(1010);
}

void MainMenu::note_input() const { *args.last_input_ms = app_ticks_ms(); }

void MainMenu::ask_exit() {
    exit_question = true;
    app_report("exit question");
}

MenuKeyResult MainMenu::key(const SDL_KeyboardEvent& event) {
    const SDL_Keycode k = event.key;
    // While the exit question is open, every key clicks and only the answers below act; hotkeys
    // and navigation are skipped.
    if (exit_question) {
        play(kClick);
        if (is_confirm(k) || k == SDLK_Y) {
            // The farewell: the voice plays out before the program ends.
            if (auto* audio = dynamic_cast<AudioEngine*>(args.context.sound)) {
                audio->stop_music();
                audio->play_voice(2600, -1);
            }
            // The wait blocks event handling and drawing for four seconds.
            app_delay_ms(4000);
            return {12, true};
        }
        // Cancelling resets the selection to the first item and restarts the menu music; any other
        // key leaves the question open.
        if (k == SDLK_ESCAPE || k == SDLK_N || k == SDLK_Q) {
            exit_question = false;
            *args.selected = 0;
            start_music();
        }
        return {};
    }
    if (k == SDLK_F10) {
        play(kClick);
        VideoSettingsPanel video{args.context,
                                 args.uncapped,
                                 args.native_cadence,
                                 args.show_fps,
                                 args.soft_scaling,
                                 args.settings_dirty,
                                 0};
        // A false return from the settings panel ends the program with outcome 12.
        if (!run_video_settings(video)) return MenuKeyResult{12, true};
        return {};
    }
    if (k == SDLK_E && ctrl_held(event.mod)) {
        play(kClick);
        // editor_count, held by the application, counts consecutive Ctrl+E presses. The sixth
        // press (count 6 > 5) opens the scheme editor and resets the count, and any key that
        // reaches the hotkeys below also resets it.
        if (++*args.editor_count > 5) {
            *args.editor_count = 0;
            play(kAccept);
            // The editor is given the first of the application seeds.
            SchemeEditorArgs editor{args.context, &(*args.app_seed)[0], args.scheme, args.app,
                                    args.scheme_path};
            if (!run_scheme_editor(editor)) return MenuKeyResult{12, true};
            // Restarting the music and stamping input keeps the idle timeout from firing as soon
            // as the editor returns.
            start_music();
            note_input();
        }
        return {};
    }
    *args.editor_count = 0;
    // Hotkeys come before navigation, so Ctrl+Q asks to leave even though Q alone does nothing
    // here.
    if (const std::optional<MenuKeyResult> hot = hotkey(event)) return *hot;
    return navigate(event);
}

std::optional<MenuKeyResult> MainMenu::hotkey(const SDL_KeyboardEvent& event) {
    const SDL_Keycode k = event.key;
    // Ctrl+Q moves the selection onto the leave item and opens the question without leaving the
    // menu.
    if (k == SDLK_Q && ctrl_held(event.mod)) {
        play(kClick);
        play(kAccept);
        *args.selected = kLeaveItem;
        ask_exit();
        return MenuKeyResult{};
    }
    if (k == SDLK_O && alt_held(event.mod)) {
        play(kClick);
        play(kAccept);
        *args.selected = 0;
        // Alt+O leaves with the options outcome 6 and the selection reset to 0.
        return MenuKeyResult{6, true};
    }
    if (k == SDLK_F1) {
        play(kClick);
        play(kAccept);
        *args.selected = kHelpItem;
        return open_help();
    }
    if (k == SDLK_A && alt_held(event.mod)) {
        play(kClick);
        *args.selected = 0;
        // Alt+A starts the attract demo at once, the same way the idle timeout does.
        start_attract();
        return MenuKeyResult{5, true};
    }
    if (k == SDLK_D && alt_held(event.mod)) {
        play(kClick);
        // Only outcome 12 from the debug page ends the program; otherwise the idle timer restarts.
        if (run_debug_info(args.context) == 12) return MenuKeyResult{12, true};
        note_input();
        return MenuKeyResult{};
    }
    return std::nullopt;
}

MenuKeyResult MainMenu::navigate(const SDL_KeyboardEvent& event) {
    const SDL_Keycode k = event.key;
    std::int32_t& selected = *args.selected;
    if (is_confirm(k)) {
        play(kClick);
        play(kAccept);
        // This normalizes a possibly negative selection: -1 gives ((-1 % 7) + 7) % 7 = 6.
        const int item = ((selected % kItems) + kItems) % kItems;
        // Help is checked before the table, because the table's entry for it is disabled.
        if (item == kHelpItem) return open_help();
        const MainMenuItem entry = kMainMenuItems[item];
        if (!entry.enabled) return {};
        // Taking the options item resets the selection so the menu reopens on item 0.
        if (item == kOptionsItem) selected = 0;
        // The leave item carries outcome 12 but opens the question instead of ending the menu.
        if (entry.outcome == 12) {
            ask_exit();
            return {};
        }
        return {entry.outcome, true};
    }
    if (k == SDLK_ESCAPE) {
        play(kClick);
        play(kAccept);
        selected = kLeaveItem;
        ask_exit();
        return {};
    }
    if (k == SDLK_S || k == SDLK_DOWN) {
        // Down wraps from 6 to 0.
        selected = (((selected % kItems) + kItems) % kItems + 1) % kItems;
        play(kClick);
        return {};
    }
    if (k == SDLK_W || k == SDLK_UP) {
        // Adding kItems - 1 instead of subtracting 1 keeps the value non-negative: 0 goes to 6.
        selected = (((selected % kItems) + kItems) % kItems + kItems - 1) % kItems;
        play(kClick);
        return {};
    }
    // Other keys click only on their first press, not on key repeat, while Up and Down click on
    // every repeat.
    if (!event.repeat) play(kClick);
    return {};
}

MenuKeyResult MainMenu::open_help() {
    // Outcome 12 from the browser ends the program; otherwise the music and the idle timer
    // restart.
    if (run_help_browser(args.context) == 12) return {12, true};
    start_music();
    note_input();
    return {};
}

void MainMenu::start_attract() {
    // The seats, level and team play are copied into saved before the demo overwrites them.
    AttractSaved& saved = *args.saved;
    saved.seat_kind = *args.seat_kind;
    saved.seat_device = *args.seat_device;
    saved.team_of = *args.team_of;
    saved.level = *args.level;
    saved.team_play = *args.team_play;
    *args.attract = true;
    *args.team_play = false;

    std::uint32_t& x = *args.seed;
    // A linear congruential step of the second seed; bits 16 and above of the result are used.
    x = x * 1664525u + 1013904223u;
    // The player count runs from 3 to 10: a remainder of 0 or 1 gives 3, and 7 gives 8.
    const int players = std::max(3, static_cast<int>((x >> 16) % 10) + 1);
    // Seats below the count get kind 1 and the rest 0; every device and team is cleared.
    for (int seat = 0; seat < 10; ++seat) {
        const auto s = static_cast<std::size_t>(seat);
        (*args.seat_kind)[s] = seat < players ? 1 : 0;
        (*args.seat_device)[s] = 0;
        (*args.team_of)[s] = 0;
    }
    // A second step picks the level.
    x = x * 1664525u + 1013904223u;
    std::int64_t levels = 11;
    // The level count comes from entry 0 of list 35, default 11; the max below keeps a zero or
    // negative count from dividing by zero and gives level 0.
    if (args.context.values != nullptr) levels = args.context.values->list_value(35, 0, 11);
    *args.level = static_cast<std::int32_t>((x >> 16) % std::max<std::int64_t>(1, levels));
}

}  // namespace zephon::game
