#pragma once
// A two-player link through a relay server that the matchmaker allocated. Every datagram
// to and from the relay is a frame: the 16-byte allocation token, one seat byte (on send,
// the seat of the player at the other end; skipped on receipt) and the peer datagram.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "net/transport.h"
#include "net/udp_transport.h"

namespace zephon::net {

inline constexpr std::size_t kRelayTokenBytes = 16;
inline constexpr std::size_t kRelayHeaderBytes = kRelayTokenBytes + 1;

// Exactly 32 hexadecimal digits (either case) to 16 bytes, first pair first. out may be
// null; a caller uses it only after success.
bool decode_relay_token(const std::string& text, std::uint8_t* out);

class RelayedTransport final : public Transport {
public:
    // relay_host must be a dotted quad (a name is looked up before, off the frame loop:
    // AddressLookup). Anything else leaves the link unusable (resolved() is false): it
    // carries nothing.
    RelayedTransport(UdpTransport* udp, std::string relay_host, std::uint16_t relay_port,
                     const std::uint8_t token[kRelayTokenBytes], int seat);

    void send(const std::uint8_t* data, std::size_t len) override;
    // Takes only frames from the relay's own address and port that carry the token and at
    // least one payload byte; everything else waiting is consumed and dropped (late probe
    // answers and address-probe replies included).
    bool receive(std::vector<std::uint8_t>& out) override;
    TransportKind kind() const override { return TransportKind::Relayed; }

    bool resolved() const { return !relay_address_.empty(); }

private:
    UdpTransport* udp_;
    std::string relay_host_;
    std::uint16_t relay_port_;
    std::string relay_address_;  // relay_host_ when it is a dotted quad, else ""
    std::array<std::uint8_t, kRelayTokenBytes> token_;
    int seat_;
    std::vector<std::uint8_t> send_buffer_;
    std::vector<std::uint8_t> receive_buffer_;
    std::string sender_host_;
};

}  // namespace zephon::net
