#pragma once
// Per-seat input scripts for tests. A script is a list of steps separated by blanks; a
// step is '.' (nothing pressed) or keys joined by '+', optionally followed by '*n' to
// repeat it for n ticks:
//   U D L R   directions      B  first button (bomb)      S  second button (special)
// Example: "R*5 B . . U+S*2" presses right for 5 ticks, the bomb button for one, nothing
// for two, then up with the special button for two more.

#include <array>
#include <string_view>
#include <vector>

#include "sim/world.h"

namespace zephon::sim::test {

class InputScript {
public:
    // Sets the script of one seat. Throws std::invalid_argument on a malformed script.
    InputScript& seat(int seat, std::string_view script);
    // One InputFrame per tick, as many as the longest seat script; seats whose script is
    // shorter press nothing afterwards.
    std::vector<InputFrame> frames() const;

private:
    std::array<std::vector<SeatInput>, kSeats> seats_{};
};

// Parses one step such as "U+B" (no repeat count).
SeatInput parse_keys(std::string_view keys);

}  // namespace zephon::sim::test
