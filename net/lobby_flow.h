#pragma once
// The online setup state machine. Over the matchmaking connection and the match's UDP
// socket it creates or joins a lobby (or lists the public ones), keeps the roster, chat and
// errors, and once the server starts the match finds and verifies a datagram path to the
// other players: direct, through a star hub, or through a relay. During the match it keeps
// the connection alive and answers one mid-match relay request.
//
// lobby_flow.cpp holds the lobby phase (requests, the server's messages, chat);
// lobby_connect.cpp the connection phase (candidates, probing, relay, link check);
// answer_deadline.* how long a request waits for its answer, and match_start_check.* which
// of the server's starts can be played.
//
// Main thread only; a relay the server names is looked up on a thread of its own
// (AddressLookup). Nothing blocks; every interval is measured against the time the caller
// passes in.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "net/address_lookup.h"
#include "net/answer_deadline.h"
#include "net/link_check.h"
#include "net/lobby_link_failure.h"
#include "net/lobby_messages.h"
#include "net/path_prober.h"
#include "net/relayed_transport.h"
#include "net/star_hub_transport.h"
#include "net/stun_probe_client.h"
#include "net/udp_transport.h"

namespace zephon::net {

class LobbyClient;

struct LobbyConfig {
    std::string matchmaker_url;
    std::string probe_host;
    std::uint16_t probe_port = 8081;
    std::string player_name = "PLAYER";
    std::uint32_t build_hash = 0;  // the build fingerprint
};

struct ChatLine {
    std::string name;
    std::string text;
    std::int32_t seat = -1;
    bool operator==(const ChatLine&) const = default;
};

enum LobbyFlowState : std::uint8_t {
    kFlowIdle = 0,
    kFlowRequesting = 1,
    kFlowInLobby = 2,
    kFlowConnecting = 3,
    kFlowAllocatingRelay = 4,
    kFlowVerifying = 5,
    kFlowConnected = 6,
    kFlowFailed = 7,
};

// What the flow needs of the matchmaking connection. LobbyClient is the real one; tests
// put a scripted server behind it.
class LobbyLink {
public:
    virtual ~LobbyLink() = default;
    virtual bool connect(const std::string& url) = 0;
    virtual bool is_connected() const = 0;
    // Why the link ended; kNone while it may still open or is open.
    virtual LobbyLinkFailure failure() const = 0;
    virtual void poll_messages(const std::function<void(const LobbyServerMessage&)>& handler) = 0;
    virtual void send_text(const std::string& text) = 0;
};

class LobbyFlow {
public:
    static constexpr std::int64_t kHeartbeatMs = 5000;
    static constexpr std::int64_t kChatBucketMax = 8000;
    static constexpr std::int64_t kChatCost = 2000;
    static constexpr std::size_t kChatLines = 8;
    static constexpr std::int32_t kAddressProbeMs = 2000;
    static constexpr std::int64_t kCandidateWaitMs = 6000;
    static constexpr std::int32_t kProbeTimeoutMs = 5000;
    static constexpr std::int64_t kDirectCheckMs = 7000;
    static constexpr std::int64_t kMinDirectCheckMs = 400;
    static constexpr std::int32_t kRelayCheckMs = 15000;
    // Odd, so that (seat + 1) * multiplier differs for every seat (an odd factor is a
    // bijection modulo 2^32), and the XOR with the seed keeps them apart.
    static constexpr std::uint32_t kLinkTokenMultiplier = 0x9E3779B1u;

    // udp and client must outlive the flow; the flow must outlive every user of
    // active_transport().
    LobbyFlow(LobbyConfig config, UdpTransport* udp, LobbyClient* client);
    LobbyFlow(LobbyConfig config, UdpTransport* udp, LobbyLink* link);
    ~LobbyFlow();
    LobbyFlow(const LobbyFlow&) = delete;
    LobbyFlow& operator=(const LobbyFlow&) = delete;

    // Requests; ignored unless the state is 0 or 7.
    void create(const std::string& name, bool is_public, std::int32_t max_seats);
    void join(const std::string& code);
    void browse();

    void step(std::int64_t now_ms);
    void set_ready(bool ready);
    void start_match();
    bool send_chat(const std::string& text, std::int64_t now_ms);
    void dispatch(const LobbyServerMessage& message);

