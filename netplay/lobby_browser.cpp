/*
 * Shows the public lobby list held by a LobbyFlow. run_on starts a browse. Each frame it sends
 * events that map to the logical screen to browser_mouse and all others to browser_key, advances
 * the flow with browser_step, and draws with draw_lobby_browser. browser_follow brings the view in
 * line with the flow: it captures a failure, refreshes on a timer, keeps the selected lobby across
 * new lists by its code, and clamps first and cursor.
 */
#include "netplay/lobby_browser.h"

#include <algorithm>

#include "app/app_clock.h"
#include "data/platform/log.h"
#include "net/lobby_client.h"
#include "net/lobby_flow.h"
#include "netplay/list_nav.h"
#include "netplay/lobby_room.h"
#include "netplay/netplay_runner.h"
#include "netplay/screen_frame.h"
#include "netplay/text_clean.h"
#include "presentation/audio/sound_sink.h"
#include "presentation/bitmap_font.h"
#include "presentation/ui/text_wrap.h"
#include "presentation/ui/ui_input.h"
#include "presentation/ui/widget_boxes.h"

namespace zephon::game {

namespace {

constexpr float kListY = 110;
constexpr float kMinContentWidth = 260;
constexpr float kHintWidth = 440;
constexpr float kColumnGap = 12;
constexpr float kColumnsExtra = 36;
constexpr int kScreenWidth = 640;
constexpr int kThumbHeight = 14;
constexpr TextStyle kWhiteRow{240, 248, 252, 1.0f};
constexpr TextStyle kGreyRow{168, 168, 164, 1.0f};
constexpr OutlineColours kWhiteText{240, 248, 252, 0, 0, 0};
const std::string kTitle = "PUBLIC GAMES";

void play(SoundSink* sound, int group) {
    if (sound != nullptr) sound->play(group);
}

float width_of(const BitmapFont& font, const std::string& text) {
    return static_cast<float>(ui_text_width(&font, text));
}

// The same wrapped hints set the column width, the footer line count in the spec and the footer
// drawing, so all three agree.
WrappedLines list_hints(const BitmapFont& font) {
    return wrap_items(font, {"ENTER = JOIN", "R = REFRESH", "ESC = BACK"}, {}, kHintWidth);
}

bool is_accept(SDL_Keycode key) { return key == SDLK_RETURN || key == SDLK_KP_ENTER; }

const std::vector<net::PublicLobbyEntry>& entries_of(const LobbyBrowserState& state) {
    return state.flow->public_lobbies;
}

void draw_centred_lines(const UiContext& ui, const std::vector<std::string>& lines, float y,
                        float step) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const float x = static_cast<float>((kScreenWidth - ui_text_width(ui.font, lines[i])) / 2);
        draw_text(ui, lines[i], {x, y + static_cast<float>(i) * step}, kWhiteText);
    }
}

void draw_box(const UiContext& ui, const LobbyBrowserState& state, const std::string& line1,
              const std::string& line2) {
    draw_message_box(ui, state.skin.panel, DialogText{&line1, &line2, &state.skin.ok_label},
                     DialogStyle{240, 248, 252, false});
}

