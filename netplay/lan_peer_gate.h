#pragma once
// Who a LAN host answers. A bare socket would make the sender of its first datagram of any
// kind its peer, so a stray or hostile datagram to the well-known port could decide whom
// the host talks to while the real joiner waits in vain. The gate takes the peer only from
// a datagram that decodes as a joiner's hello; from then on the socket itself drops every
// datagram from any other address.
#include <cstdint>
#include <vector>

#include "net/transport.h"
#include "net/udp_transport.h"

namespace zephon::game {

class GuestHelloGate final : public net::Transport {
public:
    explicit GuestHelloGate(net::UdpTransport& socket) : socket_(socket) {}

    // Nothing goes out until the peer is known.
    void send(const std::uint8_t* data, std::size_t len) override { socket_.send(data, len); }
    bool receive(std::vector<std::uint8_t>& out) override;
    net::TransportKind kind() const override { return socket_.kind(); }

    bool peer_known() const { return peer_known_; }

private:
    net::UdpTransport& socket_;
    bool peer_known_ = false;
};

}  // namespace zephon::game
