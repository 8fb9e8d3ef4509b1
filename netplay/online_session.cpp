// An online session: the lobby choice, the session's socket, matchmaking connection, lobby
// flow and chat, the lobby room, and the matches over the link the flow found, wrapped so
// that a two-player match can move to a relay when the direct path dies.
#include <memory>

#include "data/platform/log.h"
#include "net/lobby_client.h"
#include "net/migrating_transport.h"
#include "net/path_failover.h"
#include "net/udp_transport.h"
#include "netplay/chat_overlay.h"
#include "netplay/join_code_screen.h"
#include "netplay/lobby_browser.h"
#include "netplay/lobby_relay_allocator.h"
#include "netplay/lobby_room.h"
#include "netplay/netplay_runner.h"
#include "netplay/network_menus.h"

namespace zephon::game {

namespace {

// The failover's watch: how long a stalled or silent direct path is borne, and how long a
// relay may take to come and to prove itself.
net::FailoverConfig lobby_failover_config(std::uint32_t link_token) {
    net::FailoverConfig config;
    config.stall_ms = 3000;
    config.min_packets = 30;
    config.silent_ms = 10000;
    config.widen_ms = 1500;
    config.alloc_timeout_ms = 5000;
    config.probe_timeout_ms = 20000;
    config.gap_reset_ms = 1000;
    config.link_token = link_token;
    return config;
}

LobbyChoice cancelled(bool window_closed) {
    LobbyChoice choice;
    choice.result = window_closed ? 12 : 0;
    return choice;
}

}  // namespace

void request_lobby(net::LobbyFlow& flow, const net::LobbyConfig& config, const LobbyChoice& choice,
                   bool host, bool is_public) {
    if (host) {
        flow.create(config.player_name, is_public, choice.max_seats);
    } else {
        flow.join(choice.code);
    }
}

LobbyChoice NetplayRunner::choose_lobby(const ScreenContext& context,
                                        const net::LobbyConfig& config, bool host, bool browse) {
    bool window_closed = false;
    LobbyChoice choice;
    if (host) {
        int count = 2;
        if (!PlayerCountMenu::run(context, count, window_closed)) return cancelled(window_closed);
        choice.max_seats = count;
    } else if (browse) {
        // The browser's connection is its own; the session opens a fresh socket afterwards.
        net::UdpTransport socket;
        if (!socket.open(0)) {
            log_warn("lobby: cannot open a UDP socket");
            return cancelled(false);
        }
        if (!LobbyBrowserScreen::run(context, config, &socket, choice.code, window_closed))
            return cancelled(window_closed);
    } else if (!JoinCodeScreen::run(context, choice.code, window_closed)) {
        return cancelled(window_closed);
    }
    choice.chosen = true;
    return choice;
}

std::uint8_t NetplayRunner::run_online(bool host, bool browse, bool is_public) {
    const ScreenContext context = seams.screen_context();
    const net::LobbyConfig config = lobby_config();
    const LobbyChoice choice = choose_lobby(context, config, host, browse);
    if (!choice.chosen) return choice.result;

    // Created in this order and torn down in the reverse one on every way out.
    net::UdpTransport socket;
    if (!socket.open(0)) {
        log_warn("lobby: cannot open a UDP socket");
        return 0;
    }
    net::LobbyClient client;
    net::LobbyFlow flow(with_build_fingerprint(config), &socket, &client);
    LobbyChatOverlay chat(&flow);

    request_lobby(flow, config, choice, host, is_public);
    const LobbyRoomInfo info{choice.code, host ? choice.max_seats : 0, host};
    const LobbyStart start = LobbyRoomScreen::run(context, flow, &chat, info);
    if (start.closed) return 12;
    if (!start.started) return 0;
    return run_lobby_match(flow, &chat, start);
}

std::uint8_t NetplayRunner::run_lobby_match(net::LobbyFlow& flow, LobbyChatOverlay* chat,
                                            const LobbyStart& start) {
    net::MigratingTransport link(flow.active_transport());
    LobbyRelayAllocator allocator(&flow);
    std::unique_ptr<net::PathFailover> failover;
    if (wants_failover(flow.relay_link != nullptr, start.all_seats)) {
        failover = std::make_unique<net::PathFailover>(
            &link, flow.active_transport(), &allocator,
            lobby_failover_config(flow.link_token(flow.my_seat)));
    }
    const NetSeats seats{start.local_seats, start.all_seats, start.is_host};
    const SetupResult setup = setup_match(&link, seats, start.seed, chat);
    // A half-typed message is dropped: the chat is not shown again once play begins.
    if (chat != nullptr) chat->close();
    if (setup.result == 12) return 12;
    if (setup.result != 0) return 0;
    return play_matches(&link, seats, FirstMatch{start.seed, setup.config, setup.receipt}, nullptr,
                        failover.get());
}

}  // namespace zephon::game
