/*
 * Keeps the end-of-match rematch link alive. Each step drains a bounded number of datagrams and
 * treats any one that decodes as a sign of life. It sends a control message every kSendIntervalMs
 * and sets timed_out once nothing has been heard for longer than the time-out while the peer is
 * not ready. On the guest, a host vote, or the host's next configuration exchange, sets
 * peer_ready.
 */
#include "net/rematch_vote.h"

#include "net/peer_codec.h"

namespace zephon::net {

void RematchVote::vote() {
    if (!is_host) return;
    voted = true;
    peer_ready = true;
    // Resetting last_sent_ makes the next step send the vote at once instead of waiting out the
    // interval.
    last_sent_ = -1;
}

void RematchVote::step(std::int64_t now_ms) {
    if (last_heard_ < 0) last_heard_ = now_ms;

    for (int taken = 0; taken < kReceiveBurst && transport_->receive(receive_buffer_); ++taken) {
        PeerMessage message;
        if (!decode_peer_message(receive_buffer_.data(), receive_buffer_.size(), message)) continue;
        last_heard_ = now_ms;
        if (is_host) continue;
        // A host that has moved on to the next configuration exchange has voted as well.
        const bool host_voted = (message.kind == PeerMessageKind::Control &&
                                 message.control.code == kControlRematchVoted) ||
                                message.kind == PeerMessageKind::RoundHeader ||
                                message.kind == PeerMessageKind::ConfigChunk;
        if (host_voted) peer_ready = true;
    }

    if (last_sent_ < 0 || now_ms - last_sent_ >= kSendIntervalMs) {
        const auto code = is_host && voted ? kControlRematchVoted : kControlRematchPresent;
        const auto message = encode_control(code, 0);
        transport_->send(message.data(), message.size());
        last_sent_ = now_ms;
    }

    if (!peer_ready && !timed_out && now_ms - last_heard_ > timeout_ms_) timed_out = true;
}

}  // namespace zephon::net
