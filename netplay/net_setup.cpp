/*
 * Runs the pre-match setup over the network. setup_match builds a configuration sync and a setup
 * link over the transport. The host goes through player setup, level select, building the
 * configuration and waiting for guests. A guest loops over whichever setup screen the link says is
 * current until the link settles, the host is lost or the user backs out. Results use 0 to
 * proceed, 1 to back out and kOutcomeWindowClosed for a closed window; a guest's successful result
 * also carries the synced configuration and its receipt.
 */
#include "netplay/net_setup.h"

#include "app/app_clock.h"
#include "app/backdrop_name.h"
#include "app/match_runner.h"
#include "app/screens/level_select.h"
#include "app/screens/player_setup.h"
#include "app/screens/waiting_spinner.h"
#include "net/match_config_sync.h"
#include "netplay/display_pacing.h"
#include "netplay/net_message.h"
#include "netplay/net_setup_link.h"
#include "netplay/netplay_runner.h"
#include "netplay/screen_frame.h"
#include "presentation/asset_store.h"
#include "presentation/audio/audio_engine.h"
#include "presentation/audio/sound_sink.h"

namespace zephon::game {

namespace {

// A result with no configuration and no receipt, for every early exit.
SetupResult outcome(std::uint8_t result) { return SetupResult{result, {}, {}}; }

// A setup screen's result as the setup reports it: a closed window stays 12, every other
// way out but acceptance is a back-out.
std::uint8_t screen_result(ScreenOutcome outcome) {
    if (outcome == kOutcomeWindowClosed) return kOutcomeWindowClosed;
    return outcome == 0 ? 0 : 1;
}

}  // namespace

// Clears to black, draws the backdrop at its native size from the top-left when it is loaded, and
// then the spinner, which receives the frame counter.
void draw_guest_wait(const ScreenContext& context, const std::string& backdrop,
                     std::uint32_t* counter) {
    SDL_SetRenderDrawColor(context.renderer, 0, 0, 0, 255);
    SDL_RenderClear(context.renderer);
    if (context.assets != nullptr) {
        const Picture& picture = context.assets->picture(backdrop);
        if (picture.texture != nullptr) {
            const SDL_FRect rect{0, 0, static_cast<float>(picture.width),
                                 static_cast<float>(picture.height)};
            SDL_RenderTexture(context.renderer, picture.texture, nullptr, &rect);
        }
    }
    draw_waiting_spinner(context, counter);
}

SetupResult NetplayRunner::setup_match(net::Transport* link, NetSeats seats, std::uint32_t seed,
                                       ChatOverlay* chat) {
    // The remote seats: every seat in the match that is not local.
    const std::uint16_t others = static_cast<std::uint16_t>(seats.all_seats & ~seats.local_seats);
    net::MatchConfigSync sync(link, seats.is_host, seats.local_seats, seats.all_seats,
                              kSetupTimeoutMs);
    SyncSetupExchange exchange(sync, seats.local_seats, others);
    NetSetupLink setup{&exchange, seats.local_seats, others, seats.is_host};
    return seats.is_host ? host_setup(setup, sync, seed, chat) : guest_setup(setup, sync, chat);
}

SetupResult NetplayRunner::host_setup(NetSetupLink& link, net::MatchConfigSync& sync,
                                      std::uint32_t seed, ChatOverlay* chat) {
    // The host's current seat kinds and devices seed the link before the first screen is shown.
    link.seed_seats(seams.seat_kind->data(), seams.seat_device->data());
    PlayerSetupArgs players{seams.screen_context(),
                            seams.setup_state(),
                            seams.campaign_state(),
                            seams.match_backdrop(),
                            link,
                            chat};
    // Backing out of either screen ends setup before any configuration is built.
    if (const std::uint8_t r = screen_result(run_player_setup(players)); r != 0) return outcome(r);
    LevelSelectArgs level{seams.screen_context(), seams.map_select_state(), link, chat};
    if (const std::uint8_t r = screen_result(run_level_select(level)); r != 0) return outcome(r);

    const MatchRunner runner{seams.screen_context(), seams.match_runner_state()};
    // The configuration is built from the runner state the two screens left, with the given seed,
    // and set on the sync before waiting, so the guests can receive it. The result keeps it even
    // when await_guests returns 1 or the window-closed code.
    SetupResult result{0, runner.build_round_config(seed), {}};
    sync.set_config(result.config);
    result.result = await_guests(link, chat);
    return result;
}

SetupResult NetplayRunner::guest_setup(NetSetupLink& link, const net::MatchConfigSync& sync,
                                       ChatOverlay* chat) {
    // The setup screens may change the flag; the match sets it again from the configuration.
    struct PutBack {
        bool* flag;
        bool value;
        ~PutBack() { *flag = value; }
    } const put_back{seams.team_play, *seams.team_play};

    for (;;) {
        const ScreenContext context = seams.screen_context();
        ScreenOutcome shown = 0;
        // The link decides which screen the guest sees, so a screen that returns because the host
        // moved on is followed by the other one.
        if (link.in_map_select()) {
            LevelSelectArgs level{context, seams.map_select_state(), link, chat};
            shown = run_level_select(level);
        } else {
            PlayerSetupArgs players{
                context, seams.setup_state(), seams.campaign_state(), seams.match_backdrop(), link,
                chat};
            shown = run_player_setup(players);
        }
        if (shown == kOutcomeWindowClosed) return outcome(kOutcomeWindowClosed);
        // A settled link wins over a back-out: if the guest pressed back just as the configuration
        // arrived, the match still goes ahead.
        if (link.settled()) {
            if (!settle_guest_ack(link, chat)) return outcome(kOutcomeWindowClosed);
            return SetupResult{0, sync.config, sync.receipt()};
        }
        if (link.lost())
            return outcome(show_net_message(context, "NETWORK ERROR", "THE HOST LEFT THE GAME"));
        // A result of 0 without settling simply loops to show the current screen again.
        if (shown != 0) return outcome(1);
    }
}

bool NetplayRunner::settle_guest_ack(const NetSetupLink& link, ChatOverlay* chat) {
    // The copy lets the const caller's link stay untouched while this one is pumped.
    NetSetupLink pumped = link;
    return pump_for_ms(kGuestAckLingerMs, [&] {
        pumped.pump();
        if (chat != nullptr) chat->tick();
    });
}

std::uint8_t NetplayRunner::await_guests(NetSetupLink& link, ChatOverlay* chat) {
    ScreenContext context = seams.screen_context();
    // An empty table stands in when the context has no value table.
    static const ValueTable kNoValues;
    const std::string backdrop =
        glue_backdrop_name((*seams.app_seed)[0], context.values ? *context.values : kNoValues);
    DisplayPacer pacer(context.window);
    std::uint32_t spinner = 0;
    // Returns before any drawing when the guests have already settled.
    if (link.settled()) return 0;
    app_report("screen AwaitGuests");
    for (;;) {
        // Refreshed every frame so that window or renderer changes are picked up.
        context = seams.screen_context();
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (event.type == SDL_EVENT_QUIT) return kOutcomeWindowClosed;
            // Chat gets each event first, and an event it consumes skips the Escape check.
            if (chat != nullptr && chat->handle_event(event, context)) continue;
            if (is_key_press(event) && event.key.key == SDLK_ESCAPE) {
                if (context.sound != nullptr) context.sound->play(20);
                return 1;
            }
        }
        link.pump();
        if (chat != nullptr) chat->tick();
        // A lost guest shows the error page; its 1 or window-closed code becomes the setup result.
        if (link.lost()) return show_net_message(context, "NETWORK ERROR", "THE OTHER PLAYER LEFT");
        pump_music(context.sound);
        draw_guest_wait(context, backdrop, &spinner);
        if (chat != nullptr) chat->draw(context);
        app_present(context.renderer);
        pacer.pace();
        // Settling is checked after the frame is presented, so at least one waiting frame is
        // shown.
        if (link.settled()) return 0;
    }
}

}  // namespace zephon::game
