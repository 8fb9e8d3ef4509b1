/*
 * Runs the pre-match seat table. run_player_setup resets the teams and builds a PlayerSetupScreen
 * over the application's seat arrays. It then loops, handling events, servicing the network link
 * and drawing, until a start is accepted, the user backs out or the window closes. on_key splits
 * keys into campaign, escape, start, help and seat editing; edits set dirty so net_step
 * republishes the table on a host. A guest may not edit or start; net_step copies the host's table
 * into its arrays each frame and ends the screen when the host settles or moves on. try_start
 * checks the table through start_refusal and can_start before accepting.
 */
#include "app/screens/player_setup.h"

#include <set>

#include "app/app_clock.h"
#include "app/backdrop_name.h"
#include "app/screens/campaign_notices.h"
#include "app/screens/waiting_spinner.h"
#include "app/text_template.h"
#include "data/texts/res_table.h"
#include "data/texts/scheme.h"
#include "presentation/asset_store.h"
#include "presentation/audio/audio_engine.h"
#include "presentation/audio/sound_sink.h"
#include "presentation/input/gamepads.h"

namespace zephon::game {
namespace {

// Seat kinds as stored in setup.seat_kind; seat_label also knows a kind 4.
constexpr std::int32_t kOff = 0, kComputer = 1, kKeyboard = 2, kJoystick = 3;

bool is_start_key(SDL_Keycode key) {
    return key == SDLK_RETURN || key == SDLK_SPACE || key == SDLK_KP_ENTER;
}

int open_gamepads(const ScreenContext& context) {
    return context.gamepads != nullptr ? static_cast<int>(context.gamepads->pads.size()) : 0;
}

}  // namespace

PlayerSetupLayout read_player_setup_layout(const ValueTable& values) {
    // Reads entry index of value list id as a float. Each fallback equals the struct default, so a
    // missing entry keeps the default layout.
    auto f = [&values](std::int32_t id, std::size_t index, std::int64_t fallback) {
        return static_cast<float>(values.list_value(id, index, fallback));
    };
    PlayerSetupLayout l;
    l.players_label_x = f(705, 0, 40);
    l.players_label_y = f(705, 1, 140);
    l.players_label_width = f(705, 3, 200);
    l.rows_x = f(710, 0, 70);
    l.rows_y = f(710, 1, 170);
    l.row_step = f(710, 2, 24);
    l.row_width = f(710, 3, 150);
    l.joysticks_label_x = f(715, 0, 300);
    l.joysticks_label_y = f(715, 1, 140);
    l.joysticks_label_width = f(715, 3, 170);
    l.joystick_rows_x = f(720, 0, 320);
    l.joystick_rows_y = f(720, 1, 170);
    l.joystick_row_step = f(720, 2, 24);
    l.joystick_row_width = f(720, 3, 320);
    l.help_x = f(790, 0, 320);
    l.help_y = f(790, 1, 440);
    l.help_width = f(790, 3, 300);
    // Pointer timing stays in whole seconds for draw_pointer.
    l.pointer_hold_s = values.list_value(690, 0, 2);
    l.pointer_random_s = values.list_value(690, 1, 2);
    return l;
}

// Seats alternate team 0, 1, 0, 1 by index. Then every scheme start that carries a flag and names
// player 0..9 sets that seat to team 1 for a nonzero flag, else 0; a start for player 4 with flag
// 2 moves seat 4 from team 0 to team 1.
void reset_teams(const SetupState& setup) {
    SeatInts& team = *setup.team_of;
    for (std::size_t i = 0; i < team.size(); ++i) team[i] = static_cast<std::int32_t>(i % 2);
    if (setup.scheme == nullptr) return;
    for (const SchemeStart& start : setup.scheme->starts) {
        if (!start.has_flag || start.player < 0 || start.player > 9) continue;
        team[static_cast<std::size_t>(start.player)] = start.flag != 0 ? 1 : 0;
    }
}

PlayerSetupScreen::PlayerSetupScreen(const PlayerSetupArgs& args)
    : context(args.context),
      setup(args.setup),
      campaign(args.campaign),
      backdrop_match(args.backdrop),
      link(args.link),
      chat(args.chat) {
    // Without a value table the layout keeps its defaults and the backdrop name stays empty, which
    // draw skips.
    if (context.values != nullptr) {
        layout = read_player_setup_layout(*context.values);
        if (setup.app_seed != nullptr) {
            backdrop = glue_backdrop_name((*setup.app_seed)[0], *context.values);
        }
    }
    // try_start ignores start keys until one second after construction.
    accept_after_ms = app_ticks_ms() + 1000;
    // No exchange means local play; a networked machine that is not the host is a guest.
    net = link.exchange != nullptr;
    guest = net && !link.is_host;
}

void PlayerSetupScreen::play(int group) const {
    if (context.sound != nullptr) context.sound->play(group);
}

std::string PlayerSetupScreen::text(int id, const char* fallback) const {
    return context.assets != nullptr ? context.assets->text(id, fallback) : fallback;
}

bool PlayerSetupScreen::network_players_seat(std::int32_t seat) const {
    // One bit per seat in the link's 16-bit masks; seat 3 tests 0x8 against the local and other
    // seats together.
    const auto bit = static_cast<std::uint16_t>(1u << seat);
    return ((link.local_seats | link.other_seats) & bit) != 0;
}

SeatTableView PlayerSetupScreen::seats() const {
    // A view over the application's arrays, not a copy, so read_seats on a guest writes straight
    // into them.
    return {setup.seat_kind->data(), setup.seat_device->data(), setup.team_of->data(),
            setup.team_play};
}

SetupStep PlayerSetupScreen::on_key(SDL_Keycode key) {
    if (key == SDLK_C) {
        play(20);
        // Five C presses in local play open the campaign picker. The count lives in application
        // state and resets to 0 when the picker opens.
        if (!net && setup.campaign_key_count != nullptr && ++*setup.campaign_key_count >= 5) {
            *setup.campaign_key_count = 0;
            if (!run_campaign_picker(CampaignNoticeArgs{context, campaign, backdrop_match, {}}))
                return {kOutcomeWindowClosed, true};
        }
        return {};
    }
    if (key == SDLK_ESCAPE) {
        play(20);
        play(10);
        // No last winner: the prize ring is not offered; and no round list goes on.
        if (setup.last_winner != nullptr) *setup.last_winner = -1;
        if (setup.round_list_active != nullptr) *setup.round_list_active = false;
        if (setup.round_list != nullptr) setup.round_list->clear();
        if (setup.round_index != nullptr) *setup.round_index = 0;
        // Outcome 1 sends the caller back, and done ends the screen at once.
        return {1, true};
    }
    // Start keys skip the click below because try_start plays its own.
    if (is_start_key(key)) return try_start();
    play(20);
    if (key == SDLK_F1) {
        if (run_help_over_player_setup(*this) == kOutcomeWindowClosed) {
            return {kOutcomeWindowClosed, true};
        }
        return {};
    }
    edit_seat(key);
    return {};
}

void PlayerSetupScreen::edit_seat(SDL_Keycode key) {
    const auto r = static_cast<std::size_t>(cursor_row);
    SeatInts& kind = *setup.seat_kind;
    SeatInts& device = *setup.seat_device;
    SeatInts& team = *setup.team_of;
    switch (key) {
    // Adding 9 before the modulo steps up without going negative: row 0 goes to 9.
    case SDLK_UP: cursor_row = (cursor_row + 9) % 10; break;
    case SDLK_DOWN: cursor_row = (cursor_row + 1) % 10; break;
    case SDLK_RIGHT: cycle_controller(); break;
    case SDLK_LEFT:
    case SDLK_0:
    case SDLK_O:
        // A guest may not clear seats, nor a host a seat held by a network player; the refusal
        // sound plays instead.
        if (guest || (net && network_players_seat(cursor_row))) {
            play(40);
            break;
        }
        kind[r] = kOff;
        device[r] = 0;
        dirty = true;
        break;
    case SDLK_T:
        // Only occupied seats change team, and never on a guest.
        if (guest || kind[r] == kOff) {
            play(40);
            break;
        }
        team[r] = team[r] == 0 ? 1 : 0;
        dirty = true;
        break;
    default: break;
    }
}

// Locally, Right walks Off, Computer, Keyboard 0, Keyboard 1, then Joystick 0 up to the last open
// gamepad, then back to Off. With two gamepads, Keyboard 1 goes on to Joystick 0, Joystick 1 and
// Off; with none, Keyboard 1 goes straight to Off.
void PlayerSetupScreen::cycle_controller() {
    const auto r = static_cast<std::size_t>(cursor_row);
    std::int32_t& kind = (*setup.seat_kind)[r];
    std::int32_t& device = (*setup.seat_device)[r];
    if (guest) {
        play(40);
        return;
    }
    if (net) {
        // A host may only seat or unseat computer players on the free seats.
        if (network_players_seat(cursor_row)) {
            play(40);
            return;
        }
        // A host only toggles a free seat between off and computer.
        kind = kind == kComputer ? kOff : kComputer;
        device = 0;
        dirty = true;
        return;
    }
    const int pads = open_gamepads(context);
    if (kind == kOff) {
        kind = kComputer;
        device = 0;
    } else if (kind == kComputer) {
        kind = kKeyboard;
        device = 0;
    } else if (kind == kKeyboard && device == 0) {
        device = 1;
    } else if (kind == kKeyboard && device == 1 && pads > 0) {
        kind = kJoystick;
        device = 0;
    } else if (kind == kJoystick && device >= 0 && device + 1 < pads) {
        ++device;
    } else {
        kind = kOff;
        device = 0;
    }
}

SetupStep PlayerSetupScreen::try_start() {
    play(20);
    if (guest) {
        play(40);
        return {};
    }
    // Presses that come too early are dropped silently apart from the click above.
    if (app_ticks_ms() < accept_after_ms) return {};
    switch (start_refusal()) {
    case 45: return show_error(text(45, "Two players cannot use the same controls!"));
    case 46: return show_error(text(46, "You need at least two players!"));
    case 48: return show_error(text(48, "You need at least two teams!"));
    default: break;
    }
    play(10);
    // accepted stops event polling; the run loop draws one more frame and returns 0.
    accepted = true;
    return {};
}

int PlayerSetupScreen::start_refusal() const {
    // One keyboard layout or one gamepad per seat: the code is kind * 256 + device.
    std::set<std::int64_t> seen;
    for (std::size_t i = 0; i < 10; ++i) {
        const std::int32_t kind = (*setup.seat_kind)[i];
        if (kind != kKeyboard && kind != kJoystick) continue;
        // Keyboard 1 gives 2 * 256 + 1 = 513 and joystick 0 gives 768, so the two kinds cannot
        // collide while device values stay below 256.
        const std::int64_t code = static_cast<std::int64_t>(kind) * 256 + (*setup.seat_device)[i];
        // A repeated code is reported before the player count, so two seats on one keyboard layout
        // get 45 even when there are also too few players.
        if (!seen.insert(code).second) return 45;
    }
    if (can_start()) return 0;
    // The reason follows the mode: 48 under team play, 46 otherwise.
    return setup.team_play != nullptr && *setup.team_play ? 48 : 46;
}

// Without team play, two occupied seats suffice. With it, each team needs at least one occupied
// seat, and any nonzero team counts as team 1.
bool PlayerSetupScreen::can_start() const {
    const bool teams = setup.team_play != nullptr && *setup.team_play;
    int active = 0;
    bool team_seen[2] = {false, false};
    for (std::size_t i = 0; i < 10; ++i) {
        if ((*setup.seat_kind)[i] == kOff) continue;
        ++active;
        team_seen[(*setup.team_of)[i] != 0 ? 1 : 0] = true;
    }
    return teams ? team_seen[0] && team_seen[1] : active >= 2;
}

SetupStep PlayerSetupScreen::net_step() {
    // A host publishes whenever its table changed and until the link holds a setup, sending a map
    // choice of -1 with an empty name.
    if (net && !guest && (dirty || !link.has_setup())) {
        static const std::string kNoName;
        link.send_seats(seats(), MapChoice{-1, &kNoName, 0});
        dirty = false;
    }
    link.pump();
    if (chat != nullptr) chat->tick();
    if (guest) {
        // A guest overwrites the seat arrays with the host's table each frame. It then leaves with
        // 0 once the host settled or entered map selection, or with 1 if the link was lost.
        link.read_seats(seats());
        if (link.settled() || link.in_map_select()) return {0, true};
        if (link.lost()) return {1, true};
    }
    return {};
}

ScreenOutcome run_player_setup(PlayerSetupArgs& args) {
    app_report("player setup");
    reset_teams(args.setup);
    PlayerSetupScreen screen(args);
    for (;;) {
        SDL_Event event;
        // Polling stops once a start is accepted, so keys queued behind the accepting one are left
        // unread.
        while (!screen.accepted && SDL_PollEvent(&event)) {
            if (event.type == SDL_EVENT_QUIT) return kOutcomeWindowClosed;
            // The chat overlay sees every event first and consumes what it handles.
            if (screen.chat != nullptr && screen.chat->handle_event(event, args.context)) continue;
            if (event.type == SDL_EVENT_GAMEPAD_ADDED || event.type == SDL_EVENT_GAMEPAD_REMOVED) {
                if (args.context.gamepads != nullptr) refresh_gamepads(*args.context.gamepads);
            } else if (event.type == SDL_EVENT_KEY_DOWN) {
                const SetupStep step = screen.on_key(event.key.key);
                if (step.done) return step.outcome;
            }
        }
        const SetupStep step = screen.net_step();
        if (step.done) return step.outcome;
        pump_music(args.context.sound);
        screen.draw();
        // A guest shows a spinner until the host's table arrives.
        if (screen.guest && !screen.link.has_setup()) {
            draw_waiting_spinner(args.context, &screen.spinner_counter);
        }
        if (screen.chat != nullptr) screen.chat->draw(args.context);
        app_present(args.context.renderer);
        app_delay_ms(2);
        // Returning after the present means the accepted table was drawn once.
        if (screen.accepted) return 0;
    }
}

}  // namespace zephon::game
