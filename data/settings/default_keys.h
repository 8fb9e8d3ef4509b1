#pragma once
// The keys a new installation starts with: two keyboard layouts of six keys each, per layout
// in the order the settings keep them (up, right, down, left, button 1, button 2). Keys are
// USB HID usage ids, which are also SDL's scancodes. The program binds these, and the
// generated help page lists them, so the page cannot teach other keys than the game uses.
#include <array>
#include <cstdint>

namespace zephon::game {

using KeyLayout = std::array<std::int32_t, 6>;

// Slots of a layout.
enum KeySlot { kKeyUp = 0, kKeyRight, kKeyDown, kKeyLeft, kKeyButton1, kKeyButton2 };

inline constexpr std::array<KeyLayout, 2> kDefaultKeyLayouts{{
    {82, 79, 81, 80, 44, 40},  // the arrows, Space, Return
    {21, 10, 9, 7, 22, 4},     // R, G, F, D, S, A
}};

}  // namespace zephon::game
