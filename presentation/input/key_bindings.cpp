/*
 * Fills in the two default key layouts and reads the keyboard into the first two seats of an input
 * frame. The keyboard state comes as a scancode-indexed array, either SDL's or one a caller
 * supplies.
 */
#include "presentation/input/key_bindings.h"

#include <SDL3/SDL.h>

namespace zephon::game {

void default_key_bindings(KeyBindings& bindings) {
    bindings.keys[0] = kDefaultKeyLayouts[0];
    bindings.keys[1] = kDefaultKeyLayouts[1];
}

PlayerKeys default_player_keys(int keyboard_player) {
    // Players 0, 2 and 4 get the first layout and 1, 3 and 5 the second. A negative odd number
    // also has a nonzero remainder, so it gets the second.
    return kDefaultKeyLayouts[keyboard_player % 2 != 0 ? 1 : 0];
}

sim::InputFrame read_keyboard_buttons(const KeyBindings& bindings, const bool* state, int count) {
    auto held = [&](std::int32_t scancode) {
        // A null state, or a negative or too-large scancode, counts as released, so an unbound or
        // out-of-range key never indexes outside the array.
        return state != nullptr && scancode >= 0 && scancode < count && state[scancode];
    };
    sim::InputFrame frame{};
    for (int layout = 0; layout < 2; ++layout) {
        const PlayerKeys& keys = bindings.keys[static_cast<std::size_t>(layout)];
        sim::SeatInput& seat = frame[static_cast<std::size_t>(layout)];
        seat.up = held(keys[kKeyUp]);
        seat.down = held(keys[kKeyDown]);
        seat.left = held(keys[kKeyLeft]);
        seat.right = held(keys[kKeyRight]);
        seat.button1 = held(keys[kKeyButton1]);
        seat.button2 = held(keys[kKeyButton2]);
    }
    return frame;
}

sim::InputFrame read_keyboard_buttons(const KeyBindings& bindings) {
    int count = 0;
    // SDL keeps ownership of this array, and count is its length.
    const bool* state = SDL_GetKeyboardState(&count);
    return read_keyboard_buttons(bindings, state, count);
}

}  // namespace zephon::game
