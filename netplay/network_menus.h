#pragma once
// The first screens of networked play: the NETWORK GAME menu and the question how many
// machines a hosted lobby is for, both thin callers of the list menu.
#include <cstdint>

#include "presentation/screen_context.h"

namespace zephon::game {

struct NetworkGameRow {
    const char* label;
    std::uint8_t action;  // what the runner acts on
    bool online;          // needs the matchmaking server
};

inline constexpr NetworkGameRow kNetworkGameRows[] = {
    {"HOST PRIVATE GAME", 2, true}, {"HOST PUBLIC GAME", 3, true},
    {"JOIN BY CODE", 4, true},      {"BROWSE PUBLIC GAMES", 7, true},
    {"HOST LAN GAME", 5, false},    {"JOIN BY IP ADDRESS", 6, false},
};

struct NetworkGameMenu {
    // The chosen row's action (2 to 7), 0 when the player backed out, 1 when the window
    // was closed. Without online play only the LAN rows are listed.
    static std::uint8_t run(const ScreenContext& context, bool online_available);
};

struct PlayerCountMenu {
    // `count` in: the first choice (clamped to 2..10); out, on true: the chosen number.
    static bool run(const ScreenContext& context, int& count, bool& window_closed);
};

}  // namespace zephon::game
