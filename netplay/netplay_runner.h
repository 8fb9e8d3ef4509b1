#pragma once
// The one entry object of networked play. The shell builds it on the seams of the
// application object and calls one entry; every screen record is made fresh from the seams
// on demand, and the runner owns nothing the seams point to. Each netplay concern adds its
// operations in a file of its own.
#include <cstdint>
#include <optional>
#include <string>

#include "app/netplay_seams.h"
#include "net/lobby_flow.h"
#include "net/match_config_sync.h"
#include "sim/match_config.h"

namespace zephon::net {
struct ConfigReceipt;
class MatchConfigSync;
class PathFailover;
class Transport;
class UdpTransport;
}  // namespace zephon::net

namespace zephon::game {

// The seats of one networked match as seen from this machine (bits 0 to 9).
struct NetSeats {
    std::uint16_t local_seats = 0;
    std::uint16_t all_seats = 0;
    bool is_host = false;
    bool operator==(const NetSeats&) const = default;
};

// The command-line and LAN matches: the host plays seat 0, the joining side seat 1.
inline constexpr NetSeats kDirectHostSeats{0x001, 0x003, true};
inline constexpr NetSeats kDirectGuestSeats{0x002, 0x003, false};

// The project runs no public matchmaking server: the default address lies in the reserved
// ".invalid" domain, which never resolves, so online play needs "--matchmaker" or
// ZEPHON_MATCHMAKER_URL and nothing ever contacts a stranger's machine by default.
inline constexpr const char* kDefaultMatchmakerUrl = "wss://matchmaker.invalid/ws";
inline constexpr std::uint16_t kDefaultProbePort = 8081;
inline constexpr const char* kMatchmakerUrlVariable = "ZEPHON_MATCHMAKER_URL";
inline constexpr const char* kProbeHostVariable = "ZEPHON_MATCHMAKER_STUN_HOST";
inline constexpr const char* kProbePortVariable = "ZEPHON_MATCHMAKER_STUN_PORT";

// The environment variable's value, empty when unset.
std::string env_string(const char* name);
// The host of "scheme://host:port/path", or of "host:port/path"; empty for an empty URL.
std::string url_host(const std::string& url);
// A decimal port in 1..65535, or 0 for anything else (empty, letters, 0, too large).
std::uint16_t parse_probe_port(const std::string& text);
// The name the other players see: the node name cleaned to printable ASCII (the JSON
// writer refuses bytes that are not UTF-8), "PLAYER" when nothing is left.
std::string lobby_player_name(const std::string& node_name);
// A copy with this build's fingerprint filled in; every lobby flow is built from one.
net::LobbyConfig with_build_fingerprint(const net::LobbyConfig& config);

struct NetSetupLink;
struct LobbyStart;
class ChatOverlay;
class LobbyChatOverlay;

// What the lobby choice screens decided: a lobby to host (empty code) or to join.
struct LobbyChoice {
    std::uint8_t result = 0;  // when nothing was chosen: 0 backed out, 12 window closed
    std::string code;
    std::int32_t max_seats = 2;
    bool chosen = false;
};

// Hosting creates a lobby named after the player; joining names the chosen code.
void request_lobby(net::LobbyFlow& flow, const net::LobbyConfig& config, const LobbyChoice& choice,
                   bool host, bool is_public);

// What the first match of a session starts from; a guest's receipt is how it acknowledged
// the configuration, which its first round goes on acknowledging.
struct FirstMatch {
    std::uint32_t seed = 0;
    sim::MatchConfig config;
    std::optional<net::ConfigReceipt> receipt;
};

// The outcome of a network match setup: 0 with the agreed configuration, 1 when the player
// backed out or the other machine was lost, 12 when the window was closed.
struct SetupResult {
    std::uint8_t result = 1;
    sim::MatchConfig config;
    std::optional<net::ConfigReceipt> receipt;  // a guest's, with the configuration
};

class NetplayRunner {
public:
    explicit NetplayRunner(NetplaySeams seams) : seams(std::move(seams)) {}

    // --- Sessions started from the menus (session_flow.cpp) ------------------------------
    // Screen 9: 12 when the window was closed, else the session's outcome.
    std::uint8_t run_network_menu();
    // Screen 10: joining a LAN game by address.
    std::uint8_t run_lan_join();
    // A LAN session: connect, agree the setup, play. The socket is closed on return.
    std::uint8_t run_lan_session(bool hosting);
    // Match after match over one link while the machines agree a rematch: 12 when the
    // window was closed, 0 when a rematch setup ended without a match, else the last
    // match's result.
    std::uint8_t play_matches(net::Transport* link, NetSeats seats, const FirstMatch& first,
                              ChatOverlay* chat, net::PathFailover* failover);

    // --- The network match setup (net_setup.cpp) ---------------------------------------
    // Agrees the first round's configuration over the link: the host's player setup and
    // level select, followed live by every guest.
    SetupResult setup_match(net::Transport* link, NetSeats seats, std::uint32_t seed,
                            ChatOverlay* chat);
    SetupResult host_setup(NetSetupLink& link, net::MatchConfigSync& sync, std::uint32_t seed,
                           ChatOverlay* chat);
    // The seams' team-play flag is put back however the setup returns.
    SetupResult guest_setup(NetSetupLink& link, const net::MatchConfigSync& sync,
                            ChatOverlay* chat);
    // Keeps acknowledging for a moment after the configuration arrived; false when the
    // window was closed.
    bool settle_guest_ack(const NetSetupLink& link, ChatOverlay* chat);
    // The host's wait for every acknowledgement: 0 all in, 1 left or lost, 12 closed.
    std::uint8_t await_guests(NetSetupLink& link, ChatOverlay* chat);

    // --- Online sessions (online_session.cpp) ------------------------------------------
    // One session from the lobby choice to the last rematch; 12 when the window was closed.
    std::uint8_t run_online(bool host, bool browse, bool is_public);
    // The player count, the public list or the code entry; no session object exists yet.
    LobbyChoice choose_lobby(const ScreenContext& context, const net::LobbyConfig& config,
                             bool host, bool browse);
    // The matches of a started lobby over the link the flow found.
    std::uint8_t run_lobby_match(net::LobbyFlow& flow, LobbyChatOverlay* chat,
                                 const LobbyStart& start);

    // The matchmaking configuration: command line, then environment, then the default.
    net::LobbyConfig lobby_config() const;
    std::string matchmaker_url() const;
    std::string stun_host() const;
    std::uint16_t stun_port() const;
    // Role 1 hosts; any other role joins.
    bool is_host() const;

    // The command-line match (cli_match.cpp): 1 when it cannot start, else the match's
    // result (12 when the window was closed).
    std::uint8_t run_direct();
    // Agrees the one configuration of a command-line match; true when both sides hold it.
    // A guest also gets what it acknowledged, for its first round to acknowledge again.
    bool exchange_cli_config(net::UdpTransport& socket, bool host, std::uint32_t seed,
                             sim::MatchConfig& config, std::optional<net::ConfigReceipt>& receipt);
    // The host's configuration for a command-line match: two people, no computer players,
    // no teams.
    sim::MatchConfig round_config(std::uint32_t seed) const;

    NetplaySeams seams;
};

}  // namespace zephon::game