void draw_list(const UiContext& ui, const LobbyBrowserState& state) {
    const std::vector<net::PublicLobbyEntry>& entries = entries_of(state);
    const PublicListColumns columns = public_list_columns(*ui.font, entries);
    const ListBoxRects rects =
        draw_list_box(ui, public_list_spec(*ui.font, state, columns, &kTitle));
    // Columns are laid out from the right edge. The VERSION column ends the row, the code sits a
    // gap before it, and the player count is right-aligned a gap before the code; names start at
    // the left.
    const float version_x = rects.rows_x + rects.rows_width - columns.version_width;
    const float code_x = version_x - kColumnGap - columns.code_width;
    const int n = static_cast<int>(entries.size());
    const int visible = std::min(n, kBrowserRows);
    // Rows are drawn from state.first; the highlight compares the entry index with selected, not
    // with the cursor.
    for (int r = 0; r < visible && state.first + r < n; ++r) {
        const int e = state.first + r;
        const net::PublicLobbyEntry& entry = entries[static_cast<std::size_t>(e)];
        // Lobbies whose build_ok is false are greyed and marked VERSION, and join_selected refuses
        // them.
        const TextStyle& style = entry.build_ok ? kWhiteRow : kGreyRow;
        const float y = rects.rows_y + static_cast<float>(r) * rects.row_height;
        if (e == state.selected) draw_list_highlight(ui.renderer, rects, r);
        ui.font->draw(ui.renderer, shown_lobby_name(entry.name), rects.rows_x, y, style);
        const std::string players = format_players(entry);
        ui.font->draw(ui.renderer, players, code_x - kColumnGap - width_of(*ui.font, players), y,
                      style);
        ui.font->draw(ui.renderer, shown_code(entry.code), code_x, y, style);
        if (!entry.build_ok) ui.font->draw(ui.renderer, "VERSION", version_x, y, style);
    }
    draw_centred_lines(ui, list_hints(*ui.font).lines, rects.footer_y, rects.row_height);
}

}  // namespace

std::string format_players(const net::PublicLobbyEntry& entry) {
    return std::to_string(entry.players) + "/" + std::to_string(entry.max);
}

std::string shown_lobby_name(const std::string& name) { return lobby_display_name(name, "GAME"); }

std::string shown_code(const std::string& code) { return sanitize_ascii(code, kShownCodeLength); }

// True only once the flow's generation has moved past the value recorded when the browser opened,
// so a list held from before does not count as arrived.
bool LobbyBrowserState::list_arrived() const { return flow->list_generation != seen_generation; }

int LobbyBrowserState::count() const { return static_cast<int>(flow->public_lobbies.size()); }

std::uint8_t LobbyBrowserState::join_selected() {
    // An out-of-range selection, as with an empty list, does nothing and plays no sound.
    if (selected < 0 || selected >= count()) return kBrowserStay;
    const net::PublicLobbyEntry& entry = flow->public_lobbies[static_cast<std::size_t>(selected)];
    if (!entry.build_ok) {
        // A lobby of another build plays sound group 40 and leaves the browser open.
        play(sound, 40);
        return kBrowserStay;
    }
    play(sound, 10);
    // The server's own code goes back: the join must name the lobby exactly.
    picked_code = entry.code;
    return kBrowserPicked;
}

PublicListColumns public_list_columns(const BitmapFont& font,
                                      const std::vector<net::PublicLobbyEntry>& entries) {
    PublicListColumns c;
    for (const net::PublicLobbyEntry& entry : entries) {
        c.name_width = std::max(c.name_width, width_of(font, shown_lobby_name(entry.name)));
        c.players_width = std::max(c.players_width, width_of(font, format_players(entry)));
        c.code_width = std::max(c.code_width, width_of(font, shown_code(entry.code)));
    }
    c.version_width = width_of(font, "VERSION");
    // Example: columns 120, 30, 60 and 50 wide give 260 + 36 = 296, which is used unless the
    // title, 260 or the widest hint line is wider.
    c.content_width =
        std::max({c.name_width + c.players_width + c.code_width + c.version_width + kColumnsExtra,
                  width_of(font, kTitle), kMinContentWidth, list_hints(font).widest});
    return c;
}

ListBoxSpec public_list_spec(const BitmapFont& font, const LobbyBrowserState& state,
                             const PublicListColumns& columns, const std::string* title) {
    const int n = state.count();
    // The box width repeats the list box's own formula, so the box is centred on the 640-wide
    // screen; shown rows are capped at kBrowserRows, and first scrolls them.
    const int box_width =
        std::max(ui_text_width(&font, *title), static_cast<int>(columns.content_width) + 16) + 20;
    return ListBoxSpec{title,
                       static_cast<float>((kScreenWidth - box_width) / 2),
                       kListY,
                       columns.content_width,
                       std::min(n, kBrowserRows),
                       n,
                       state.first,
                       static_cast<int>(list_hints(font).lines.size())};
}

