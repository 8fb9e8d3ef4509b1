#pragma once
// The player setup screen before a match: who sits at each of the ten seats (off, computer,
// a keyboard layout, a gamepad or, in network play, another machine) and, with team play,
// in which team. The seat tables belong to the application; the screen keeps no copy.
// Locally it runs before the level selection; a network host publishes its table through the
// link and a guest follows the host's table live.
#include <SDL3/SDL.h>

#include <cstdint>
#include <string>

#include "app/bundles.h"
#include "app/screens/net_setup_link.h"
#include "presentation/screen_context.h"

namespace zephon::game {

struct PlayerSetupArgs {
    ScreenContext context;
    SetupState setup;
    CampaignState campaign;
    MatchBackdrop backdrop;
    NetSetupLink link;            // all zero in local play
    ChatOverlay* chat = nullptr;  // null in local play
};

struct PlayerSetupLayout {
    float players_label_x = 40, players_label_y = 140, players_label_width = 200;
    float rows_x = 70, rows_y = 170, row_step = 24, row_width = 150;
    float joysticks_label_x = 300, joysticks_label_y = 140, joysticks_label_width = 170;
    float joystick_rows_x = 320, joystick_rows_y = 170, joystick_row_step = 24;
    float joystick_row_width = 320;
    float help_x = 320, help_y = 440, help_width = 300;
    std::int64_t pointer_hold_s = 2, pointer_random_s = 2;
};

PlayerSetupLayout read_player_setup_layout(const ValueTable& values);

// When `done` is set the screen returns `outcome` at once.
struct SetupStep {
    std::uint8_t outcome = 0;
    bool done = false;
};

class PlayerSetupScreen {
public:
    explicit PlayerSetupScreen(const PlayerSetupArgs& args);

    SetupStep on_key(SDL_Keycode key);
    void edit_seat(SDL_Keycode key);
    void cycle_controller();
    SetupStep try_start();
    bool can_start() const;
    // The text id of the reason the table cannot start (45, 46 or 48), 0 when it can.
    int start_refusal() const;
    SetupStep show_error(const std::string& message);
    SetupStep net_step();

    void draw();
    void draw_seat_row(std::int32_t seat);
    std::string seat_label(std::int32_t seat) const;
    void draw_joysticks();
    void draw_help_hint();
    void draw_pointer();

    ScreenContext context;
    SetupState setup;
    CampaignState campaign;
    MatchBackdrop backdrop_match;
    NetSetupLink link;
    ChatOverlay* chat = nullptr;
    PlayerSetupLayout layout;
    std::string backdrop;
    std::uint64_t accept_after_ms = 0;
    std::uint32_t spinner_counter = 0;
    std::int32_t cursor_row = 0;
    bool net = false;
    bool guest = false;
    bool dirty = false;
    bool accepted = false;

private:
    void play(int group) const;
    std::string text(int id, const char* fallback) const;
    bool network_players_seat(std::int32_t seat) const;
    SeatTableView seats() const;
};

// Puts the seats in alternating teams, then applies the scheme's team flags.
void reset_teams(const SetupState& setup);

// 0 start (accepted, or on a guest the host moved on), 1 back, 12 the window was closed.
ScreenOutcome run_player_setup(PlayerSetupArgs& args);

// The help browser over the setup screen: 0 when it was left, 12 when the window was closed.
std::uint8_t run_help_over_player_setup(PlayerSetupScreen& screen);

}  // namespace zephon::game
