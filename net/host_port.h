#pragma once
// Addresses as users and the matchmaker write them: "host:port" texts, IPv4 resolution and
// the local address that routes toward a host.

#include <cstdint>
#include <string>

struct sockaddr_in;

namespace zephon::net {

// Dotted quad or name (through the system resolver, which may wait on the network). Only
// for hosts the user or the configuration gives, resolved once by their holder.
bool resolve_ipv4(const std::string& host, std::uint16_t port, sockaddr_in& out);
// The dotted quad, "" when it cannot be formatted.
std::string sockaddr_to_text(const sockaddr_in& address);
// resolve_ipv4 as a dotted quad; "" when the host does not resolve.
std::string resolve_ipv4_text(const std::string& host, std::uint16_t port);
// The local IPv4 address (no port) through which the system would send to host; "" on any
// failure.
std::string local_address_for(const std::string& host, std::uint16_t port);
// Splits at the last ':'; a bracketed host loses its brackets ([::1]:8000 gives ::1). The
// port must be 1 to 65535 in plain decimal digits. On failure host and port are untouched;
// either pointer may be null.
bool split_host_port(const std::string& text, std::string* host, std::uint16_t* port);

}  // namespace zephon::net
