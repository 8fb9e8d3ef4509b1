/*
 * Runs the network play menu and the session each choice starts: an online host, join or browse,
 * or a direct LAN host or join. A LAN session first opens a UDP socket and connects through the
 * LAN screens, then sets up the first match. It then plays matches until the window closes or no
 * rematch is asked for. Each rematch goes through match setup again on the same link and seats,
 * with a seed moved on by a fixed step and round numbers that carry on from the last match.
 */
#include "data/platform/log.h"
#include "net/udp_transport.h"
#include "netplay/lan_screens.h"
#include "netplay/match_loop.h"
#include "netplay/netplay_runner.h"
#include "netplay/network_menus.h"
#include "netplay/round_scoring.h"

namespace zephon::game {

namespace {

constexpr std::uint16_t kLanPort = 8000;
constexpr std::uint32_t kLanHostSeed = 0x1234;
constexpr std::uint32_t kRematchSeedStep = 0x9E3779B9u;
constexpr std::int32_t kRoundNumbers = 1024;

// Choice codes returned by NetworkGameMenu::run; the switch below maps each one to a kind of
// session.
constexpr std::uint8_t kMenuWindowClosed = 1;
constexpr std::uint8_t kMenuHostPrivate = 2;
constexpr std::uint8_t kMenuHostPublic = 3;
constexpr std::uint8_t kMenuJoinByCode = 4;
constexpr std::uint8_t kMenuBrowse = 7;
constexpr std::uint8_t kMenuHostLan = 5;
constexpr std::uint8_t kMenuJoinLan = 6;

}  // namespace

// Returns the window-closed outcome or the chosen session's outcome; backing out or any unlisted
// code gives 0. Of run_online's three flags, the first is true for the two host entries, the
// second only for browsing, and the third only for public hosting.
std::uint8_t NetplayRunner::run_network_menu() {
    switch (NetworkGameMenu::run(seams.screen_context(), true)) {
    case kMenuWindowClosed: return kOutcomeWindowClosed;
    case kMenuHostPrivate: return run_online(true, false, false);
    case kMenuHostPublic: return run_online(true, false, true);
    case kMenuJoinByCode: return run_online(false, false, false);
    case kMenuBrowse: return run_online(false, true, false);
    case kMenuHostLan: return run_lan_session(true);
    case kMenuJoinLan: return run_lan_session(false);
    default: return 0;  // backed out
    }
}

std::uint8_t NetplayRunner::run_lan_join() { return run_lan_session(false); }

// The socket is a local, so every match and rematch of this session runs within this call.
std::uint8_t NetplayRunner::run_lan_session(bool hosting) {
    net::UdpTransport socket;
    const LanConnectScreens screens{seams.screen_context()};
    // The host passes the fixed seed; for both roles, the seed used from here on is read from
    // lan.seed.
    const LanResult lan =
        hosting ? screens.host(socket, kLanPort, kLanHostSeed) : screens.join(socket, kLanPort);
    // A closed window is checked before the connection, so closing during connect never falls back
    // to the menu as a failed connect.
    if (lan.closed) return kOutcomeWindowClosed;
    if (!lan.connected) return 0;
    const NetSeats seats = hosting ? kDirectHostSeats : kDirectGuestSeats;
    SetupResult setup = setup_match(&socket, seats, lan.seed, nullptr);
    if (setup.result == kOutcomeWindowClosed) return kOutcomeWindowClosed;
    // Any setup result other than success or a closed window ends the session quietly with 0.
    if (setup.result != 0) return 0;
    // LAN play has no chat overlay and no path failover, so both are null.
    return play_matches(&socket, seats,
                        FirstMatch{lan.seed, std::move(setup.config), setup.receipt}, nullptr,
                        nullptr);
}

// args is filled once and reused for every match; it points at the locals config and continuation.
// A rematch therefore only replaces config in place and updates the receipt.
std::uint8_t NetplayRunner::play_matches(net::Transport* link, NetSeats seats,
                                         const FirstMatch& first, ChatOverlay* chat,
                                         net::PathFailover* failover) {
    MatchContinuation continuation;
    sim::MatchConfig config = first.config;
    std::uint32_t seed = first.seed;
    NetMatchArgs args;
    args.runner = this;
    args.seams = &seams;
    args.link = link;
    args.seats = seats;
    args.config = &config;
    args.receipt = first.receipt;
    args.continuation = &continuation;
    args.failover = failover;
    std::uint8_t result = run_net_match(args);
    while (result != kOutcomeWindowClosed && continuation.rematch) {
        // The match loop left the round base at the last round played; the rematch's
        // rounds carry on from the next number, so no tick of the old match is reused.
        continuation.round_base = (continuation.round_base + 1) % kRoundNumbers;
        // Unsigned addition, so the seed wraps modulo 2^32 rather than overflowing.
        seed += kRematchSeedStep;
        log_info("netplay: rematch seed 0x%08X first tick %u", seed,
                 round_first_tick(continuation.round_base, 0));
        SetupResult setup = setup_match(link, seats, seed, chat);
        if (setup.result == kOutcomeWindowClosed) return kOutcomeWindowClosed;
        if (setup.result != 0) return 0;
        // Moving into config updates the object that args.config already points at.
        config = std::move(setup.config);
        args.receipt = setup.receipt;
        result = run_net_match(args);
    }
    return result;
}

}  // namespace zephon::game
