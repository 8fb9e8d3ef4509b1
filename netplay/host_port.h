#pragma once
// The address a player types to join a LAN game: "host", or "host:port" with blanks
// allowed around either part.
#include <cstdint>
#include <string>

namespace zephon::game {

namespace lan {
// Without leading and trailing spaces and tabs (only those two; the settings files' trim
// also drops line ends).
std::string trim_blanks(const std::string& text);
}  // namespace lan

// Splits at the first ':' (so an IPv6 address fails); an empty port part gives
// `default_port`, otherwise it must be decimal digits only with a value of 1 to 65535. The
// host part must not be empty; it is not resolved here. On failure both outputs stay.
bool parse_host_port(const std::string& text, std::uint16_t default_port, std::string* host,
                     std::uint16_t* port);

}  // namespace zephon::game
