#pragma once
// The platform's datagram sockets behind a few plain functions. Only socket_layer.cpp sees
// the platform headers (Windows Sockets 2 on Windows, POSIX sockets elsewhere); the rest of
// the network core speaks in these types.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

struct sockaddr_in;

namespace zephon::net {

using SocketHandle = std::int64_t;
inline constexpr SocketHandle kNoSocket = -1;

// Room for any socket address the platform hands back (an IPv4 address uses the first 16
// bytes); length 0 means "no address".
struct SocketAddress {
    alignas(8) std::array<std::uint8_t, 128> storage{};
    std::int32_t length = 0;
};

// Starts the platform's socket layer once per process (Windows Sockets); nothing to do on
// POSIX. Every function here that needs it calls it.
void ensure_winsock();

// A non-blocking IPv4 UDP socket bound to the any-address and port (0 = any free port);
// kNoSocket on failure.
SocketHandle open_udp_socket(std::uint16_t port);
void close_socket(SocketHandle socket);

// Takes the next waiting datagram, copying at most capacity bytes into buffer. Returns the
// datagram's real length (above capacity when it was cut; 0 for an empty datagram), or -1
// when nothing waits or the socket reports an error. from receives the sender.
std::int64_t receive_datagram(SocketHandle socket, std::uint8_t* buffer, std::size_t capacity,
                              SocketAddress& from);
// Fire and forget.
void send_datagram(SocketHandle socket, const std::uint8_t* data, std::size_t len,
                   const SocketAddress& to);

// The port a socket is bound to in host byte order; 0 when the system cannot tell.
std::uint16_t bound_port(SocketHandle socket);

SocketAddress address_of(const sockaddr_in& ipv4);
// host and port as a socket address: a dotted quad, or with look_up_names any name the
// resolver knows. out is untouched on failure.
bool socket_address_for(const std::string& host, std::uint16_t port, bool look_up_names,
                        SocketAddress& out);
// Same family, address and port (the padding of an IPv4 address does not count).
bool same_endpoint(const SocketAddress& a, const SocketAddress& b);
// The sender of a received datagram as dotted quad and port; false for anything but IPv4.
bool ipv4_parts(const SocketAddress& address, std::string& host, std::uint16_t& port);

// A dotted quad only (never a name lookup); the port goes in network byte order.
bool ipv4_from_text(const std::string& host, std::uint16_t port, sockaddr_in& out);
// A dotted quad, else the first IPv4 answer of the system resolver (which may wait on the
// network). An empty name never resolves.
bool ipv4_resolve(const std::string& host, std::uint16_t port, sockaddr_in& out);
// The dotted quad of an IPv4 address, "" when it cannot be formatted.
std::string ipv4_text(const sockaddr_in& address);
// The local IPv4 address that routing picks toward host and port, through a connected
// scratch socket (nothing is sent); "" on any failure.
std::string local_ipv4_toward(const std::string& host, std::uint16_t port);

}  // namespace zephon::net
