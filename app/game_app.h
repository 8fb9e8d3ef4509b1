#pragma once
// The one application object. It owns every long-lived part of the program; screens,
// runners and the settings steps receive bundles of pointers into it (bundles.h), never the
// object itself. Its members are declared in the order the shut-down relies on: they are
// released in reverse, so every texture goes before the renderer, the renderer before the
// window, and both before SDL_Quit. Its address must not change while it lives.
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/bundles.h"
#include "app/launch_options.h"
#include "app/menu_cursor.h"
#include "app/netplay_seams.h"
#include "app/round_list.h"
#include "app/sdl_owners.h"
#include "app/settings_in_force.h"
#include "data/game_settings.h"
#include "data/texts/campaign.h"
#include "data/texts/res_table.h"
#include "data/texts/scheme.h"
#include "presentation/asset_store.h"
#include "presentation/audio/audio_engine.h"
#include "presentation/audio/sound_event_mapper.h"
#include "presentation/bitmap_font.h"
#include "presentation/board/board_view.h"
#include "presentation/input/input_devices.h"
#include "presentation/pictures/picture_screen.h"
#include "presentation/sprites/sprite_bank.h"
#include "sim/simulation.h"
#include "sim/tuning.h"

namespace zephon::game {

// The player setup saved before an attract-mode match and restored after it.
struct AttractSaved {
    SeatInts seat_kind{};
    SeatInts seat_device{};
    SeatInts team_of{};
    std::int32_t level = -1;
    bool team_play = false;
};

class GameApp {
public:
    // Touches no file and no SDL function.
    explicit GameApp(LaunchOptions launch);
    // Saves the settings (swallowing every failure), then releases everything in reverse.
    ~GameApp();
    GameApp(const GameApp&) = delete;
    GameApp& operator=(const GameApp&) = delete;

    // Start-up: seeds, installation, settings, window, assets and presentation.
    bool boot();
    bool locate_install(std::filesystem::path& scheme_file);
    bool init_window();
    // The loading steps after the window exists: font, assets, sprite bank, gamepads,
    // rules record, player colours, board view, picture page and audio.
    bool load_presentation();
    // The whole run; its result is the process exit code.
    int run();
    // The scripted runs of the command line (automation.cpp): 0 success, 1 failure.
    int run_automation();

    // --- The state machine (screen_flow.cpp) ----------------------------------------------
    ScreenResult run_screen(ScreenId id);
    // --- A new game (game_start.cpp) ------------------------------------------------------
    // Outcome 5 when a match is set up, 0 when the user backed out; not valid when the
    // window was closed.
    ScreenResult start_game();
    struct PlayersAndLevel {
        bool proceed = false;
        bool valid = false;
    };
    PlayersAndLevel choose_players_and_level();
    ScreenOutcome run_match_screen();
    ScreenOutcome show_help_topic(const std::string& name);
    // --- After a round (after_match.cpp) --------------------------------------------------
    // 3 plays the next round, 12 the window was closed, any other value the main menu.
    ScreenResult after_match();
    ScreenOutcome show_draw();
    ScreenOutcome show_scoreboard();
    ScreenOutcome show_slide(const PicturePage& page);
    void reset_wins();
    ScreenResult advance_round_list(const RoundListStep& step);

    SettingsContext settings_context();
    ScreenContext screen_context();
    MatchRunnerState match_runner_state();
    ScoreboardState scoreboard_state();
    SetupState setup_state();
    CampaignState campaign_state();
    MatchBackdrop match_backdrop();
    MapSelectState map_select_state();
    NetplaySeams netplay_seams();

    LaunchOptions options;
    std::int32_t menu_item = 0;
    std::int32_t menu_ctrl_e_count = 0;
    std::int32_t campaign_key_count = 0;
    SeatInts wins{};
    std::int32_t wins_needed = 2;
    SeatInts kills{};
    std::optional<std::int32_t> wins_needed_option;
    SeatInts seat_kind{2, 1, 0, 0, 0, 0, 0, 0, 0, 0};  // 0 off, 1 computer, 2 keyboard,
                                                       // 3 gamepad, 4 another machine
    SeatInts seat_device{};
    SeatInts team_of{};
    std::int32_t level = -1;  // a random level for each game
    // 0 drives the default node name, 1 the attract-mode setup, 3 counts local round seeds.
    AppSeeds app_seed{0x5E7C0DE5, 0x0A77AC70, 0x60D1BEEF, 0x0B0BB1E5};
    std::uint64_t menu_last_input_ms = 0;
    bool attract_mode = false;
    AttractSaved attract_saved;
    bool round_list_active = false;
    std::vector<CampaignEntry> round_list;
    std::int32_t round_index = 0;
    std::string campaign_name;
    // The seats the round list gave to computer players, bit per seat: the next entry's
    // players replace them instead of adding to them. Cleared with the list.
    std::uint16_t round_list_seats = 0;
    RoundListOutcome round_list_outcome;
    std::int32_t last_winner = -1;
    std::int32_t prize = -1;
    Scheme scheme;
    ValueTable values;
    sim::Tuning tuning;
    GameSettings settings;
    bool settings_dirty = false;
    std::optional<std::int32_t> conveyor_option;
    bool team_play = false;
    std::filesystem::path options_ini_path;
    std::filesystem::path nodename_ini_path;
    std::string saved_node_name;
    bool fullscreen = false;
    bool uncapped = false;
    bool native_cadence = false;
    bool show_fps = true;
    bool soft_scaling = false;
    bool net_overlay = false;
    // The window was closed while the start-up was loading: the program ends once it is done.
    bool closed_while_loading = false;
    std::optional<SdlSession> sdl;
    SdlWindowPtr window;
    SdlRendererPtr renderer;
    AssetStore assets;
    SpriteBank sprites;
    AudioEngine audio;
    SoundEventMapper sound_mapper{&audio};
    std::optional<BoardView> board_view;
    InputDevices input;
    std::optional<PictureScreen> picture_screen;
    MenuCursor menu_cursor;
    BitmapFont font;
    sim::Simulation simulation;
    // The round length "ZEPHON_GAME_SECONDS" asked for, when it was set and not empty; the
    // round configuration reads it here.
    std::optional<std::int32_t> game_seconds;
    NetplayEntries netplay_entries;
};

// One application seed from the steady clock and the system's random source; never 0.
std::uint32_t make_seed();

}  // namespace zephon::game
