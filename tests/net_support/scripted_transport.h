#pragma once
// A Transport the test fills and reads by hand: datagrams put in the inbox are received in
// order, everything sent is kept.

#include <deque>
#include <vector>

#include "net/peer_codec.h"
#include "net/transport.h"

namespace zephon::net::testing {

class ScriptedTransport final : public Transport {
public:
    void send(const std::uint8_t* data, std::size_t len) override {
        sent.emplace_back(data, data + len);
    }
    bool receive(std::vector<std::uint8_t>& out) override {
        if (inbox.empty()) return false;
        out = std::move(inbox.front());
        inbox.pop_front();
        return true;
    }
    TransportKind kind() const override { return TransportKind::Direct; }

    // The sent datagrams of one kind, decoded.
    std::vector<PeerMessage> sent_of(PeerMessageKind kind) const {
        std::vector<PeerMessage> out;
        for (const auto& d : sent) {
            PeerMessage m;
            if (decode_peer_message(d.data(), d.size(), m) && m.kind == kind) out.push_back(m);
        }
        return out;
    }

    std::deque<std::vector<std::uint8_t>> inbox;
    std::vector<std::vector<std::uint8_t>> sent;
};

}  // namespace zephon::net::testing
