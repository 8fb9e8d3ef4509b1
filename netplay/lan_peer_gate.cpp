/*
 * Wraps the LAN host's UDP socket so that its peer is fixed by the first datagram that decodes as
 * a joiner's hello.
 */
#include "netplay/lan_peer_gate.h"

#include <string>

#include "net/peer_codec.h"

namespace zephon::game {

namespace {

bool is_guest_hello(const std::vector<std::uint8_t>& datagram) {
    net::PeerMessage message;
    return net::decode_peer_message(datagram.data(), datagram.size(), message) &&
           message.kind == net::PeerMessageKind::DirectHello && message.direct_hello.from_guest;
}

}  // namespace

bool GuestHelloGate::receive(std::vector<std::uint8_t>& out) {
    if (peer_known_) return socket_.receive(out);
    std::vector<std::uint8_t> datagram;
    std::string host;
    std::uint16_t port = 0;
    // Drains the queue: non-hellos and senders that set_peer refuses are discarded, and the
    // accepted hello is handed back so the caller's handshake still sees it.
    while (socket_.receive_from(datagram, &host, &port)) {
        // The sender's dotted quad: naming it as the peer costs no resolver query.
        if (host.empty() || port == 0 || !is_guest_hello(datagram)) continue;
        if (!socket_.set_peer(host, port)) continue;
        peer_known_ = true;
        out = std::move(datagram);
        return true;
    }
    return false;
}

}  // namespace zephon::game
