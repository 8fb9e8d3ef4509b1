#pragma once
// The records of pointers into the application that screens and runners receive instead of
// the application itself, and the two bytes every screen speaks. Plain aggregates: they own
// nothing, never outlive the application that filled them, and their field order is part
// of the interface (screens begin their own records with a copy of `ScreenContext`).
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/game_settings.h"
#include "data/texts/campaign.h"
#include "presentation/screen_context.h"

namespace zephon::sim {
struct Simulation;
struct Tuning;
}  // namespace zephon::sim

namespace zephon::net {
class NetDiagnostics;
}

namespace zephon::game {

class GameApp;
class BoardView;
class MatchSession;
class MatchFailover;
class NetRoundGate;
struct Scheme;
struct DemoShot;

// The netplay overlay (F3) over a networked round, painted from the session's diagnostics and
// this machine's seats. The netplay front end brings it together with the session.
using NetOverlayDrawer = void (*)(SDL_Renderer* renderer, BitmapFont* font,
                                  const net::NetDiagnostics& diagnostics,
                                  std::uint16_t local_seats);

using SeatInts = std::array<std::int32_t, 10>;
using AppSeeds = std::array<std::uint32_t, 4>;

enum class ScreenId : std::uint8_t {
    Title = 0,
    Blank1 = 1,
    Blank2 = 2,
    MainMenu = 3,
    Match = 4,
    AfterMatch = 5,
    Options = 6,
    HelpInput = 7,
    HelpNetwork = 8,
    NetworkGame = 9,
    LanJoin = 10,
    Credits = 11,
    Quit = 12,
};

// 0 done, 1 back, 2 round over, 3 next round, 4 next round-list entry, 5 new game,
// 6 to 11 open that screen, 12 the window was closed.
using ScreenOutcome = std::uint8_t;
inline constexpr ScreenOutcome kOutcomeWindowClosed = 12;

struct ScreenResult {
    ScreenOutcome outcome = 0;
    bool valid = false;  // false ends the state machine like outcome 12
};

// How the last round of a round list ended: result 0 none, 1 success, 2 failure; retry 1
// plays the same entry again.
struct RoundListOutcome {
    std::uint8_t result = 0;
    std::uint8_t retry = 0;
};

struct MatchRunnerState {
    sim::Simulation* simulation = nullptr;
    BoardView* board_view = nullptr;
    std::uint32_t* seed_counter = nullptr;
    SeatInts* kills = nullptr;
    RoundListOutcome* round_list_outcome = nullptr;
    bool* uncapped = nullptr;
    bool* native_cadence = nullptr;
    bool* show_fps = nullptr;
    bool* net_overlay = nullptr;
    Scheme* scheme = nullptr;
    sim::Tuning* tuning = nullptr;
    GameSettings* settings = nullptr;
    std::optional<std::int32_t>* conveyor_option = nullptr;
    SeatInts* seat_kind = nullptr;
    SeatInts* seat_device = nullptr;
    SeatInts* team_of = nullptr;
    SeatInts* wins = nullptr;
    bool* team_play = nullptr;
    bool* round_list_active = nullptr;
    bool* attract = nullptr;
    std::int32_t* last_winner = nullptr;
    std::int32_t* prize = nullptr;
    std::int32_t* level = nullptr;
    std::vector<CampaignEntry>* round_list = nullptr;
    std::int32_t* round_index = nullptr;
    GameApp* app = nullptr;
    bool* automated = nullptr;
    // The networked part; empty in a local match.
    MatchSession* session = nullptr;    // app/match_session.h
    MatchFailover* failover = nullptr;  // null when the match has no path supervisor
    NetOverlayDrawer draw_net_overlay = nullptr;
    std::uint16_t local_seats = 0;
    bool is_host = false;
    std::uint8_t* exit_reason = nullptr;  // 1 Ctrl+Q, 2 Esc twice
};

struct ScoreboardState {
    NetRoundGate* gate = nullptr;
    sim::Simulation* simulation = nullptr;
    SeatInts* wins = nullptr;
    SeatInts* kills = nullptr;
    std::int32_t wins_needed = 0;
    SeatInts* team_of = nullptr;
    bool team_play = false;
    SeatInts* seat_kind = nullptr;
    GameSettings* settings = nullptr;
    bool automated = false;
    std::int32_t demo_ticks = 0;
    const std::vector<DemoShot>* demo_shots = nullptr;
};

struct SetupState {
    SeatInts* seat_kind = nullptr;
    SeatInts* seat_device = nullptr;
    SeatInts* team_of = nullptr;
    Scheme* scheme = nullptr;
    AppSeeds* app_seed = nullptr;
    std::int32_t* campaign_key_count = nullptr;
    bool* team_play = nullptr;
    std::int32_t* last_winner = nullptr;
    bool* round_list_active = nullptr;
    std::vector<CampaignEntry>* round_list = nullptr;
    std::int32_t* round_index = nullptr;
};

struct CampaignState {
    bool* round_list_active = nullptr;
    std::vector<CampaignEntry>* round_list = nullptr;
    std::int32_t* round_index = nullptr;
    std::string* campaign_name = nullptr;
    SeatInts* seat_kind = nullptr;
    SeatInts* seat_device = nullptr;
    SeatInts* team_of = nullptr;
    AppSeeds* app_seed = nullptr;
    Scheme* scheme = nullptr;
    GameApp* app = nullptr;
};

// The frozen match drawn behind modal pages.
struct MatchBackdrop {
    BoardView* board_view = nullptr;
    sim::Simulation* simulation = nullptr;
};

struct MapSelectState {
    std::int32_t* level = nullptr;
    std::int32_t* wins_needed = nullptr;
    AppSeeds* app_seed = nullptr;
    GameSettings* settings = nullptr;
    std::int32_t* last_winner = nullptr;
};

}  // namespace zephon::game
