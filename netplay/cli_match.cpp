// The command-line match: two machines that know each other's address agree one round
// configuration over UDP and play a networked match, without menus, lobby, rematch or
// relay failover.
#include <SDL3/SDL.h>

#include <cstdlib>
#include <optional>

#include "app/launch_options.h"
#include "data/platform/log.h"
#include "data/texts/board_extras.h"
#include "data/texts/match_config_builder.h"
#include "data/texts/res_table.h"
#include "data/texts/stage_catalogue.h"
#include "net/match_config_sync.h"
#include "net/udp_transport.h"
#include "netplay/match_loop.h"
#include "netplay/net_message.h"
#include "netplay/netplay_runner.h"
#include "presentation/screen_context.h"

namespace zephon::game {
namespace {

constexpr std::int32_t kCliExchangeTimeoutMs = 15000;
constexpr std::uint64_t kGuestLingerMs = 300;
// Whole-program tests start both sides at once on a crowded machine, where loading can put
// them further apart than two players starting their machines; they lengthen the time-out
// through this variable, which nothing else reads.
constexpr const char* kTestTimeoutVariable = "ZEPHON_TEST_EXCHANGE_MS";

std::int32_t cli_exchange_timeout_ms() {
    const char* value = std::getenv(kTestTimeoutVariable);
    if (value == nullptr || *value == '\0') return kCliExchangeTimeoutMs;
    char* end = nullptr;
    const long ms = std::strtol(value, &end, 10);
    const bool usable = *end == '\0' && ms > 0 && ms <= 3600000;
    return usable ? static_cast<std::int32_t>(ms) : kCliExchangeTimeoutMs;
}

const StageCatalogue& stage_catalogue() {
    static const StageCatalogue catalogue = make_stage_catalogue();
    return catalogue;
}

}  // namespace

sim::MatchConfig NetplayRunner::round_config(std::uint32_t seed) const {
    const ScreenContext context = seams.screen_context();
    sim::MatchConfig config =
        build_match_config(*seams.scheme, 2, seed, &context.values->values, false, false);
    // Two people, no computer players, no teams.
    config.computer.fill(false);
    config.enabled.fill(false);
    config.enabled[0] = true;
    config.enabled[1] = true;
    config.team.fill(0);
    config.tuning.stage = pick_stage(*seams.tuning, seed, stage_catalogue());
    const auto extras = read_board_extras(seams.launch->install_path, config.tuning.stage,
                                          sim::kColumns, sim::kRows);
    apply_board_extras(config, extras, seed);
    return config;
}

bool NetplayRunner::exchange_cli_config(net::UdpTransport& socket, bool host, std::uint32_t seed,
                                        sim::MatchConfig& config,
                                        std::optional<net::ConfigReceipt>& receipt) {
    const std::int32_t timeout_ms = cli_exchange_timeout_ms();
    net::MatchConfigSync exchange(&socket, host, host ? 0x001 : 0x002, host ? 0x002 : 0,
                                  timeout_ms);
    if (host) exchange.set_config(round_config(seed));
    while (exchange.state != net::SyncState::Complete) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (event.type == SDL_EVENT_QUIT) return false;
        }
        exchange.step(static_cast<std::int64_t>(SDL_GetTicks()));
        if (exchange.state == net::SyncState::TimedOut) {
            log_warn(
                "netplay: match-config exchange timed out after %d ms — the peer is gone or "
                "is running a build from before the CLI exchanged configs.",
                timeout_ms);
            return false;
        }
        SDL_Delay(2);
    }
    config = exchange.config;
    receipt = exchange.receipt();
    // The host only hears that the guest has the configuration from its acknowledgements;
    // the match's first round goes on answering the host's resends after this.
    if (!host && !pump_for_ms(kGuestLingerMs,
                              [&] { exchange.step(static_cast<std::int64_t>(SDL_GetTicks())); })) {
        return false;
    }
    log_info("netplay: match config agreed (%s), stage %d", host ? "sent" : "received",
             config.tuning.stage);
    return true;
}

std::uint8_t NetplayRunner::run_direct() {
    net::UdpTransport socket;
    const std::uint16_t local_port = *seams.local_port;
    if (!socket.open(local_port)) {
        log_warn("netplay: bind failed (local port %u)", local_port);
        return 1;
    }
    const std::string& peer = *seams.peer_host;
    const std::uint16_t peer_port = *seams.peer_port;
    if (!socket.set_peer(peer, peer_port)) {
        log_warn("netplay: cannot resolve peer %s:%u", peer.c_str(), peer_port);
        return 1;
    }
    const bool host = is_host();
    const std::uint32_t seed = *seams.net_seed;
    log_info("netplay: %s  bound_port=%u  peer=%s:%u  seed=0x%08X  seat=%d",
             host ? "HOST" : "GUEST", socket.local_port(), peer.c_str(), peer_port, seed,
             host ? 0 : 1);
    sim::MatchConfig config;
    std::optional<net::ConfigReceipt> receipt;
    if (!exchange_cli_config(socket, host, seed, config, receipt)) return 1;
    NetMatchArgs args;
    args.runner = this;
    args.seams = &seams;
    args.link = &socket;
    args.seats = host ? kDirectHostSeats : kDirectGuestSeats;
    args.config = &config;
    args.receipt = receipt;
    return run_net_match(args);
}

}  // namespace zephon::game
