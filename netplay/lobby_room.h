#pragma once
// The room in which the machines of one online lobby wait until the host starts the match.
// It steps the session's lobby flow every frame and shows, by the flow's state, progress
// while the server is contacted, the lobby code and roster with each machine's readiness,
// progress while the peers connect, or the flow's failure. The F2 chat lies over it and
// sees every event first.
//
// The key rules, the step after the events and the view are plain functions; run() is only
// the loop around them.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "netplay/dialog_skin.h"
#include "presentation/screen_context.h"

namespace zephon::net {
class LobbyFlow;
}

namespace zephon::game {

class BitmapFont;
class ChatOverlay;
class SoundSink;
struct UiContext;

struct LobbyRoomInfo {
    std::string code;        // typed or picked; empty when hosting
    int expected_seats = 0;  // machines chosen when hosting, else 0
    bool hosting = false;
};

struct LobbyStart {
    bool started = false;
    bool closed = false;
    bool is_host = false;
    std::uint32_t seed = 0;
    std::uint16_t local_seats = 0;
    std::uint16_t all_seats = 0;
};

struct LobbyRoomState {
    net::LobbyFlow* flow = nullptr;
    ChatOverlay* chat = nullptr;
    DialogSkin skin;
    std::string failure_text;  // shown while not empty
    bool ready = false;        // what this machine last sent
    int listed = -1;           // the roster's size and ready count as last logged
    int listed_ready = -1;
};

class LobbyRoomScreen {
public:
    static LobbyStart run(const ScreenContext& context, net::LobbyFlow& flow, ChatOverlay* chat,
                          const LobbyRoomInfo& info);
};

// A lobby holds at most ten machines, whatever the server's roster says.
inline constexpr int kRoomMaxRows = 10;
// Server texts are cut before they are drawn: codes are six characters, errors one box line.
inline constexpr std::size_t kShownCodeLength = 6;
inline constexpr std::size_t kShownErrorLength = 60;

bool room_is_host(const net::LobbyFlow& flow);

// A key press (key-down, no repeat) the chat did not take; true when the player leaves.
bool lobby_room_key(LobbyRoomState& state, SDL_Keycode key, SoundSink* sound);

// After the events of a frame: steps the flow at `now_ms` and returns the start once the
// flow is connected with seat masks a match can be played with. A failure (the flow's, or a
// start this machine plays no part in) is taken into failure_text once, with its sound.
std::optional<LobbyStart> lobby_room_step(LobbyRoomState& state, std::int64_t now_ms,
                                          SoundSink* sound);

// A start the match can be played with: this machine's seats are not empty and lie within
// seats 0 to 9 and within all seats, which hold at least two.
bool usable_match_seats(std::uint16_t local_seats, std::uint16_t all_seats);

struct RoomRow {
    std::string number;  // the seat plus one, or the row number of an open row
    std::string name;    // empty on open rows
    std::string status;  // right-aligned: "HOST  READY", "WAITING", "OPEN", ...
    bool open = false;   // grey
    bool mine = false;   // highlighted
};

// What the room shows: a message box (list false) or the room list.
struct LobbyRoomView {
    bool list = false;
    std::string line1;
    std::string line2;
    std::string title;
    std::vector<RoomRow> rows;
    std::vector<std::string> hints;
    float content_width = 0;
};

LobbyRoomView lobby_room_view(const BitmapFont& font, const LobbyRoomState& state,
                              const LobbyRoomInfo& info);
void draw_lobby_room(const UiContext& ui, const LobbyRoomView& view, const DialogSkin& skin);

}  // namespace zephon::game
