#pragma once
// The one place where application code reads the held keys. Pushed key events do not
// change SDL's keyboard state, so tests that play as a person would substitute a state
// array of their own, driven by the key events they push.
#include "presentation/input/key_bindings.h"
#include "sim/input.h"

namespace zephon::game {

// Keyboard players 0 and 1 as the bindings read the held keys.
sim::InputFrame app_keyboard_buttons(const KeyBindings& bindings);

// From now on the held keys are read from `state` (indexed by scancode, `count` long);
// null returns to SDL's own state.
void use_keyboard_state(const bool* state, int count);

}  // namespace zephon::game