    // Connection phase (lobby_connect.cpp).
    std::uint32_t link_token(std::int32_t seat) const;
    void request_relay();
    // The relayed link when there is one, else the star hub, else the UDP socket.
    Transport* active_transport();
    std::vector<HostPort> candidate_addresses(std::int32_t seat) const;
    std::int32_t peer_seat() const;
    bool at_most_two_seats() const;

    // Read by the screens and the session.
    std::string error_text;
    std::string lobby_name;
    std::string join_code;
    std::string lobby_code;
    std::vector<RosterEntry> roster;
    std::vector<PublicLobbyEntry> public_lobbies;
    std::uint32_t seed = 0;
    std::int32_t input_delay = 2;
    std::uint16_t local_seats = 0;
    std::uint16_t all_seats = 0;
    std::int32_t hub_seat = 0;
    std::vector<std::int32_t> seat_assign;
    std::unique_ptr<RelayedTransport> relay_link;
    std::unique_ptr<StarHubTransport> star_link;
    std::vector<ChatLine> chat_log;
    std::int32_t max_seats = 2;
    std::int32_t my_seat = -1;
    std::int32_t host_seat = 0;
    std::int32_t list_generation = 0;
    std::int32_t chat_count = 0;
    std::uint8_t state = kFlowIdle;
    bool relay_refused = false;

    // For tests.
    const std::string& lobby_id() const { return lobby_id_; }
    const std::vector<PeerCandidate>& own_candidates() const { return own_candidates_; }
    const PathProber* prober() const { return prober_.get(); }
    const LinkCheck* link_check() const { return link_check_.get(); }
    std::int64_t chat_tokens() const { return chat_tokens_; }

private:
    class ClientLink;

    void start_request(std::uint8_t request);
    void send_pending();
    void fail(const char* text);
    void check_link(LobbyLinkFailure failure);
    void check_answer(std::int64_t now_ms);
    void on_join_rejected(const std::string& reason);
    void on_roster(const std::vector<RosterEntry>& entries);
    void on_chat(const LobbyServerMessage& message);
    void on_error(const std::string& code, const std::string& message);

    // lobby_connect.cpp
    void step_address_probe(std::int64_t now_ms);
    void gather_candidates(std::int64_t now_ms);
    void send_candidates();
    void on_peer_candidates(std::int32_t seat, const std::vector<PeerCandidate>& list);
    void on_start_match(const LobbyServerMessage& message);
    void refuse_start(const std::string& fault);
    void poll_connect(std::int64_t now_ms);
    void begin_connect(std::int64_t now_ms);
    bool candidates_ready(const std::vector<std::int32_t>& seats, bool three_or_more, bool is_hub,
                          std::int64_t now_ms);
    void connect_pair(bool three_or_more);
    void connect_hub(const std::vector<std::int32_t>& seats);
    void fall_back_to_relay();
    bool relay_request_open() const;
    void on_relay_allocated(const LobbyServerMessage& message);
    void finish_relay_lookup();
    void verify_link(std::int64_t now_ms);
    void send_allocate_relay();
    std::vector<std::int32_t> seat_list() const;

    LobbyConfig config_;
    UdpTransport* udp_;
    std::unique_ptr<ClientLink> own_link_;  // set when built over a LobbyClient
    LobbyLink* link_;
    std::string lobby_id_;
    std::string host_token_;
    std::unique_ptr<StunProbeClient> address_probe_;
    std::vector<PeerCandidate> own_candidates_;
    std::vector<std::vector<HostPort>> peer_candidates_;  // distinct, usable, a few per seat
    std::unique_ptr<PathProber> prober_;
    std::unique_ptr<LinkCheck> link_check_;
    // A relay allocation whose address is being looked up.
    struct PendingRelay {
        std::unique_ptr<AddressLookup> lookup;
        std::uint16_t port = 0;
        std::array<std::uint8_t, kRelayTokenBytes> token{};
        std::int32_t peer = -1;
    };
    std::unique_ptr<PendingRelay> relay_lookup_;
    AnswerDeadline answer_;
    std::int64_t last_heartbeat_ = -1;
    std::int64_t candidate_wait_start_ = -1;
    std::int64_t connect_start_ = -1;
    std::int64_t last_chat_ = -1;
    std::int64_t chat_tokens_ = kChatBucketMax;
    std::uint8_t pending_request_ = 0;
    bool public_lobby_ = false;
    bool candidates_sent_ = false;
    bool address_probe_pending_ = false;
    bool relay_fallback_used_ = false;
    bool relay_requested_ = false;
};

}  // namespace zephon::net
