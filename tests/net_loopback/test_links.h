#pragma once
// Small Transport wrappers for the loopback matches: a switch that blacks a path out, and
// a tap that keeps the state hashes a session sends and what it receives.

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "net/peer_codec.h"
#include "net/transport.h"

namespace zephon::net::testing {

// Passes everything through until switched off; then sends are lost and, with the
// receive side off, waiting datagrams are read and thrown away.
class GateTransport final : public Transport {
public:
    explicit GateTransport(Transport* inner) : inner_(inner) {}
    void send(const std::uint8_t* data, std::size_t len) override {
        if (send_open) inner_->send(data, len);
    }
    bool receive(std::vector<std::uint8_t>& out) override {
        if (receive_open) return inner_->receive(out);
        while (inner_->receive(out)) {}
        return false;
    }
    TransportKind kind() const override { return inner_->kind(); }

    bool send_open = true;
    bool receive_open = true;

private:
    Transport* inner_;
};

// Records the state hash of every tick the session sends one for (the last one sent),
// and every datagram the session receives.
class SessionTap final : public Transport {
public:
    explicit SessionTap(Transport* inner) : inner_(inner) {}
    void send(const std::uint8_t* data, std::size_t len) override {
        PeerMessage m;
        if (decode_peer_message(data, len, m) && m.kind == PeerMessageKind::StateHash) {
            hashes[m.state_hash.tick] = m.state_hash.hash;
        }
        inner_->send(data, len);
    }
    bool receive(std::vector<std::uint8_t>& out) override {
        if (!inner_->receive(out)) return false;
        received.emplace(out.begin(), out.end());
        return true;
    }
    TransportKind kind() const override { return inner_->kind(); }

    std::map<std::uint32_t, std::uint64_t> hashes;
    // As text: GCC 12 misreads the ordering of byte vectors (a false -Wstringop-overread).
    std::set<std::string> received;

private:
    Transport* inner_;
};

}  // namespace zephon::net::testing
