#pragma once
// Two players share the keyboard, six keys each. Bindings are SDL scancodes, per layout in
// the order up, right, down, left, button 1, button 2 (the order the settings files keep).
#include <array>
#include <cstdint>

#include "data/settings/default_keys.h"
#include "sim/input.h"

namespace zephon::game {

using PlayerKeys = KeyLayout;

struct KeyBindings {
    std::array<PlayerKeys, 2> keys{};
};

void default_key_bindings(KeyBindings& bindings);
// The second layout's defaults for an odd keyboard player, else the first's.
PlayerKeys default_player_keys(int keyboard_player);

// Seats 0 and 1 are keyboard players 0 and 1 (not match seats); every other seat is idle.
// `state` is indexed by scancode, `count` entries long (a scancode beyond it is released).
sim::InputFrame read_keyboard_buttons(const KeyBindings& bindings, const bool* state, int count);
// The same from SDL's current keyboard state.
sim::InputFrame read_keyboard_buttons(const KeyBindings& bindings);

}  // namespace zephon::game
