/*
 * Runs the waiting room of one online lobby: each frame run() polls events, lets the chat take
 * them first, passes key presses to lobby_room_key, then calls lobby_room_step, which steps the
 * lobby flow and either yields the match start or records a failure. lobby_room_view turns the
 * flow's state and LobbyRoomState into a plain view, a message box or a roster list, which
 * draw_lobby_room paints. failure_text works as a latch shared by all three: once set, keys can
 * only leave, steps stop looking for a start, and the view shows the error.
 */
#include "netplay/lobby_room.h"

#include <algorithm>
#include <bit>

#include "app/app_clock.h"
#include "app/chat_overlay.h"
#include "data/platform/log.h"
#include "net/lobby_flow.h"
#include "netplay/screen_frame.h"
#include "netplay/text_clean.h"
#include "presentation/audio/sound_sink.h"
#include "presentation/bitmap_font.h"
#include "presentation/ui/list_box.h"
#include "presentation/ui/text_wrap.h"
#include "presentation/ui/widget_boxes.h"

namespace zephon::game {

namespace {

constexpr float kListY = 110;
constexpr float kMinContentWidth = 260;
constexpr float kHintWidth = 440;
// Offset of the name column from the row's left edge; it is also counted when the content width is
// sized.
constexpr float kNameX = 26;
constexpr int kScreenWidth = 640;
constexpr std::uint16_t kSeatMask = 0x3FF;  // seats 0 to 9
constexpr TextStyle kWhiteRow{240, 248, 252, 1.0f};
constexpr TextStyle kGreyRow{168, 168, 164, 1.0f};
constexpr OutlineColours kWhiteText{240, 248, 252, 0, 0, 0};

void play(SoundSink* sound, int group) {
    if (sound != nullptr) sound->play(group);
}

float width_of(const BitmapFont& font, const std::string& text) {
    return static_cast<float>(ui_text_width(&font, text));
}

std::string status_text(const net::RosterEntry& entry) {
    return std::string(entry.is_host ? "HOST  " : "") + (entry.ready ? "READY" : "WAITING");
}

// Right-aligns by starting the text its own width to the left of `right`.
void draw_right(const UiContext& ui, const std::string& text, float right, float y,
                const TextStyle& style) {
    ui.font->draw(ui.renderer, text, right - width_of(*ui.font, text), y, style);
}

}  // namespace

bool room_is_host(const net::LobbyFlow& flow) {
    // A machine with no seat yet (negative my_seat) is never host, even if host_seat is negative
    // too.
    return flow.my_seat >= 0 && flow.my_seat == flow.host_seat;
}

bool usable_match_seats(std::uint16_t local_seats, std::uint16_t all_seats) {
    // Example: local 0b0001 with all 0b0011 passes; local 0b0100 with all 0b0011 fails, having a
    // seat outside all; all 0b0001 fails with one seat.
    return local_seats != 0 && (local_seats & ~kSeatMask) == 0 && (all_seats & ~kSeatMask) == 0 &&
           (local_seats & ~all_seats) == 0 && std::popcount(all_seats) >= 2;
}

bool lobby_room_key(LobbyRoomState& state, SDL_Keycode key, SoundSink* sound) {
    // While a failure shows, the four confirm or back keys leave the room and any other key only
    // sounds a refusal.
    if (!state.failure_text.empty()) {
        if (key == SDLK_RETURN || key == SDLK_ESCAPE || key == SDLK_SPACE || key == SDLK_KP_ENTER)
            return true;
        play(sound, 20);
        return false;
    }
    // Escape leaves at any point before a failure, even while the server is still contacted or
    // peers connect.
    if (key == SDLK_ESCAPE) {
        play(sound, 20);
        return true;
    }
    // Ready and start keys act only once the flow is in the lobby.
    if (state.flow->state != net::kFlowInLobby) return false;
    if (key == SDLK_RETURN || key == SDLK_KP_ENTER) {
        if (room_is_host(*state.flow)) {
            state.flow->error_text.clear();  // the last refusal is answered anew
            state.flow->start_match();
            play(sound, 10);
        } else {
            // A non-host's Enter sends nothing; it only gives a different sound.
            play(sound, 40);
        }
    } else if (key == SDLK_SPACE || key == SDLK_R) {
        // Readiness flips the locally kept value, not one read back from the roster.
        state.ready = !state.ready;
        state.flow->set_ready(state.ready);
        play(sound, 10);
    }
    return false;
}

std::optional<LobbyStart> lobby_room_step(LobbyRoomState& state, std::int64_t now_ms,
                                          SoundSink* sound) {
    net::LobbyFlow& flow = *state.flow;
    // The flow is stepped first, so its state, roster and seats are this frame's.
    flow.step(now_ms);
    if (flow.state == net::kFlowInLobby) {
        const int listed = static_cast<int>(flow.roster.size());
        const int ready =
            static_cast<int>(std::count_if(flow.roster.begin(), flow.roster.end(),
                                           [](const net::RosterEntry& e) { return e.ready; }));
        // Logs only on a change; both counts start at -1, so the first lobby frame always logs.
        if (listed != state.listed || ready != state.listed_ready) {
            log_info("lobby: room lists %d machines, %d ready", listed, ready);
            state.listed = listed;
            state.listed_ready = ready;
        }
    }
    // Once a failure is latched, no later flow state can yield a start or replace the message.
    if (!state.failure_text.empty()) return std::nullopt;
    // The seat masks come from the server: a start this machine plays no seat in, or one
    // seat alone, is refused before any path is looked for.
    const bool starting = flow.state >= net::kFlowConnecting && flow.state <= net::kFlowConnected;
    if (starting && !usable_match_seats(flow.local_seats, flow.all_seats)) {
        state.failure_text = "BAD MATCH START FROM SERVER";
        log_info("lobby: room shows \"%s\"", state.failure_text.c_str());
        play(sound, 20);
        return std::nullopt;
    }
    if (flow.state == net::kFlowConnected) {
        LobbyStart start;
        start.started = true;
        start.is_host = room_is_host(flow);
        start.seed = flow.seed;
        start.local_seats = flow.local_seats;
        start.all_seats = flow.all_seats;
        return start;
    }
    if (flow.state == net::kFlowFailed) {
        // The flow's error is cleaned and cut to one box line; if nothing is left, a generic
        // message is shown instead.
        state.failure_text = sanitize_ascii(flow.error_text, kShownErrorLength);
        if (state.failure_text.empty()) state.failure_text = "CONNECTION FAILED";
        log_info("lobby: room shows \"%s\"", state.failure_text.c_str());
        play(sound, 20);
    }
    return std::nullopt;
}

LobbyRoomView lobby_room_view(const BitmapFont& font, const LobbyRoomState& state,
                              const LobbyRoomInfo& info) {
    const net::LobbyFlow& flow = *state.flow;
    LobbyRoomView view;
    // Cases are checked in order: a latched failure outranks any flow state.
    if (!state.failure_text.empty()) {
        view.line1 = "NETWORK ERROR";
        view.line2 = state.failure_text;
        return view;
    }
    if (flow.state >= net::kFlowConnecting && flow.state <= net::kFlowVerifying) {
        view.line1 = "STARTING MATCH";
        view.line2 = "CONNECTING TO PLAYERS...";
        return view;
    }
    // Every other state that is not in-lobby shows the contacting message, headed by hosting or by
    // the cleaned, cut code being joined.
    if (flow.state != net::kFlowInLobby) {
        view.line1 = info.hosting ? "HOSTING A GAME"
                                  : "JOINING " + sanitize_ascii(info.code, kShownCodeLength);
        view.line2 = "CONTACTING THE SERVER...";
        return view;
    }
    view.list = true;
    const std::string code = sanitize_ascii(flow.lobby_code, kShownCodeLength);
    // A code not yet known, or cleaned to nothing, shows as dashes.
    view.title = "LOBBY CODE   " + (code.empty() ? std::string("------") : code);

    const bool host = room_is_host(flow);
    std::vector<std::string> items{state.ready ? "SPACE = NOT READY" : "SPACE = READY"};
    if (host) items.push_back("ENTER = START");
    items.push_back("ESC = LEAVE");
    if (!host) items.push_back("(HOST STARTS THE MATCH)");
    // Wrapping is measured with the longer ready label in both cases, so the line breaks are the
    // same whichever label is shown.
    std::vector<std::string> measure = items;
    measure[0] = "SPACE = NOT READY";  // readiness never moves the lines
    const WrappedLines hints = wrap_items(font, items, measure, kHintWidth);
    view.hints = hints.lines;
    // A refusal that keeps the lobby ("ALL PLAYERS MUST BE READY") would otherwise go unseen:
    // it stays under the hints until the host's next start.
    const std::string refusal = sanitize_ascii(flow.error_text, kShownErrorLength);
    if (!refusal.empty()) view.hints.push_back(refusal);

    const int roster = static_cast<int>(std::min<std::size_t>(flow.roster.size(), kRoomMaxRows));
    // At least one row, and at least the expected seats, capped at kRoomMaxRows. Example: 2 listed
    // and 4 expected give 4 rows, the last two open.
    const int rows = std::min(std::max({roster, info.expected_seats, 1}), kRoomMaxRows);
    float widest = std::max(
        {width_of(font, view.title), kMinContentWidth, hints.widest, width_of(font, refusal)});
    // The status column is sized for the widest status plus a two-space gap, whatever statuses are
    // listed.
    const float status_width = width_of(font, "  HOST  WAITING");
    for (int j = 0; j < roster; ++j) {
        const net::RosterEntry& entry = flow.roster[static_cast<std::size_t>(j)];
        RoomRow row;
        // Seats are shown counting from one.
        row.number = std::to_string(static_cast<std::int64_t>(entry.seat) + 1);
        row.name = lobby_display_name(entry.name, "PLAYER");
        row.status = status_text(entry);
        row.mine = flow.my_seat >= 0 && entry.seat == flow.my_seat;
        // The content widens to fit the name offset, the name and the status column together.
        widest = std::max(widest, width_of(font, row.name) + kNameX + status_width);
        view.rows.push_back(std::move(row));
    }
    for (int k = roster; k < rows; ++k) {
        // Open rows number on from the listed count, so with 2 listed they read 3, 4 and so on.
        view.rows.push_back(RoomRow{std::to_string(k + 1), "", "OPEN", true, false});
    }
    view.content_width = widest;
    return view;
}

void draw_lobby_room(const UiContext& ui, const LobbyRoomView& view, const DialogSkin& skin) {
    if (!view.list) {
        // With no list, the flow's progress or failure goes into the skin's message box.
        draw_message_box(ui, skin.panel, DialogText{&view.line1, &view.line2, &skin.ok_label},
                         DialogStyle{240, 248, 252, false});
        return;
    }
    const int rows = static_cast<int>(view.rows.size());
    // box_width only places the box: x = (640 - box_width) / 2 with integer division. Example:
    // content 300 and a narrower title give 336, so x is 152.
    const int box_width =
        std::max(ui_text_width(ui.font, view.title), static_cast<int>(view.content_width) + 16) +
        20;
    const ListBoxSpec spec{&view.title, static_cast<float>((kScreenWidth - box_width) / 2),
                           kListY,      view.content_width,
                           rows,        rows,
                           0,           static_cast<int>(view.hints.size())};
    const ListBoxRects rects = draw_list_box(ui, spec);
    for (int j = 0; j < rows; ++j) {
        const RoomRow& row = view.rows[static_cast<std::size_t>(j)];
        const float y = rects.rows_y + static_cast<float>(j) * rects.row_height;
        const float right = rects.rows_x + rects.rows_width;
        // Open rows are grey, show only their number and status, and are never highlighted.
        if (row.open) {
            ui.font->draw(ui.renderer, row.number, rects.rows_x, y, kGreyRow);
            draw_right(ui, row.status, right, y, kGreyRow);
            continue;
        }
        // Only this machine's own row is highlighted.
        if (row.mine) draw_list_highlight(ui.renderer, rects, j);
        ui.font->draw(ui.renderer, row.number, rects.rows_x, y, kWhiteRow);
        ui.font->draw(ui.renderer, row.name, rects.rows_x + kNameX, y, kWhiteRow);
        draw_right(ui, row.status, right, y, kWhiteRow);
    }
    for (std::size_t i = 0; i < view.hints.size(); ++i) {
        // Each hint line is centred on the screen by itself and set one row height below the last,
        // from the footer.
        const float x =
            static_cast<float>((kScreenWidth - ui_text_width(ui.font, view.hints[i])) / 2);
        draw_text(ui, view.hints[i], {x, rects.footer_y + static_cast<float>(i) * rects.row_height},
                  kWhiteText);
    }
}

LobbyStart LobbyRoomScreen::run(const ScreenContext& context, net::LobbyFlow& flow,
                                ChatOverlay* chat, const LobbyRoomInfo& info) {
    // The room starts not ready and with no failure.
    LobbyRoomState state{&flow, chat, load_dialog_skin(context), {}, false};
    app_report("screen LobbyRoom");
    ScreenFrame frame(context);
    for (;;) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            // Closing the window returns at once with closed set, before any other event of the
            // frame is seen.
            if (event.type == SDL_EVENT_QUIT) {
                LobbyStart closed;
                closed.closed = true;
                return closed;
            }
            // Events the chat takes never reach the room's keys.
            if (chat != nullptr && chat->handle_event(event, context)) continue;
            if (!is_key_press(event)) continue;
            // Leaving returns a default LobbyStart: neither started nor closed.
            if (lobby_room_key(state, event.key.key, context.sound)) return LobbyStart{};
        }
        const std::optional<LobbyStart> start =
            lobby_room_step(state, static_cast<std::int64_t>(app_ticks_ms()), context.sound);
        if (start) return *start;
        frame.begin();
        // The view is rebuilt from the flow every frame; none of it is kept between frames.
        draw_lobby_room(frame.ui(), lobby_room_view(*frame.ui().font, state, info), state.skin);
        if (chat != nullptr) chat->draw(context);
        frame.end();
    }
}

}  // namespace zephon::game
