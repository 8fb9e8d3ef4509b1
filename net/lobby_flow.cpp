/*
 * Drives the lobby phase of the online setup. create, join and browse only record a request
 * through start_request; step sends it once the matchmaking link is connected and arms answer_ for
 * the reply. Each step then drains the server's messages into dispatch, fails a waiting state when
 * the link ends or an answer is overdue, sends heartbeats, and hands the Connecting and Verifying
 * states to the connection phase. The public state field, pending_request_ and answer_ carry the
 * progress from one step to the next.
 */
#include "net/lobby_flow.h"

#include <algorithm>
#include <utility>

#include "data/platform/log.h"
#include "net/lobby_client.h"
#include "net/lobby_text.h"
#include "net/lobby_writers.h"
#include "net/match_start_check.h"

namespace zephon::net {

using game::log_info;

namespace {

// Stored in pending_request_; kNoRequest means nothing is waiting to be sent, and send_pending
// resets it after sending.
enum PendingRequest : std::uint8_t { kNoRequest = 0, kCreate = 1, kJoin = 2, kList = 3 };

}  // namespace

// The real matchmaking connection behind the flow's seam.
class LobbyFlow::ClientLink final : public LobbyLink {
public:
    // Forwards every call to the LobbyClient, which it does not own.
    explicit ClientLink(LobbyClient* client) : client_(client) {}
    bool connect(const std::string& url) override { return client_->connect(url); }
    bool is_connected() const override { return client_->is_connected(); }
    LobbyLinkFailure failure() const override { return client_->failure(); }
    void poll_messages(const std::function<void(const LobbyServerMessage&)>& handler) override {
        client_->poll_messages(handler);
    }
    void send_text(const std::string& text) override { client_->send_text(text); }

private:
    LobbyClient* client_;
};

// own_link_ is declared before link_, so it already holds the ClientLink when link_ takes its
// address.
LobbyFlow::LobbyFlow(LobbyConfig config, UdpTransport* udp, LobbyClient* client)
    : config_(std::move(config)),
      udp_(udp),
      own_link_(std::make_unique<ClientLink>(client)),
      link_(own_link_.get()) {}

// The seam for tests: own_link_ stays empty and the flow does not own link.
LobbyFlow::LobbyFlow(LobbyConfig config, UdpTransport* udp, LobbyLink* link)
    : config_(std::move(config)), udp_(udp), link_(link) {}

// Users of the links hold plain pointers; they are gone before the flow by contract.
LobbyFlow::~LobbyFlow() = default;

// Only prepares the request. The text is sent by step once is_connected holds, so a request made
// while the link is still opening is not lost.
void LobbyFlow::start_request(std::uint8_t request) {
    error_text.clear();
    answer_.cancel();  // what the last request waited for is moot
    pending_request_ = request;
    state = kFlowRequesting;
    if (!link_->is_connected()) link_->connect(config_.matchmaker_url);
}

// Only from Idle or Failed. The fields are kept for send_pending, which may run several steps
// later.
void LobbyFlow::create(const std::string& name, bool is_public, std::int32_t max) {
    if (state != kFlowIdle && state != kFlowFailed) return;
    lobby_name = name;
    public_lobby_ = is_public;
    max_seats = max;
    start_request(kCreate);
}

void LobbyFlow::join(const std::string& code) {
    if (state != kFlowIdle && state != kFlowFailed) return;
    join_code = code;
    start_request(kJoin);
}

void LobbyFlow::browse() {
    if (state != kFlowIdle && state != kFlowFailed) return;
    start_request(kList);
}

// An unknown value returns without clearing pending_request_, so nothing is sent and nothing is
// awaited.
void LobbyFlow::send_pending() {
    switch (pending_request_) {
    case kCreate:
        link_->send_text(encode_create_lobby(public_lobby_ ? "public" : "private", lobby_name,
                                             max_seats, config_.build_hash, config_.player_name));
        answer_.expect(AwaitedAnswer::kLobby);
        break;
    case kJoin:
        link_->send_text(encode_join_by_code(join_code, config_.build_hash, config_.player_name));
        answer_.expect(AwaitedAnswer::kLobby);
        break;
    case kList:
        link_->send_text(encode_list_public(config_.build_hash));
        answer_.expect(AwaitedAnswer::kList);
        break;
    default: return;
    }
    pending_request_ = kNoRequest;
}

// Idle and Failed do nothing at all, including heartbeats, until a new request is made.
void LobbyFlow::step(std::int64_t now_ms) {
    if (state == kFlowIdle || state == kFlowFailed) return;
    if (pending_request_ != kNoRequest && link_->is_connected()) send_pending();
    // Read before the inbox is drained: every message that came before the end is in it.
    const LobbyLinkFailure ended = link_->failure();
    link_->poll_messages([this](const LobbyServerMessage& message) {
        answer_.heard(message);
        dispatch(message);
    });
    // Polled on every step because the relay's name is resolved on another thread, which may
    // finish between steps.
    finish_relay_lookup();
    check_link(ended);
    check_answer(now_ms);

    // Sends only once a seat is held, at once on the first step (last_heartbeat_ is -1) and then
    // every kHeartbeatMs. For example, steps at 0, 3000 and 5000 ms send at 0 and at 5000 ms. This
    // also runs in Connecting, Verifying and Connected.
    if (my_seat >= 0 && state != kFlowIdle && state != kFlowFailed &&
        (last_heartbeat_ == -1 || now_ms - last_heartbeat_ >= kHeartbeatMs)) {
        link_->send_text(encode_heartbeat());
        last_heartbeat_ = now_ms;
    }

    switch (state) {
    case kFlowInLobby:
        // Candidates are gathered once per lobby: after gather_candidates address_probe_ is set,
        // so later steps only advance the probe until it resolves.
        if (address_probe_pending_) {
            step_address_probe(now_ms);
        } else if (my_seat >= 0 && !address_probe_ && !candidates_sent_) {
            gather_candidates(now_ms);
        }
        break;
    case kFlowConnecting: poll_connect(now_ms); break;
    case kFlowVerifying: verify_link(now_ms); break;
    default: break;
    }
}

void LobbyFlow::set_ready(bool ready) {
    if (state == kFlowInLobby) link_->send_text(encode_set_ready(ready));
}

void LobbyFlow::start_match() {
    // Only the host's own seat may start the match, and it asks for the input_delay currently
    // held.
    if (state != kFlowInLobby || my_seat < 0 || my_seat != host_seat) return;
    link_->send_text(encode_start_match(lobby_id_, host_token_, input_delay, 0));
    answer_.expect(AwaitedAnswer::kStart);
}

// A token bucket: one token per elapsed millisecond, capped at kChatBucketMax, and kChatCost per
// message. A full bucket of 8000 sends four messages at once; after that one message every 2000
// ms. A refused send still moves last_chat_, which loses no tokens because the refill is applied
// first.
bool LobbyFlow::send_chat(const std::string& text, std::int64_t now_ms) {
    if (my_seat < 0) return false;
    const std::string clean = sanitize_chat_text(text);
    if (clean.empty()) return false;
    if (last_chat_ != -1) chat_tokens_ += now_ms - last_chat_;
    last_chat_ = now_ms;
    chat_tokens_ = std::min(chat_tokens_, kChatBucketMax);
    if (chat_tokens_ < kChatCost) return false;
    chat_tokens_ -= kChatCost;
    link_->send_text(encode_chat(clean));
    return true;
}

// Leaves the flow in Failed, where step does nothing and create, join and browse are accepted
// again.
void LobbyFlow::fail(const char* text) {
    error_text = text;
    state = kFlowFailed;
}

// The states that wait on the server fail with the link; once the match has a path of its
// own, the match goes on without the matchmaker. Messages that came before the end are
// taken first, so a refusal the server sent before it closed is what the player sees.
void LobbyFlow::check_link(LobbyLinkFailure failure) {
    if (state != kFlowRequesting && state != kFlowInLobby && state != kFlowAllocatingRelay) return;
    if (failure == LobbyLinkFailure::kNone) return;
    log_info("lobby: no connection to the matchmaker: %s", lobby_link_failure_text(failure));
    fail(lobby_link_failure_text(failure));
}

// A request the server leaves unanswered fails what waits on it; a relay asked for during
// the match is refused instead, and the match goes on over its path.
void LobbyFlow::check_answer(std::int64_t now_ms) {
    // kNone while no awaited answer is overdue.
    const LobbyLinkFailure late = answer_.check(now_ms);
    if (late == LobbyLinkFailure::kNone) return;
    log_info("lobby: the server left a request unanswered: %s", lobby_link_failure_text(late));
    // Mid-match only the relay request can be late; it is marked refused and the state is kept.
    if (state == kFlowConnected) {
        if (relay_requested_ && !relay_link) relay_refused = true;
        return;
    }
    if (state == kFlowRequesting || state == kFlowInLobby || state == kFlowAllocatingRelay) {
        fail(lobby_link_failure_text(late));
    }
}

void LobbyFlow::dispatch(const LobbyServerMessage& message) {
    switch (message.kind) {
    // The creator is the host at its own seat, and until a roster update arrives the roster lists
    // only itself.
    case kLobbyCreated:
        lobby_code = message.code;
        lobby_id_ = message.lobby_id;
        host_token_ = message.host_token;
        my_seat = message.your_seat;
        host_seat = message.your_seat;
        roster = {RosterEntry{my_seat, config_.player_name, false, true, -1}};
        state = kFlowInLobby;
        break;
    // host_seat comes from whichever roster entry is flagged as the host.
    case kJoinAccepted:
        lobby_id_ = message.lobby_id;
        my_seat = message.your_seat;
        on_roster(message.roster);
        state = kFlowInLobby;
        break;
    case kJoinRejected: on_join_rejected(message.reason); break;
    // list_generation lets the screens tell that a new list arrived, even one equal to the last. A
    // browse request returns to Idle.
    case kPublicList:
        public_lobbies = message.lobbies;
        ++list_generation;
        if (state == kFlowRequesting) state = kFlowIdle;
        break;
    case kRosterUpdate: on_roster(message.roster); break;
    case kPeerCandidates: on_peer_candidates(message.candidates_seat, message.candidates); break;
    case kStartMatch: on_start_match(message); break;
    // After the reanchor this machine is the host, under a new code, id and host token.
    case kReanchorAccepted:
        lobby_code = message.code;
        lobby_id_ = message.lobby_id;
        host_token_ = message.host_token;
        host_seat = my_seat;
        break;
    case kRelayAllocated: on_relay_allocated(message); break;
    case kLobbyChat: on_chat(message); break;
    case kLobbyError: on_error(message.error_code, message.error_message); break;
    default:
        // A known message with fields of the wrong kind; anything else unknown is silent.
        if (message.refused_kind == kStartMatch) {
            // A start with fields of the wrong kind is refused, which fails the flow instead of
            // leaving it waiting in the lobby.
            refuse_start(message.refusal);
        } else if (!message.refusal.empty()) {
            log_info("lobby: ignored a malformed server message: %s", message.refusal.c_str());
        }
        break;
    }
}

// Any reason not matched here, including an empty one, reads as a lobby that was not found.
void LobbyFlow::on_join_rejected(const std::string& reason) {
    if (reason == "build_mismatch") {
        fail("VERSION MISMATCH - UPDATE THE GAME");
    } else if (reason == "full") {
        fail("LOBBY IS FULL");
    } else if (reason == "in_progress") {
        fail("MATCH ALREADY STARTED");
    } else {
        fail("LOBBY NOT FOUND");
    }
}

// If several entries are flagged as host, the last one wins. If none is flagged, host_seat keeps
// its previous value.
void LobbyFlow::on_roster(const std::vector<RosterEntry>& entries) {
    roster = entries;
    for (const RosterEntry& entry : roster) {
        if (entry.is_host) host_seat = entry.seat;
    }
}

// Both parts are sanitized first. A line whose text becomes empty is dropped, and an empty name is
// shown as "?".
void LobbyFlow::on_chat(const LobbyServerMessage& message) {
    ChatLine line{sanitize_chat_name(message.chat_name), sanitize_chat_text(message.chat_text),
                  message.chat_seat};
    if (line.text.empty()) return;
    if (line.name.empty()) line.name.push_back('?');
    chat_log.push_back(std::move(line));
    while (chat_log.size() > kChatLines) chat_log.erase(chat_log.begin());
    ++chat_count;
}

void LobbyFlow::on_error(const std::string& code, const std::string& message) {
    // Relay errors are checked first: while a relay is being allocated or was asked for mid-match,
    // any error code is taken as the server's refusal of that relay.
    if (state == kFlowAllocatingRelay) {
        fail("RELAY UNAVAILABLE - CANNOT CONNECT");
        return;
    }
    if (state == kFlowConnected && relay_requested_ && !relay_link) {
        relay_refused = true;
        return;
    }
    std::string text;
    if (code == "build_mismatch") {
        text = "VERSION MISMATCH - UPDATE THE GAME";
    } else if (code == "not_all_ready") {
        text = "ALL PLAYERS MUST BE READY";
    } else if (code == "not_enough_players") {
        text = "NEED AT LEAST TWO PLAYERS";
    } else {
        text = message.empty() ? code : message;
    }
    // A refused request has nothing left to wait for: the screens would otherwise show
    // "CONTACTING THE SERVER..." with the refusal unseen.
    if (code == "build_mismatch" || state == kFlowRequesting) {
        fail(text.c_str());
    } else {
        // Inside the lobby any other error is only shown, and the lobby stays open.
        error_text = std::move(text);
    }
}

}  // namespace zephon::net
