#pragma once
// One non-blocking IPv4 UDP socket as a Transport. The same socket serves the address
// probe, the path prober and the relay (send_to / receive_from) before it carries the
// match to its one peer (send / receive).

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "net/socket_layer.h"
#include "net/transport.h"

struct sockaddr_in;

namespace zephon::net {

class UdpTransport final : public Transport {
public:
    // Datagrams longer than this are dropped, never cut.
    static constexpr std::size_t kMaxDatagram = 2048;
    // The most datagrams one receive call takes off the socket (net::kReceiveBurst): a burst
    // of datagrams nobody can use (strangers, floods, empty or oversized ones) must not keep
    // one frame busy for ever; the rest wait for the next pump.
    static constexpr int kReceiveBurst = net::kReceiveBurst;

    UdpTransport() = default;
    ~UdpTransport() override;
    UdpTransport(const UdpTransport&) = delete;
    UdpTransport& operator=(const UdpTransport&) = delete;

    // Binds a fresh socket to the port on every local interface (0 = any free port).
    // Re-opening closes the old socket; a known peer stays.
    bool open(std::uint16_t local_port);
    // 0 when closed or when the system cannot tell.
    std::uint16_t local_port() const;
    // Resolves host (a name is looked up here, once) and makes it the peer; false, with
    // the peer unchanged, when it does not resolve.
    bool set_peer(const std::string& host, std::uint16_t port);

    // To the peer; nothing when closed or no peer is known.
    void send(const std::uint8_t* data, std::size_t len) override;
    // One datagram of 1 to 2048 bytes. Until a peer is known the first sender becomes the
    // peer; once it is known, datagrams from any other address and port are dropped so
    // that nobody else can feed the match.
    bool receive(std::vector<std::uint8_t>& out) override;
    TransportKind kind() const override { return TransportKind::Direct; }

    // One datagram from any sender, with the sender's dotted quad and port (either pointer
    // may be null); the peer is neither read nor written.
    bool receive_from(std::vector<std::uint8_t>& out, std::string* host, std::uint16_t* port);
    // host must be a dotted quad: addresses handed over by other machines must never cost
    // a resolver query per datagram. A name sends nothing.
    void send_to(const std::string& host, std::uint16_t port, const std::uint8_t* data,
                 std::size_t len);
    // To an address its holder resolved once (resolve_ipv4).
    void send_to(const sockaddr_in& to, const std::uint8_t* data, std::size_t len);

private:
    // Waiting datagrams are taken one after another until one fits the rules (1 to 2048
    // bytes and, when peer_only, from the peer); false when none does.
    bool take_datagram(std::vector<std::uint8_t>& out, SocketAddress& from, bool peer_only);

    SocketHandle socket_ = kNoSocket;
    SocketAddress peer_;
};

}  // namespace zephon::net
