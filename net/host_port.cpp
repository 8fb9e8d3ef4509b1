/*
 * Thin wrappers over the socket layer's IPv4 helpers, plus a parser for "host:port" text.
 */
#include "net/host_port.h"

#include "net/socket_layer.h"

namespace zephon::net {

bool resolve_ipv4(const std::string& host, std::uint16_t port, sockaddr_in& out) {
    return ipv4_resolve(host, port, out);
}

std::string sockaddr_to_text(const sockaddr_in& address) { return ipv4_text(address); }

std::string resolve_ipv4_text(const std::string& host, std::uint16_t port) {
    SocketAddress address;
    std::string text;
    std::uint16_t resolved_port = 0;
    if (!socket_address_for(host, port, true, address)) return "";
    // Any failure, in either resolving or formatting, gives "".
    return ipv4_parts(address, text, resolved_port) ? text : "";
}

std::string local_address_for(const std::string& host, std::uint16_t port) {
    ensure_winsock();
    return local_ipv4_toward(host, port);
}

// For example, "[::1]:8000" splits at the last ':' into "[::1]", loses the brackets and gives
// "::1" and 8000. "host:", "host:0", "host:8a" and ":80" all fail.
bool split_host_port(const std::string& text, std::string* host, std::uint16_t* port) {
    if (text.empty()) return false;
    const auto colon = text.rfind(':');
    if (colon == std::string::npos || colon + 1 == text.size()) return false;
    std::string name = text.substr(0, colon);
    if (name.size() >= 2 && name.front() == '[' && name.back() == ']') {
        name = name.substr(1, name.size() - 2);
    }
    if (name.empty()) return false;
    std::uint32_t value = 0;
    for (std::size_t i = colon + 1; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return false;
        value = value * 10 + static_cast<std::uint32_t>(c - '0');
        // Checked after every digit, so a long run of digits fails before the uint32 could wrap.
        if (value > 65535) return false;
    }
    if (value == 0) return false;
    // Outputs are written only after every check has passed.
    if (host != nullptr) *host = name;
    if (port != nullptr) *port = static_cast<std::uint16_t>(value);
    return true;
}

}  // namespace zephon::net
