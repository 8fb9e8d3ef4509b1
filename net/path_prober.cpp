/*
 * Runs the probe exchange one step at a time over a shared UDP socket: each step resends probes on
 * a 200 ms beat, drains a burst of datagrams, answers the other side's probes and records replies
 * to its own. A guest finishes on its first reply and pins that address as the socket's peer; a
 * host finishes once every peer's heard address has replied.
 */
#include "net/path_prober.h"

#include <algorithm>
#include <utility>

#include "net/peer_codec.h"

namespace zephon::net {

PathProber::PathProber(UdpTransport* udp, std::vector<HostPort> candidates, std::uint32_t token,
                       std::int32_t timeout_ms)
    : udp_(udp),
      candidates_(std::move(candidates)),
      token_(token),
      timeout_ms_(timeout_ms),
      host_mode_(false) {}

// Each peer's own token is kept so on_probe can tell which seat an incoming probe belongs to.
PathProber::PathProber(UdpTransport* udp, std::vector<ProbePeer> peers, std::uint32_t token,
                       std::int32_t timeout_ms)
    : udp_(udp), token_(token), timeout_ms_(timeout_ms), host_mode_(true) {
    for (ProbePeer& peer : peers) {
        PeerState state;
        state.seat = peer.seat;
        state.token = peer.token;
        state.candidates = std::move(peer.candidates);
        peers_.push_back(std::move(state));
    }
}

void PathProber::send_probes(std::int64_t now_ms) {
    const std::vector<std::uint8_t> probe = encode_probe(token_, 0);
    last_probe_ms_ = now_ms;
    // One probe per address and batch, however often the lists name it: the lists come
    // from other machines, and must not multiply what this machine sends to anyone.
    std::vector<const HostPort*> sent;
    const auto send = [&](const HostPort& to) {
        if (std::any_of(sent.begin(), sent.end(), [&](const HostPort* p) { return *p == to; })) {
            return;
        }
        sent.push_back(&to);
        udp_->send_to(to.host, to.port, probe.data(), probe.size());
    };
    if (!host_mode_) {
        std::for_each(candidates_.begin(), candidates_.end(), send);
        return;
    }
    for (const PeerState& peer : peers_) {
        // The address the peer's probes actually came from goes first, ahead of its announced
        // candidates.
        if (peer.is_heard) send(peer.heard);
        std::for_each(peer.candidates.begin(), peer.candidates.end(), send);
    }
}

void PathProber::step(std::int64_t now_ms) {
    if (state_ != kProbing) return;
    // The time-out counts from the first step, not from construction.
    if (start_ms_ == -1) start_ms_ = now_ms;
    // The first step sends at once; with a first step at 1000, probes go out at 1000, 1200 and
    // 1400, and a step at 1150 sends none.
    if (last_probe_ms_ == -1 || now_ms - last_probe_ms_ >= kProbeInterval) send_probes(now_ms);

    std::vector<std::uint8_t> datagram;
    std::string host;
    std::uint16_t port = 0;
    for (int taken = 0;
         taken < UdpTransport::kReceiveBurst && udp_->receive_from(datagram, &host, &port);
         ++taken) {
        PeerMessage message;
        if (!decode_peer_message(datagram.data(), datagram.size(), message) ||
            message.kind != PeerMessageKind::Probe) {
            continue;
        }
        if (message.probe.reply) {
            on_reply(message.probe.token, host, port, now_ms);
            // Returning here leaves later datagrams waiting on the socket and skips the time-out
            // check.
            if (state_ == kProbeDone) return;
        } else {
            on_probe(message.probe.token, host, port);
        }
    }
    if (now_ms - start_ms_ >= timeout_ms_) state_ = kProbeFailed;
}

// Both modes send the sender's token back with the reply flag set, to the address the probe came
// from.
void PathProber::on_probe(std::uint32_t token, const std::string& host, std::uint16_t port) {
    const std::vector<std::uint8_t> reply = encode_probe(token, 1);
    udp_->send_to(host, port, reply.data(), reply.size());
    if (!host_mode_) return;
    for (PeerState& peer : peers_) {
        if (peer.token != token) continue;
        // A later probe from the same peer overwrites this, so the latest source address is the
        // one probed and matched.
        peer.heard = HostPort{host, port};
        peer.is_heard = true;
        return;
    }
}

void PathProber::on_reply(std::uint32_t token, const std::string& host, std::uint16_t port,
                          std::int64_t now_ms) {
    if (token != token_ || host.empty()) return;
    // Measured from the latest batch's stamp: a batch sent at 1200 and a reply read at 1260 give
    // 60; a clock behind the stamp gives 0.
    const auto estimate = static_cast<std::int32_t>(
        last_probe_ms_ == -1 ? 0 : std::max<std::int64_t>(0, now_ms - last_probe_ms_));
    if (!host_mode_) {
        reached_ = HostPort{host, port};
        udp_->set_peer(host, port);
        rtt_ms_ = estimate;
        results_ = {ProbeResult{-1, host, port, estimate}};
        state_ = kProbeDone;
        return;
    }
    // Only an address this side has heard probing counts: in host mode a reply is matched
    // to its peer by the address, the token being this side's own.
    for (PeerState& peer : peers_) {
        if (!peer.is_heard || peer.heard.host != host || peer.heard.port != port) continue;
        // Only the first reply from a peer sets its round trip.
        if (!peer.reached) {
            peer.reached = true;
            peer.rtt_ms = estimate;
        }
        break;
    }
    finish_if_all();
}

void PathProber::finish_if_all() {
    // With no peers the host never finishes here and can only time out.
    if (peers_.empty()) return;
    for (const PeerState& peer : peers_) {
        if (!peer.reached) return;
    }
    results_.clear();
    // Results follow the constructor's peer order; round trips of 40, 90 and 65 leave rtt_ms_ at
    // 90.
    rtt_ms_ = 0;
    for (const PeerState& peer : peers_) {
        results_.push_back(ProbeResult{peer.seat, peer.heard.host, peer.heard.port, peer.rtt_ms});
        rtt_ms_ = std::max(rtt_ms_, peer.rtt_ms);
    }
    state_ = kProbeDone;
}

}  // namespace zephon::net
