#pragma once
// The list of public lobbies the matchmaking server offers, from which the player picks one
// to join. The screen runs a flow of its own over a connection of its own, used only to ask
// for the list: at the start, on R or F5, and every four seconds while idle. The highlight
// follows the same lobby across refreshes; lobbies of another build are grey and refused.
//
// The key, mouse and selection rules are plain functions on LobbyBrowserState; run() is only
// the loop around them.
#include <SDL3/SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "net/lobby_messages.h"
#include "netplay/dialog_skin.h"
#include "presentation/screen_context.h"
#include "presentation/ui/list_box.h"

namespace zephon::net {
class LobbyFlow;
struct LobbyConfig;
class UdpTransport;
}  // namespace zephon::net

namespace zephon::game {

class BitmapFont;
class SoundSink;

inline constexpr int kBrowserRows = 10;  // a page
inline constexpr std::uint64_t kBrowserRefreshMs = 4000;

// What the handlers give: 0 not taken, 1 taken (stay), 2 a lobby was picked, 3 back out.
enum BrowserResult : std::uint8_t {
    kBrowserIgnored = 0,
    kBrowserStay = 1,
    kBrowserPicked = 2,
    kBrowserBack = 3,
};

struct LobbyBrowserState {
    net::LobbyFlow* flow = nullptr;
    SoundSink* sound = nullptr;
    DialogSkin skin;
    int first = 0;   // the entry in the top row
    int cursor = 0;  // the highlighted row, counted from the top row
    std::string selected_code;
    std::string picked_code;
    std::string failure_text;
    std::uint64_t last_refresh_ms = 0;
    int seen_generation = 0;  // no list has arrived while the flow still has this one
    int applied_generation = 0;
    int selected = 0;
    std::uint8_t pressed = 0;  // the list box part under the last left-button press
    int logged_count = -1;     // the number of entries the log last named

    // Picks the highlighted entry: kBrowserPicked, or kBrowserStay for another build's.
    std::uint8_t join_selected();
    bool list_arrived() const;
    int count() const;
};

struct PublicListColumns {
    float name_width = 0;
    float players_width = 0;
    float code_width = 0;
    float version_width = 0;
    float content_width = 0;
};

class LobbyBrowserScreen {
public:
    // True with `code` set when a lobby was picked; false when the player backed out, or
    // with `window_closed` set when the window was closed. `transport` is lent, not closed.
    static bool run(const ScreenContext& context, const net::LobbyConfig& config,
                    net::UdpTransport* transport, std::string& code, bool& window_closed);
    // The same over a flow the caller made; it must be idle.
    static bool run_on(const ScreenContext& context, net::LobbyFlow& flow, std::string& code,
                       bool& window_closed);
};

std::string format_players(const net::PublicLobbyEntry& entry);
// A lobby's name as drawn: cleaned and cut, "GAME" when nothing is left.
std::string shown_lobby_name(const std::string& name);
// A lobby's code as drawn: the server's text cleaned and cut to a code's length.
std::string shown_code(const std::string& code);

PublicListColumns public_list_columns(const BitmapFont& font,
                                      const std::vector<net::PublicLobbyEntry>& entries);
// The list box as drawn and hit-tested, centred; `title` must outlive the result.
ListBoxSpec public_list_spec(const BitmapFont& font, const LobbyBrowserState& state,
                             const PublicListColumns& columns, const std::string* title);

// A left-button press on the list box applied to view {first, cursor}; true only on a row.
bool list_nav_click(int* view, const ListBoxLayout& layout, const ListHit& hit, int visible,
                    int count, int y);

// A key press (key-down, no repeat); anything else is ignored.
std::uint8_t browser_key(LobbyBrowserState& state, const SDL_Event& event, std::uint64_t now_ms);
// Mouse motion and button events at a logical point.
std::uint8_t browser_mouse(LobbyBrowserState& state, const BitmapFont& font, const SDL_Event& event,
                           SDL_FPoint point);
// After the events: the flow's step, then browser_follow.
void browser_step(LobbyBrowserState& state, std::uint64_t now_ms);
// The failure, the automatic refresh, the highlight following its lobby into a new list,
// and the view clamped into the list.
void browser_follow(LobbyBrowserState& state, std::uint64_t now_ms);

void draw_lobby_browser(const UiContext& ui, const LobbyBrowserState& state);

}  // namespace zephon::game
