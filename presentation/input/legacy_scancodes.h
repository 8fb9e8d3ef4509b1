#pragma once
// The key codes of the 1997 game's settings are PC keyboard scan codes (set 1 make codes,
// an E0-prefixed key taking its code plus 128); the program works with SDL scancodes, which
// are USB HID usage ids. This table converts one to the other so key bindings survive in
// "options.ini". No SDL here.
#include <array>
#include <cstdint>

namespace zephon::game {

struct LegacyScancodePair {
    std::int32_t legacy;
    std::int32_t sdl;
};

using LegacyScancodeTable = std::array<LegacyScancodePair, 99>;

// In ascending legacy order.
extern const LegacyScancodeTable kLegacyScancodes;

// 0 when the key has no legacy code (Print Screen, Pause, system keys, keys above F12).
int to_legacy_scancode(int sdl_scancode);
// 0 (SDL's unknown scancode) when the legacy code is not in the table.
int from_legacy_scancode(int legacy);

}  // namespace zephon::game
