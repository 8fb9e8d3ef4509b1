/*
 * Wraps one socket handle and a remembered peer address as a Transport. open replaces the socket,
 * and set_peer fixes the peer by resolving its address. send and receive talk only to that peer,
 * while send_to and receive_from reach any address over the same socket. Both receive paths go
 * through take_datagram, which skips unusable datagrams within a bounded burst.
 */
#include "net/udp_transport.h"

#include "net/socket_layer.h"

namespace zephon::net {

UdpTransport::~UdpTransport() { close_socket(socket_); }

bool UdpTransport::open(std::uint16_t local_port) {
    ensure_winsock();
    // Any earlier socket is closed before the new one replaces it; peer_ is not touched, so a peer
    // already known survives a re-open.
    close_socket(socket_);
    socket_ = open_udp_socket(local_port);
    return socket_ != kNoSocket;
}

std::uint16_t UdpTransport::local_port() const {
    return socket_ == kNoSocket ? 0 : bound_port(socket_);
}

bool UdpTransport::set_peer(const std::string& host, std::uint16_t port) {
    // The true lets host be a name to look up; send_to passes false, so there only dotted quads
    // resolve.
    return socket_address_for(host, port, true, peer_);
}

void UdpTransport::send(const std::uint8_t* data, std::size_t len) {
    // A zero peer length means no peer is known yet.
    if (socket_ == kNoSocket || peer_.length == 0) return;
    send_datagram(socket_, data, len, peer_);
}

bool UdpTransport::receive(std::vector<std::uint8_t>& out) {
    SocketAddress from;
    // The peer filter is on only once a peer is known, so until then a datagram from any sender is
    // accepted.
    if (!take_datagram(out, from, peer_.length != 0)) return false;
    // The first accepted sender becomes the peer for good, but only when its reported length fits
    // the address storage.
    if (peer_.length == 0 && from.length > 0 &&
        from.length <= static_cast<std::int32_t>(from.storage.size())) {
        peer_ = from;
    }
    return true;
}

bool UdpTransport::receive_from(std::vector<std::uint8_t>& out, std::string* host,
                                std::uint16_t* port) {
    SocketAddress from;
    if (!take_datagram(out, from, false)) return false;
    std::string text;
    std::uint16_t number = 0;
    // A sender that cannot be read as a dotted quad and port gives an empty host and port 0.
    if (!ipv4_parts(from, text, number)) text.clear();
    if (host != nullptr) *host = text;
    if (port != nullptr) *port = number;
    return true;
}

void UdpTransport::send_to(const std::string& host, std::uint16_t port, const std::uint8_t* data,
                           std::size_t len) {
    SocketAddress to;
    // false forbids a resolver query, so a name fails here and nothing is sent.
    if (socket_ == kNoSocket || !socket_address_for(host, port, false, to)) return;
    send_datagram(socket_, data, len, to);
}

void UdpTransport::send_to(const sockaddr_in& to, const std::uint8_t* data, std::size_t len) {
    if (socket_ == kNoSocket) return;
    send_datagram(socket_, data, len, address_of(to));
}

bool UdpTransport::take_datagram(std::vector<std::uint8_t>& out, SocketAddress& from,
                                 bool peer_only) {
    if (socket_ == kNoSocket) return false;
    std::uint8_t buffer[kMaxDatagram];
    // taken runs from 0 to kReceiveBurst inclusive, so one call reads at most 65 datagrams; what
    // is left waits for the next call.
    for (int taken = 0; taken <= kReceiveBurst; ++taken) {
        const std::int64_t n = receive_datagram(socket_, buffer, sizeof buffer, from);
        // A negative count ends the call with out unchanged.
        if (n < 0) return false;
        // An empty datagram carries nothing, and a longer one than the buffer would arrive
        // cut: both are consumed and dropped, as is anything from a stranger.
        if (n == 0 || n > static_cast<std::int64_t>(kMaxDatagram)) continue;
        if (peer_only && !same_endpoint(from, peer_)) continue;
        // out is replaced only here, by a datagram that passed every check.
        out.assign(buffer, buffer + n);
        return true;
    }
    return false;
}

}  // namespace zephon::net
