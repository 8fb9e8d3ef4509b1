/*
 * Formats overlay text into a bounded buffer, and maps a path kind to its colour and label;
 * unknown kinds get red and "UNKNOWN PATH".
 */
#include "netplay/net_colours.h"

#include <cstdarg>
#include <cstdio>

namespace zephon::game {

std::string net_line_text(const char* format, ...) {
    char buffer[96];
    va_list args;
    va_start(args, format);
    const int written = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    // A formatting error yields an empty string, while an over-long line still returns its cut
    // text.
    return written < 0 ? std::string() : std::string(buffer);
}

// Loopback (4) falls to the red default together with unknown kinds.
NetColour path_colour(std::uint8_t path_kind) {
    switch (path_kind) {
    case 1: return kNetWhite;
    case 2:
    case 3: return kNetAmber;
    default: return kNetRed;
    }
}

const char* path_kind_name(std::uint8_t path_kind) {
    switch (path_kind) {
    case 1: return "DIRECT P2P";
    case 2: return "RELAYED (SERVER IN PATH)";
    case 3: return "STAR HUB (WE FAN OUT)";
    case 4: return "LOOPBACK";
    default: return "UNKNOWN PATH";
    }
}

}  // namespace zephon::game
