#pragma once
// The local input devices the application keeps for the whole run.
#include "presentation/input/gamepads.h"
#include "presentation/input/key_bindings.h"

namespace zephon::game {

struct InputDevices {
    KeyBindings key_bindings;
    GamepadList gamepads;
};

}  // namespace zephon::game
