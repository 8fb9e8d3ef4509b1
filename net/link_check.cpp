/*
 * Each step reads up to kReceiveBurst datagrams, answers probes and records hellos that carry the
 * other side's token. It then sends a hello when 100 ms have passed, or at once on news, and
 * decides the result. Failure comes when the timeout passes from the first step without mutual
 * hearing. Success comes 200 ms after mutual hearing began: mutual at 1,000 ms succeeds on the
 * first step at 1,200 ms or later.
 */
#include "net/link_check.h"

#include "net/peer_codec.h"

namespace zephon::net {

LinkCheck::LinkCheck(Transport* transport, std::uint32_t token, std::int32_t timeout_ms)
    : transport_(transport), token_(token), timeout_ms_(timeout_ms) {}

void LinkCheck::send_hello(std::int64_t now_ms) {
    const auto hello = encode_link_hello(token_, heard_peer ? 1 : 0);
    transport_->send(hello.data(), hello.size());
    last_hello_ = now_ms;
}

void LinkCheck::step(std::int64_t now_ms) {
    if (succeeded || failed) return;
    if (started_ < 0) started_ = now_ms;

    for (int taken = 0; taken < kReceiveBurst && transport_->receive(receive_buffer_); ++taken) {
        PeerMessage message;
        if (!decode_peer_message(receive_buffer_.data(), receive_buffer_.size(), message)) continue;
        if (message.kind == PeerMessageKind::Probe && !message.probe.reply) {
            // A prober on the other side may still be probing this address.
            const auto answer = encode_probe(message.probe.token, 1);
            transport_->send(answer.data(), answer.size());
        } else if (message.kind == PeerMessageKind::LinkHello &&
                   message.link_hello.token != token_) {
            // A hello with this side's own token is its own datagram coming back.
            const bool had_heard = heard_peer;
            const bool had_been_heard = peer_heard_us;
            heard_peer = true;
            if (message.link_hello.heard) peer_heard_us = true;
            // An extra hello goes out at once when this side first hears the other, or first
            // learns it was heard, so the other side sees the change without waiting out the
            // interval.
            if (!had_heard || (peer_heard_us && !had_been_heard)) send_hello(now_ms);
        }
    }

    if (last_hello_ < 0 || now_ms - last_hello_ >= kHelloIntervalMs) send_hello(now_ms);
    if (heard_peer && peer_heard_us && mutual_since_ < 0) mutual_since_ = now_ms;
    // The timeout applies only until hearing is mutual; after that, only the settle time counts.
    if (mutual_since_ < 0) {
        if (now_ms - started_ >= timeout_ms_) failed = true;
    } else if (now_ms - mutual_since_ >= kSettleMs) {
        succeeded = true;
    }
}

}  // namespace zephon::net
