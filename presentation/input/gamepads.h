#pragma once
// The open gamepads. A seat's gamepad is its index in this list, so the list is rebuilt
// whole on every hot-plug and a changed order changes which pad a seat reads.
#include <SDL3/SDL.h>

#include <vector>

#include "sim/input.h"

namespace zephon::game {

class GamepadList {
public:
    GamepadList() = default;
    ~GamepadList();
    GamepadList(const GamepadList&) = delete;
    GamepadList& operator=(const GamepadList&) = delete;

    std::vector<SDL_Gamepad*> pads;  // owned: closed by refresh_gamepads and close_gamepads
};

// Closes every open pad, then opens every pad SDL reports, in SDL's order; a pad that fails
// to open is left out.
void refresh_gamepads(GamepadList& list);
void close_gamepads(GamepadList& list);
// SDL's name for the pad (valid while the pad stays open); "unknown" out of range or when
// SDL gives none.
const char* gamepad_name(const GamepadList& list, int index);

// Stick positions up to this far from the centre count as released.
inline constexpr int kStickDeadZone = 12000;

// The D-pad or the left stick moves, the bottom and right face buttons act; all released
// for an index that names no open pad.
sim::SeatInput read_gamepad_buttons(const GamepadList& list, int index);

}  // namespace zephon::game
