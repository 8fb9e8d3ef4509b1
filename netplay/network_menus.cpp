#include "netplay/network_menus.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/app_clock.h"
#include "netplay/list_menu.h"
#include "netplay/screen_frame.h"
#include "presentation/ui/text_wrap.h"

namespace zephon::game {

namespace {
constexpr int kFewestPlayers = 2;
constexpr int kMostPlayers = 10;
constexpr float kNoteWidth = 440;
}  // namespace

// Builds the menu from the row table, drops the online rows when online play is unavailable, and
// maps the list menu's outcome to the row's action.
std::uint8_t NetworkGameMenu::run(const ScreenContext& context, bool online_available) {
    app_report("screen NetworkGameMenu");
    ListMenu menu;
    menu.title = "NETWORK GAME";
    // Kept parallel to menu.items, so the selected index finds its row's action even after rows
    // were skipped.
    std::vector<std::uint8_t> actions;
    for (const NetworkGameRow& row : kNetworkGameRows) {
        if (row.online && !online_available) continue;
        menu.items.emplace_back(row.label);
        actions.push_back(row.action);
    }
    switch (ListMenu::run(context, menu)) {
    // A closed window reports 1, and any other unchosen outcome reports 0.
    case ListMenu::kWindowClosed: return 1;
    case ListMenu::kChosen: return actions[static_cast<std::size_t>(menu.selected)];
    default: return 0;
    }
}

bool PlayerCountMenu::run(const ScreenContext& context, int& count, bool& window_closed) {
    app_report("screen PlayerCountMenu");
    ListMenu menu;
    menu.title = "HOW MANY PLAYERS";
    for (int n = kFewestPlayers; n <= kMostPlayers; ++n)
        menu.items.push_back(std::to_string(n) + " PLAYERS");
    const WrappedLines note =
        wrap_items(*screen_ui(context).font, {"MACHINES IN THE LOBBY", "(ADD AI SLOTS LATER)"}, {},
                   kNoteWidth);
    menu.footer = note.lines;
    menu.min_width = note.widest;
    // The list starts at 2 players, so a count of 12 clamps to 10 and selects index 8.
    menu.selected = std::clamp(count, kFewestPlayers, kMostPlayers) - kFewestPlayers;
    const std::uint8_t result = ListMenu::run(context, menu);
    window_closed = result == ListMenu::kWindowClosed;
    if (result != ListMenu::kChosen) return false;
    // Index 0 maps back to 2 players.
    count = menu.selected + kFewestPlayers;
    return true;
}

}  // namespace zephon::game