bool list_nav_click(int* view, const ListBoxLayout& layout, const ListHit& hit, int visible,
                    int count, int y) {
    int& first = view[0];
    int& cursor = view[1];
    switch (hit.kind) {
    case 1:
        // A row hit counts from the top shown row, so it sets the cursor; returning true tells
        // browser_mouse to join at once.
        if (hit.row != cursor && hit.row < count) cursor = hit.row;
        return true;
    case 2: list_nav_key(view, kNavUp, visible, count); break;
    case 3: list_nav_key(view, kNavDown, visible, count); break;
    case 4: {
        // Kind 4 pages by a screenful: a click above the thumb pages up, and one more than
        // kThumbHeight below its top pages down. Example: first 3, 8 rows, 20 entries, a click
        // under the thumb gives min(11, 12) = 11.
        const int thumb = layout.y + layout.thumb_top;
        if (y < thumb && first > 0) {
            first = std::max(first - visible, 0);
        } else if (y > thumb + kThumbHeight && first < count - visible) {
            first = std::min(first + visible, count - visible);
        }
        break;
    }
    default: break;
    }
    return false;
}

std::uint8_t browser_key(LobbyBrowserState& state, const SDL_Event& event, std::uint64_t now_ms) {
    if (!is_key_press(event)) return kBrowserIgnored;
    const SDL_Keycode key = event.key.key;
    // While an error is shown, only Enter, Escape or Space leave the browser; every other key
    // plays a sound.
    if (!state.failure_text.empty()) {
        if (is_accept(key) || key == SDLK_ESCAPE || key == SDLK_SPACE) return kBrowserBack;
        play(state.sound, 20);
        return kBrowserStay;
    }
    if (key == SDLK_ESCAPE) {
        play(state.sound, 20);
        return kBrowserBack;
    }
    if (key == SDLK_R || key == SDLK_F5) {
        // A refresh is asked for only while the flow is idle; in any other state the key is
        // swallowed silently. A refresh also restarts the automatic refresh interval.
        if (state.flow->state == net::kFlowIdle) {
            state.flow->browse();
            state.last_refresh_ms = now_ms;
            play(state.sound, 20);
        }
        return kBrowserStay;
    }
    if (!state.list_arrived()) return kBrowserStay;
    const int n = state.count();
    if (n == 0) {
        if (is_accept(key) || key == SDLK_SPACE) return kBrowserBack;
        play(state.sound, 20);
        return kBrowserStay;
    }
    if (is_accept(key) || key == SDLK_SPACE) {
        // The selected entry is recomputed from the view here, because the cursor counts rows from
        // first.
        state.selected = state.first + state.cursor;
        return state.join_selected();
    }
    const int code = legacy_key_code(key);
    if (code == kNavHome || code == kNavEnd || code == kNavPageUp || code == kNavPageDown ||
        code == kNavUp || code == kNavDown) {
        int view[2] = {state.first, state.cursor};
        // kBrowserRows is passed as visible even for shorter lists; list_nav_key still holds the
        // cursor below count.
        list_nav_key(view, code, kBrowserRows, n);
        state.first = view[0];
        state.cursor = view[1];
        play(state.sound, 20);
    }
    return kBrowserStay;
}

