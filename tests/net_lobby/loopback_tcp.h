#pragma once
// The few TCP socket steps the lobby tests take on loopback themselves (a server that
// breaks the protocol, one that never answers, a port that refuses), the same on POSIX
// systems and Windows.
#include <cstddef>
#include <cstdint>
#include <string>

namespace zephon::net::testing {

using TcpSocket = std::intptr_t;
inline constexpr TcpSocket kNoTcpSocket = -1;

// A socket bound to a free loopback port, listening when `listen` is set (a bound socket
// that does not listen refuses connections); kNoTcpSocket on failure.
TcpSocket bind_loopback_tcp(bool listen, std::uint16_t& port);
// A connection that arrives within `timeout_ms`; kNoTcpSocket when none does.
TcpSocket accept_within(TcpSocket listener, int timeout_ms);
// Bytes received within `timeout_ms`: their number, 0 when none came, -1 when the peer
// closed the connection (or it failed).
long receive_within(TcpSocket socket, char* buffer, std::size_t size, int timeout_ms);
bool send_all(TcpSocket socket, const std::string& bytes);
void close_tcp(TcpSocket socket);

}  // namespace zephon::net::testing
