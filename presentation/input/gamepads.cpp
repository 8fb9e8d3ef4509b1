/*
 * Owns the SDL gamepad handles and turns one pad's state into a seat's input. refresh_gamepads
 * rebuilds the whole list from the pads SDL currently reports. The lookups go by list index and
 * treat an index outside the list as no pad.
 */
#include "presentation/input/gamepads.h"

namespace zephon::game {

GamepadList::~GamepadList() { close_gamepads(*this); }

void close_gamepads(GamepadList& list) {
    for (SDL_Gamepad* pad : list.pads) {
        if (pad != nullptr) SDL_CloseGamepad(pad);
    }
    list.pads.clear();
    // Unlike refresh, this also gives back the vector's storage.
    list.pads.shrink_to_fit();
}

void refresh_gamepads(GamepadList& list) {
    for (SDL_Gamepad* pad : list.pads) {
        if (pad != nullptr) SDL_CloseGamepad(pad);
    }
    list.pads.clear();

    int count = 0;
    SDL_JoystickID* ids = SDL_GetGamepads(&count);
    // When SDL returns no id array, the list stays empty, and every earlier pad has already been
    // closed.
    if (ids == nullptr) return;
    list.pads.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        if (SDL_Gamepad* pad = SDL_OpenGamepad(ids[i]); pad != nullptr) list.pads.push_back(pad);
    }
    // The id array is allocated by SDL and must be freed by the caller.
    SDL_free(ids);
}

namespace {

SDL_Gamepad* pad_at(const GamepadList& list, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= list.pads.size()) return nullptr;
    return list.pads[static_cast<std::size_t>(index)];
}

}  // namespace

const char* gamepad_name(const GamepadList& list, int index) {
    SDL_Gamepad* pad = pad_at(list, index);
    const char* name = pad != nullptr ? SDL_GetGamepadName(pad) : nullptr;
    return name != nullptr ? name : "unknown";
}

sim::SeatInput read_gamepad_buttons(const GamepadList& list, int index) {
    SDL_Gamepad* pad = pad_at(list, index);
    if (pad == nullptr) return {};
    // Axes run from -32768 to 32767. A stick pushed beyond 12000, about 37% of its travel, counts
    // as a direction, and a diagonal can set two directions at once.
    int x = SDL_GetGamepadAxis(pad, SDL_GAMEPAD_AXIS_LEFTX);
    int y = SDL_GetGamepadAxis(pad, SDL_GAMEPAD_AXIS_LEFTY);
    auto held = [pad](SDL_GamepadButton b) { return SDL_GetGamepadButton(pad, b); };
    sim::SeatInput in;
    in.up = held(SDL_GAMEPAD_BUTTON_DPAD_UP) || y < -kStickDeadZone;
    in.down = held(SDL_GAMEPAD_BUTTON_DPAD_DOWN) || y > kStickDeadZone;
    in.left = held(SDL_GAMEPAD_BUTTON_DPAD_LEFT) || x < -kStickDeadZone;
    in.right = held(SDL_GAMEPAD_BUTTON_DPAD_RIGHT) || x > kStickDeadZone;
    in.button1 = held(SDL_GAMEPAD_BUTTON_SOUTH);
    in.button2 = held(SDL_GAMEPAD_BUTTON_EAST);
    return in;
}

}  // namespace zephon::game
