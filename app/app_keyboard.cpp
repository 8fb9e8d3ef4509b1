/*
 * Reads keyboard players' buttons either from SDL's keyboard state or from an array installed by
 * use_keyboard_state, kept in one static source that each read consults.
 */
#include "app/app_keyboard.h"

namespace zephon::game {
namespace {

struct KeyboardSource {
    const bool* state = nullptr;
    int count = 0;
};

KeyboardSource& source() {
    static KeyboardSource keyboard;
    return keyboard;
}

}  // namespace

sim::InputFrame app_keyboard_buttons(const KeyBindings& bindings) {
    if (source().state == nullptr) return read_keyboard_buttons(bindings);
    return read_keyboard_buttons(bindings, source().state, source().count);
}

void use_keyboard_state(const bool* state, int count) {
    source().state = state;
    // A null array always records a count of 0, so the two fields never disagree.
    source().count = state == nullptr ? 0 : count;
}

}  // namespace zephon::game
