#pragma once
// The main menu (screen 3): the "MAINMENU" picture with an animated bomb as the pointer over
// its seven items, the hotkeys to the pages beside it, the exit question with its farewell,
// and the attract-mode demo after a spell without input. The record is built per visit; the
// selected item, the last input time and the editor count live in the application.
#include <cstdint>
#include <filesystem>
#include <optional>

#include "app/bundles.h"
#include "presentation/screen_context.h"

namespace zephon::game {

struct AttractSaved;

struct MainMenuItem {
    std::uint8_t outcome = 0;
    bool enabled = true;
};

// In screen order: start a game, network game, LAN join, options, credits, help (handled
// before the table), leave (opens the exit question).
inline constexpr MainMenuItem kMainMenuItems[7] = {{5, true},  {9, true},  {10, true}, {6, true},
                                                   {11, true}, {0, false}, {12, true}};

// What the state machine hands the menu: pointers into the application.
struct MainMenuArgs {
    ScreenContext context;
    std::int32_t* selected = nullptr;
    std::uint64_t* last_input_ms = nullptr;
    std::int32_t* editor_count = nullptr;
    bool* attract = nullptr;
    AttractSaved* saved = nullptr;
    std::uint32_t* seed = nullptr;  // the second application seed
    SeatInts* seat_kind = nullptr;
    SeatInts* seat_device = nullptr;
    SeatInts* team_of = nullptr;
    std::int32_t* level = nullptr;
    bool* team_play = nullptr;
    bool* uncapped = nullptr;
    bool* native_cadence = nullptr;
    bool* show_fps = nullptr;
    bool* soft_scaling = nullptr;
    bool* settings_dirty = nullptr;
    AppSeeds* app_seed = nullptr;
    Scheme* scheme = nullptr;
    GameApp* app = nullptr;
    std::filesystem::path* scheme_path = nullptr;
};

// A key handler's answer: valid ends the menu with the outcome.
struct MenuKeyResult {
    ScreenOutcome outcome = 0;
    bool valid = false;
};

struct MainMenu {
    MainMenuArgs args;
    std::int64_t idle_seconds = 30;  // value 92
    bool idle_enabled = true;        // idle seconds above 5
    std::uint64_t period = 0, deadline = 0, start = 0;
    std::uint64_t pointer_frame = 0;
    bool exit_question = false;

    // The record of one visit, with the idle time from the value table.
    static MainMenu make(const MainMenuArgs& args);
    // The idle time in milliseconds, saturating: a huge value means never.
    std::uint64_t idle_ms() const;

    ScreenOutcome run();
    MenuKeyResult key(const SDL_KeyboardEvent& event);
    // None when the key is not a hotkey; then `navigate` takes it.
    std::optional<MenuKeyResult> hotkey(const SDL_KeyboardEvent& event);
    MenuKeyResult navigate(const SDL_KeyboardEvent& event);
    MenuKeyResult open_help();
    void start_attract();

    void draw_backdrop();
    void draw_pointer();
    void draw_exit_confirm();
    void draw_frame();

    void play(int group) const;
    void start_music() const;
    void note_input() const;
    // Opens the question before the program ends.
    void ask_exit();
};

ScreenOutcome run_main_menu(const MainMenuArgs& args);

}  // namespace zephon::game