std::uint8_t browser_mouse(LobbyBrowserState& state, const BitmapFont& font, const SDL_Event& event,
                           SDL_FPoint point) {
    const int n = state.count();
    // Mouse input acts only on the list itself: while an error, the search message or the empty
    // box is shown, it does nothing.
    if (!state.failure_text.empty() || !state.list_arrived() || n == 0) return kBrowserStay;
    const int visible = std::min(n, kBrowserRows);
    // The layout is rebuilt for each event from the current entries, matching what draw_list lays
    // out.
    const ListBoxLayout layout = layout_list_box(
        font, public_list_spec(font, state, public_list_columns(font, entries_of(state)), &kTitle));
    const ListHit hit = hit_test_list_box(font, layout, visible, point);
    if (event.type == SDL_EVENT_MOUSE_MOTION) {
        if (event.motion.state == 0 && hit.kind == 1 && hit.row != state.cursor && hit.row < n)
            state.cursor = hit.row;
        return kBrowserStay;
    }
    if (event.button.button != SDL_BUTTON_LEFT) return kBrowserStay;
    if (event.type == SDL_EVENT_MOUSE_BUTTON_DOWN) {
        // pressed keeps the hit kind of the press, so the release can tell whether the back button
        // was both pressed and released.
        state.pressed = hit.kind;
        int view[2] = {state.first, state.cursor};
        const bool on_row =
            list_nav_click(view, layout, hit, visible, n, static_cast<int>(point.y));
        state.first = view[0];
        state.cursor = view[1];
        if (on_row) {
            state.selected = state.first + state.cursor;
            return state.join_selected();
        }
        return kBrowserStay;
    }
    const bool done = hit.kind == 5 && state.pressed == 5;
    state.pressed = 0;
    if (done) {
        play(state.sound, 20);
        return kBrowserBack;
    }
    return kBrowserStay;
}

void browser_step(LobbyBrowserState& state, std::uint64_t now_ms) {
    // The flow gets the time as a signed millisecond count; browser_follow then brings the view in
    // line with whatever the step changed.
    state.flow->step(static_cast<std::int64_t>(now_ms));
    browser_follow(state, now_ms);
}

void browser_follow(LobbyBrowserState& state, std::uint64_t now_ms) {
    net::LobbyFlow& flow = *state.flow;
    // The failure is captured once, sanitized and cut to kShownErrorLength, with a fixed text when
    // that leaves nothing. It then stays until the screen closes and stops the timed refresh.
    if (flow.state == net::kFlowFailed && state.failure_text.empty()) {
        state.failure_text = sanitize_ascii(flow.error_text, kShownErrorLength);
        if (state.failure_text.empty()) state.failure_text = "CONNECTION FAILED";
        log_info("lobby: browser shows \"%s\"", state.failure_text.c_str());
        play(state.sound, 20);
    }
    if (state.failure_text.empty() && flow.state == net::kFlowIdle &&
        now_ms - state.last_refresh_ms >= kBrowserRefreshMs) {
        flow.browse();
        state.last_refresh_ms = now_ms;
    }
    const int n = state.count();
    // The count is logged only when it changes, so repeated lists of the same size do not flood
    // the log.
    if (state.list_arrived() && n != state.logged_count) {
        log_info("lobby: browser lists %d lobbies", n);
        state.logged_count = n;
    }
    if (flow.list_generation != state.applied_generation) {
        state.applied_generation = flow.list_generation;
        // On each new list the last selected lobby is looked up by code. If it is still listed,
        // the view scrolls only when it falls outside the shown rows. Example: 8 rows, 20 entries,
        // first 0, found at 15: first becomes min(12, 15) = 12 and the cursor 3.
        if (!state.selected_code.empty()) {
            const auto& entries = flow.public_lobbies;
            const auto found = std::find_if(
                entries.begin(), entries.end(),
                [&](const net::PublicLobbyEntry& e) { return e.code == state.selected_code; });
            if (found != entries.end()) {
                const int f = static_cast<int>(found - entries.begin());
                if (f < state.first || f >= state.first + kBrowserRows) {
                    state.first = std::min(std::max(n - kBrowserRows, 0), f);
                }
                state.cursor = f - state.first;
            }
        }
    }
    // The clamps run every frame, so a list that shrank leaves first and cursor inside it; for an
    // empty list both end at 0.
    state.first = std::clamp(state.first, 0, std::max(n - kBrowserRows, 0));
    state.cursor = std::clamp(state.cursor, 0, std::max(std::min(n, kBrowserRows) - 1, 0));
    if (state.first + state.cursor >= n) state.cursor = std::max(n - state.first - 1, 0);
    state.selected = state.first + state.cursor;
    // selected_code follows the cursor every frame, and the next list uses it to restore the
    // selection. An empty list clears it, so no selection is restored after one.
    state.selected_code = n == 0 ? std::string() : flow.public_lobbies[state.selected].code;
}

