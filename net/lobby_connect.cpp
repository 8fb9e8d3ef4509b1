// The connection phase of the lobby flow: from the lobby's address candidates to one
// verified link per machine, and the relay requests.

#include <algorithm>
#include <bit>
#include <string>

#include "data/platform/log.h"
#include "net/host_port.h"
#include "net/lobby_flow.h"
#include "net/lobby_writers.h"
#include "net/match_start_check.h"
#include "net/socket_layer.h"

namespace zephon::net {

using game::log_info;

namespace {

// Seats are 0 to 9; a list for any other seat could only size memory.
constexpr std::int32_t kMaxSeat = 9;
// A machine publishes its local address and the one the address probe saw; a few more
// leave room for a machine with several routes.
constexpr std::size_t kMaxCandidatesPerSeat = 4;

std::uint16_t seat_bits(const std::vector<std::int32_t>& seats) {
    std::uint16_t bits = 0;
    for (const std::int32_t seat : seats) {
        if (seat >= 0 && seat <= kMaxSeat) bits = static_cast<std::uint16_t>(bits | (1u << seat));
    }
    return bits;
}

}  // namespace

std::uint32_t LobbyFlow::link_token(std::int32_t seat) const {
    return (static_cast<std::uint32_t>(seat) + 1u) * kLinkTokenMultiplier ^ seed;
}

Transport* LobbyFlow::active_transport() {
    if (relay_link) return relay_link.get();
    if (star_link) return star_link.get();
    return udp_;
}

std::vector<HostPort> LobbyFlow::candidate_addresses(std::int32_t seat) const {
    if (seat < 0 || static_cast<std::size_t>(seat) >= peer_candidates_.size()) return {};
    return peer_candidates_[static_cast<std::size_t>(seat)];
}

std::int32_t LobbyFlow::peer_seat() const {
    if (hub_seat != my_seat) return hub_seat;
    for (const std::int32_t seat : seat_assign) {
        if (seat != my_seat) return seat;
    }
    for (const RosterEntry& entry : roster) {
        if (entry.seat != my_seat) return entry.seat;
    }
    return -1;
}

bool LobbyFlow::at_most_two_seats() const { return std::popcount(all_seats) < 3; }

std::vector<std::int32_t> LobbyFlow::seat_list() const {
    if (!seat_assign.empty()) return seat_assign;
    std::vector<std::int32_t> seats;
    for (const RosterEntry& entry : roster) seats.push_back(entry.seat);
    return seats;
}

void LobbyFlow::gather_candidates(std::int64_t now_ms) {
    own_candidates_.clear();
    const std::string local = local_address_for(config_.probe_host, config_.probe_port);
    if (!local.empty()) {
        own_candidates_.push_back(
            PeerCandidate{"host", local + ":" + std::to_string(udp_->local_port()), ""});
    }
    const std::string nonce = "seat" + std::to_string(my_seat) + "-" + lobby_id_;
    address_probe_ = std::make_unique<StunProbeClient>(udp_, config_.probe_host, config_.probe_port,
                                                       nonce, kAddressProbeMs);
    candidates_sent_ = false;
    address_probe_pending_ = true;
    address_probe_->step(now_ms);
    send_candidates();
}

void LobbyFlow::send_candidates() {
    if (candidates_sent_ && !address_probe_pending_) return;
    std::vector<PeerCandidate> list = own_candidates_;
    const std::uint8_t probe =
        address_probe_ ? address_probe_->state() : static_cast<std::uint8_t>(kProbing);
    if (probe == kProbeDone) list.push_back({"reflexive", address_probe_->result_text(), ""});
    link_->send_text(encode_candidates(lobby_id_, my_seat, list));
    candidates_sent_ = true;
    if (probe != kProbing) address_probe_pending_ = false;
}

void LobbyFlow::step_address_probe(std::int64_t now_ms) {
    if (!address_probe_pending_ || !address_probe_) return;
    address_probe_->step(now_ms);
    if (address_probe_->state() != kProbing) send_candidates();
}

void LobbyFlow::on_peer_candidates(std::int32_t seat, const std::vector<PeerCandidate>& list) {
    if (seat < 0 || seat > kMaxSeat) return;
    if (peer_candidates_.size() <= static_cast<std::size_t>(seat)) {
        peer_candidates_.resize(static_cast<std::size_t>(seat) + 1);
    }
    // Every address kept here is probed five times a second, and the list comes from
    // another lobby member: only the few distinct addresses a real machine has are kept,
    // in the order received, so that nobody can aim a stream of probes anywhere.
    std::vector<HostPort>& kept = peer_candidates_[static_cast<std::size_t>(seat)];
    kept.clear();
    for (const PeerCandidate& candidate : list) {
        if (kept.size() == kMaxCandidatesPerSeat) break;
        HostPort address;
        // Another player's address is sent to as given, so it must never be a name that
        // would cost a resolver query (or point the probes anywhere a name says).
        SocketAddress checked;
        if (split_host_port(candidate.addr, &address.host, &address.port) &&
            socket_address_for(address.host, address.port, false, checked) &&
            std::find(kept.begin(), kept.end(), address) == kept.end()) {
            kept.push_back(std::move(address));
        }
    }
}

void LobbyFlow::on_start_match(const LobbyServerMessage& message) {
    // Only a lobby starts a match: a repeated start would replace links that the running
    // match, its failover or a link check still use.
    if (state != kFlowInLobby) {
        log_info("lobby: ignored a start message in state %d", static_cast<int>(state));
        return;
    }
    seed = message.seed;
    input_delay = message.input_delay < 1 ? 2 : message.input_delay;
    local_seats = message.local_seats_mask;
    hub_seat = message.hub_seat;
    seat_assign = message.seat_assign;
    std::uint16_t bits = seat_bits(seat_assign);
    if (bits == 0) {
        std::vector<std::int32_t> seats;
        for (const RosterEntry& entry : roster) seats.push_back(entry.seat);
        bits = seat_bits(seats);
    }
    all_seats = static_cast<std::uint16_t>(bits | local_seats);
    prober_.reset();
    // Refused before any path is looked for: a later step would fail with a reason that
    // hides the server's fault.
    const std::string fault = match_start_fault(message, my_seat, roster);
    if (!fault.empty()) {
        refuse_start(fault);
        return;
    }
    state = kFlowConnecting;
}

void LobbyFlow::refuse_start(const std::string& fault) {
    if (state != kFlowInLobby) {
        log_info("lobby: ignored a start message in state %d", static_cast<int>(state));
        return;
    }
    log_info("lobby: refused the server's start: %s", fault.c_str());
    fail(kBadMatchStartText);
}

void LobbyFlow::poll_connect(std::int64_t now_ms) {
    step_address_probe(now_ms);
    if (!prober_) {
        begin_connect(now_ms);
        return;
    }
    prober_->step(now_ms);
    if (prober_->state() == kProbeFailed) {
        fall_back_to_relay();
    } else if (prober_->state() == kProbeDone) {
        const std::vector<ProbeResult>& results = prober_->results();
        if (results.size() > 1 && !star_link) {
            // Each machine speaks for the one seat it was reached for and no other: the
            // start was refused unless every seat of the match is listed, once, and this
            // hub probed every listed seat but its own.
            std::vector<Spoke> spokes;
            for (const ProbeResult& r : results) {
                const auto own = static_cast<std::uint16_t>(
                    r.seat >= 0 && r.seat <= kMaxSeat ? 1u << r.seat : 0u);
                spokes.push_back(Spoke{r.host, r.port, r.seat, own});
            }
            // The hub that is itself the host lets no spoke speak for the authority.
            star_link = std::make_unique<StarHubTransport>(udp_, std::move(spokes),
                                                           host_seat == my_seat ? -1 : host_seat);
        }
        state = kFlowVerifying;
    }
}

void LobbyFlow::begin_connect(std::int64_t now_ms) {
    state = kFlowConnecting;
    const std::vector<std::int32_t> seats = seat_list();
    const bool three_or_more = seats.size() >= 3;
    const bool is_hub = hub_seat == my_seat;
    if (!candidates_ready(seats, three_or_more, is_hub, now_ms)) return;
    if (!three_or_more || !is_hub) {
        connect_pair(three_or_more);
    } else {
        connect_hub(seats);
    }
    if (prober_) {
        connect_start_ = now_ms;
        prober_->step(now_ms);
    }
}

bool LobbyFlow::candidates_ready(const std::vector<std::int32_t>& seats, bool three_or_more,
                                 bool is_hub, std::int64_t now_ms) {
    if (candidate_wait_start_ == -1) candidate_wait_start_ = now_ms;
    for (const std::int32_t seat : seats) {
        if (seat == my_seat) continue;
        // A spoke of a star talks to the hub alone.
        if (three_or_more && !is_hub && seat != hub_seat) continue;
        if (!candidate_addresses(seat).empty()) continue;
        if (now_ms - candidate_wait_start_ >= kCandidateWaitMs) {
            fail("NO PEER ADDRESS - CANNOT CONNECT");
        }
        return false;
    }
    return true;
}

void LobbyFlow::connect_pair(bool three_or_more) {
    const std::int32_t target = three_or_more ? hub_seat : peer_seat();
    std::vector<HostPort> addresses = candidate_addresses(target);
    if (addresses.empty()) {
        fail("NO PEER ADDRESS - CANNOT CONNECT");
        return;
    }
    prober_ = std::make_unique<PathProber>(udp_, std::move(addresses), link_token(my_seat),
                                           kProbeTimeoutMs);
}

void LobbyFlow::connect_hub(const std::vector<std::int32_t>& seats) {
    std::vector<ProbePeer> peers;
    for (const std::int32_t seat : seats) {
        if (seat == my_seat) continue;
        ProbePeer peer{seat, link_token(seat), candidate_addresses(seat)};
        if (peer.candidates.empty()) {
            fail("A PLAYER HAS NO REACHABLE ADDRESS");
            return;
        }
        peers.push_back(std::move(peer));
    }
    if (peers.empty()) {
        fail("NO PEER ADDRESS - CANNOT CONNECT");
        return;
    }
    prober_ =
        std::make_unique<PathProber>(udp_, std::move(peers), link_token(my_seat), kProbeTimeoutMs);
}

void LobbyFlow::send_allocate_relay() {
    link_->send_text(encode_allocate_relay(lobby_id_, my_seat));
    answer_.expect(AwaitedAnswer::kRelay);
}

void LobbyFlow::fall_back_to_relay() {
    if (relay_fallback_used_) return;
    if (!at_most_two_seats()) {
        fail("NO DIRECT PATH - RELAY NEEDS 2 PLAYERS");
        return;
    }
    relay_fallback_used_ = true;
    link_check_.reset();
    state = kFlowAllocatingRelay;
    send_allocate_relay();
}

bool LobbyFlow::relay_request_open() const {
    return state == kFlowAllocatingRelay ||
           (state == kFlowConnected && relay_requested_ && !relay_link);
}

void LobbyFlow::on_relay_allocated(const LobbyServerMessage& message) {
    // Only the answer to an open request is taken: an unasked allocation would replace a
    // link that the match or its failover may be using.
    if (!relay_request_open()) {
        log_info("lobby: ignored a relay allocation nobody asked for");
        return;
    }
    // One lookup at a time: each one may hold a thread until the resolver gives up.
    if (relay_lookup_) {
        log_info("lobby: ignored a relay allocation while the last one is looked up");
        return;
    }
    std::string host;
    auto pending = std::make_unique<PendingRelay>();
    pending->peer = peer_seat();
    if (split_host_port(message.relay_addr, &host, &pending->port) &&
        decode_relay_token(message.alloc_id, pending->token.data()) && pending->peer >= 0) {
        // The server may name its relay: the name is looked up off the frame loop, which
        // a slow resolver would otherwise freeze, mid-match too.
        pending->lookup = std::make_unique<AddressLookup>(host, pending->port);
        relay_lookup_ = std::move(pending);
        finish_relay_lookup();  // a dotted quad is ready at once
        return;
    }
    fail("RELAY UNAVAILABLE - CANNOT CONNECT");
}

void LobbyFlow::finish_relay_lookup() {
    if (!relay_lookup_ || !relay_lookup_->lookup->done()) return;
    const std::unique_ptr<PendingRelay> pending = std::move(relay_lookup_);
    const std::string address = pending->lookup->address();
    if (!relay_request_open()) return;
    if (address.empty()) {
        fail("RELAY UNAVAILABLE - CANNOT CONNECT");
        return;
    }
    relay_link = std::make_unique<RelayedTransport>(udp_, address, pending->port,
                                                    pending->token.data(), pending->peer);
    if (state != kFlowConnected) {
        link_check_.reset();
        state = kFlowVerifying;
    }
}

void LobbyFlow::verify_link(std::int64_t now_ms) {
    if (!link_check_) {
        if (relay_link) {
            link_check_ =
                std::make_unique<LinkCheck>(relay_link.get(), link_token(my_seat), kRelayCheckMs);
        } else {
            const std::int64_t left =
                connect_start_ == -1 ? kDirectCheckMs : kDirectCheckMs - (now_ms - connect_start_);
            Transport* path = star_link ? static_cast<Transport*>(star_link.get()) : udp_;
            link_check_ = std::make_unique<LinkCheck>(
                path, link_token(my_seat),
                static_cast<std::int32_t>(std::max(kMinDirectCheckMs, left)));
        }
    }
    link_check_->step(now_ms);
    if (link_check_->succeeded) {
        state = kFlowConnected;
    } else if (link_check_->failed) {
        if (relay_link) {
            fail("NO PATH TO THE OTHER PLAYER");
        } else if (at_most_two_seats()) {
            fall_back_to_relay();
        } else {
            fail("A PLAYER COULD NOT BE REACHED");
        }
    }
}

void LobbyFlow::request_relay() {
    if (state != kFlowConnected || relay_link || relay_requested_) return;
    if (!at_most_two_seats()) {
        relay_refused = true;
        return;
    }
    relay_requested_ = true;
    send_allocate_relay();
}

}  // namespace zephon::net
