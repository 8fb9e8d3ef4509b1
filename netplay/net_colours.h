#pragma once
// The status colours shared by the netplay overlay, the session-ended summary and the
// netplay pages: white for normal, amber for a warning, red for trouble.
#include <cstdint>
#include <string>

namespace zephon::game {

struct NetColour {
    std::uint8_t r = 0, g = 0, b = 0;
    bool operator==(const NetColour&) const = default;
};

inline constexpr NetColour kNetWhite{240, 248, 252};
inline constexpr NetColour kNetAmber{255, 200, 80};
inline constexpr NetColour kNetRed{255, 96, 96};

// One coloured text line of the overlay or the summary.
struct NetLine {
    std::string text;
    NetColour colour;
    bool operator==(const NetLine&) const = default;
};

// printf into a 96-byte buffer: lines longer than 95 characters are cut.
std::string net_line_text(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The path's colour: white for direct, amber through a relay or a star hub, red otherwise.
NetColour path_colour(std::uint8_t path_kind);
// "DIRECT P2P", "RELAYED (SERVER IN PATH)", "STAR HUB (WE FAN OUT)", "LOOPBACK", or
// "UNKNOWN PATH".
const char* path_kind_name(std::uint8_t path_kind);

}  // namespace zephon::game
