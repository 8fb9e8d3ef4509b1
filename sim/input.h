#pragma once
// What a tick reads from the players: one seat's buttons, and one frame of every seat.

#include <array>

#include "sim/board.h"

namespace zephon::sim {

struct SeatInput {
    bool up = false;
    bool down = false;
    bool left = false;
    bool right = false;
    bool button1 = false;  // bomb
    bool button2 = false;  // special
    bool operator==(const SeatInput&) const = default;
};

using InputFrame = std::array<SeatInput, kSeats>;

}  // namespace zephon::sim
