#pragma once
// The one WebSocket connection of a lobby session to the matchmaking server. The
// connection runs on an I/O thread of its own; received texts wait in an inbox that the
// main thread drains with poll_messages. No retries or reconnection: the lobby flow
// decides what to do when the link is down, and failure() tells it why.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "net/lobby_link_failure.h"
#include "net/lobby_messages.h"

namespace zephon::net {

class LobbyClient {
public:
    // One server message larger than this, or more unread texts than kInboxLimit or
    // kInboxBytes, closes the connection: a server cannot make the client hold unbounded
    // memory. The largest message a server sends is its public list; a megabyte holds
    // several thousand lobbies.
    static constexpr std::size_t kMessageLimit = 1024 * 1024;
    static constexpr std::size_t kInboxLimit = 1024;
    static constexpr std::size_t kInboxBytes = 4 * kMessageLimit;

    LobbyClient();
    // Closes with 1000 "Normal closure" and ends the I/O thread before anything it uses is
    // freed; returns at once when never connected.
    ~LobbyClient();
    LobbyClient(const LobbyClient&) = delete;
    LobbyClient& operator=(const LobbyClient&) = delete;

    // Starts the one connection attempt of this client ("ws" or "wss", scheme in any
    // case). False for an empty URL and for plain ws:// to a host that is not loopback
    // (the host token and lobby id would travel in clear text). Whether the connection
    // opens shows later in is_connected; later calls do nothing.
    bool connect(const std::string& url);
    bool is_connected() const;
    // Why the connection attempt or the open connection ended (a refused URL included);
    // kNone while it may still open or is open, and after a close this machine asked for.
    LobbyLinkFailure failure() const;
    // Hands every waiting text, parsed, to the handler in arrival order; an empty handler
    // drops them unread.
    void poll_messages(const std::function<void(const LobbyServerMessage&)>& handler);
    // One text frame; dropped while the connection is not open.
    void send_text(const std::string& text);

    void send_create_lobby(const std::string& visibility, const std::string& lobby_name,
                           int max_seats, std::uint32_t build_hash, const std::string& player_name);
    void send_join_by_code(const std::string& code, std::uint32_t build_hash,
                           const std::string& player_name);
    void send_list_public(std::uint32_t build_hash);
    void send_heartbeat();
    void send_set_ready(bool ready);
    void send_start_match(const std::string& lobby_id, const std::string& host_token,
                          int input_delay, std::uint32_t match_config_digest);
    void send_candidates(const std::string& lobby_id, int seat,
                         const std::vector<PeerCandidate>& candidates);
    void send_chat(const std::string& text);

    struct State;

private:
    std::unique_ptr<State> state_;
};

// The parts of a matchmaker URL the connection uses; exposed for its tests.
struct LobbyUrl {
    bool tls = false;
    std::string host;  // without brackets
    std::string port;  // as written, or the scheme's default
    bool port_given = false;
    std::string target;  // path and query, "/" when absent
};
// False when the scheme is neither ws nor wss or the host is missing. The scheme is
// compared without regard to case; host and path keep theirs.
bool parse_lobby_url(const std::string& url, LobbyUrl& out);
// 127.0.0.0/8, ::1 and "localhost" (any case).
bool is_loopback_host(const std::string& host);

}  // namespace zephon::net
