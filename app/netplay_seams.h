#pragma once
// What the netplay front end receives of the application: factories that fill the screen
// records afresh on every call, and pointers to the state a networked match works on.
// Built just before control passes to netplay and dropped when it returns.
#include <cstdint>
#include <functional>
#include <string>

#include "app/bundles.h"

namespace zephon::sim {
struct World;
}

namespace zephon::game {

struct LaunchOptions;
class NetSetupLink;
class ChatOverlay;
class NetplayRunner;

struct NetplaySeams {
    std::function<ScreenContext()> screen_context;
    std::function<MatchRunnerState()> match_runner_state;
    std::function<ScoreboardState()> scoreboard_state;
    std::function<SetupState()> setup_state;
    std::function<CampaignState()> campaign_state;
    std::function<MatchBackdrop()> match_backdrop;
    std::function<MapSelectState()> map_select_state;

    sim::World* world = nullptr;
    BoardView* board_view = nullptr;
    SeatInts* wins = nullptr;
    SeatInts* kills = nullptr;
    SeatInts* seat_kind = nullptr;
    SeatInts* seat_device = nullptr;
    SeatInts* team_of = nullptr;
    bool* team_play = nullptr;
    AppSeeds* app_seed = nullptr;
    std::int32_t* wins_needed = nullptr;
    Scheme* scheme = nullptr;
    sim::Tuning* tuning = nullptr;
    GameSettings* settings = nullptr;
    LaunchOptions* launch = nullptr;
    std::int32_t* net_role = nullptr;
    std::uint16_t* local_port = nullptr;
    std::string* peer_host = nullptr;
    std::uint16_t* peer_port = nullptr;
    std::uint32_t* net_seed = nullptr;
    std::string* matchmaker_url = nullptr;
    std::string* stun_host = nullptr;
    std::uint16_t* stun_port = nullptr;
};

// The netplay front end's entry operations. The application library does not link netplay
// (netplay links it), so the program's entry sets these; unset, the command-line network
// game fails with exit code 1 and screens 9 and 10 return to the main menu.
struct NetplayEntries {
    // The command-line network game: 1 means it failed.
    std::function<std::uint8_t(NetplaySeams&)> run_direct;
    // The NETWORK GAME menu and the LAN join screen: 12 when the window was closed.
    std::function<ScreenOutcome(NetplaySeams&)> run_network_menu;
    std::function<ScreenOutcome(NetplaySeams&)> run_lan_join;
};

}  // namespace zephon::game
