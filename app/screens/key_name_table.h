#pragma once
// The names the key definitions show for a key, indexed by the 1997 keyboard scan code with
// its extended bit cleared (so the arrow keys read as their keypad twins).
#include <array>
#include <string_view>

namespace zephon::game {

inline constexpr int kKeyNameCount = 89;

extern const std::array<std::string_view, kKeyNameCount> KeyNameTable;

}  // namespace zephon::game
