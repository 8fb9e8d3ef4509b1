/*
 * Parses a typed LAN address into host and port, trimming spaces and tabs around the whole text
 * and again around each side of the first colon before the port digits are checked.
 */
#include "netplay/host_port.h"

namespace zephon::game {

namespace {
constexpr const char* kBlanks = " \t";
constexpr unsigned long kHighestPort = 65535;
}  // namespace

std::string lan::trim_blanks(const std::string& text) {
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string::npos) return {};
    const std::size_t last = text.find_last_not_of(kBlanks);
    return text.substr(first, last - first + 1);
}

bool parse_host_port(const std::string& text, std::uint16_t default_port, std::string* host,
                     std::uint16_t* port) {
    using lan::trim_blanks;
    const std::string t = trim_blanks(text);
    const std::size_t colon = t.find(':');
    // With no colon, substr(0, npos) keeps the whole text as the host, and the port part stays
    // empty so the default port applies.
    const std::string host_part = trim_blanks(t.substr(0, colon));
    const std::string port_part =
        colon == std::string::npos ? "" : trim_blanks(t.substr(colon + 1));
    if (host_part.empty()) return false;
    unsigned long value = default_port;
    if (!port_part.empty()) {
        value = 0;
        for (const char c : port_part) {
            if (c < '0' || c > '9') return false;
            // Digits accumulate left to right, so leading zeros are accepted: "box:00080" gives
            // 80, while "box:0" and "box:000" reach the zero test below and are refused.
            value = value * 10 + static_cast<unsigned long>(c - '0');
            if (value > kHighestPort) return false;  // also stops a long text overflowing
        }
        if (value == 0) return false;
    }
    *host = host_part;
    *port = static_cast<std::uint16_t>(value);
    return true;
}

}  // namespace zephon::game