void draw_lobby_browser(const UiContext& ui, const LobbyBrowserState& state) {
    // The error box wins over every other state, then the search message, then the list or the
    // empty box.
    if (!state.failure_text.empty()) {
        draw_box(ui, state, "NETWORK ERROR", state.failure_text);
    } else if (!state.list_arrived()) {
        draw_box(ui, state, "PUBLIC GAMES", "SEARCHING FOR GAMES...");
    } else if (state.count() > 0) {
        draw_list(ui, state);
    } else {
        draw_box(ui, state, "PUBLIC GAMES", "NO PUBLIC GAMES");
        const SDL_FRect box = message_box_rect(*ui.font, "PUBLIC GAMES", "NO PUBLIC GAMES");
        // For an empty list the two remaining hints are wrapped to the message box's width and
        // centred 10 pixels below it.
        const WrappedLines lines = wrap_items(*ui.font, {"R = REFRESH", "ESC = BACK"}, {}, box.w);
        draw_centred_lines(ui, lines.lines, box.y + box.h + 10,
                           static_cast<float>(ui_line_height(ui.font)));
    }
}

bool LobbyBrowserScreen::run_on(const ScreenContext& context, net::LobbyFlow& flow,
                                std::string& code, bool& window_closed) {
    LobbyBrowserState state;
    state.flow = &flow;
    state.sound = context.sound;
    state.skin = load_dialog_skin(context);
    // Both generations start at the flow's current value, so nothing counts as arrived, and no
    // selection is restored, until the flow's list generation changes.
    state.seen_generation = state.applied_generation = flow.list_generation;
    // The refresh timer starts now, so the first automatic refresh waits a full interval after
    // this browse.
    state.last_refresh_ms = app_ticks_ms();
    flow.browse();
    app_report("screen LobbyBrowser");
    ScreenFrame frame(context);
    for (;;) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (event.type == SDL_EVENT_QUIT) {
                window_closed = true;
                return false;
            }
            SDL_FPoint point{};
            // Events that map to logical screen coordinates go to the mouse handler; all others go
            // to browser_key, which ignores anything that is not a key press.
            const std::uint8_t result =
                event_to_logical(context.renderer, event, &point.x, &point.y)
                    ? browser_mouse(state, *frame.ui().font, event, point)
                    : browser_key(state, event, app_ticks_ms());
            if (result == kBrowserBack) return false;
            if (result == kBrowserPicked) {
                code = state.picked_code;
                return true;
            }
        }
        browser_step(state, app_ticks_ms());
        frame.begin();
        draw_lobby_browser(frame.ui(), state);
        frame.end();
    }
}

bool LobbyBrowserScreen::run(const ScreenContext& context, const net::LobbyConfig& config,
                             net::UdpTransport* transport, std::string& code, bool& window_closed) {
    // Declared in this order so that the flow goes before the connection it uses.
    net::LobbyClient client;
    net::LobbyFlow flow(with_build_fingerprint(config), transport, &client);
    // run_on does the work; this wrapper only supplies a flow and a client that both last exactly
    // as long as this call.
    return run_on(context, flow, code, window_closed);
}

}  // namespace zephon::game
