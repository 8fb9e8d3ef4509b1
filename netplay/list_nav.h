#pragma once
// Moving through a scrolled list with the navigation keys. The view is {first, cursor}: the
// entry in the top row and the highlighted row counted from the top row. Keys are the
// widget screens' codes (legacy_key_code).
#include <cstdint>

namespace zephon::game {

inline constexpr int kNavHome = 327;
inline constexpr int kNavUp = 328;
inline constexpr int kNavPageUp = 329;
inline constexpr int kNavEnd = 335;
inline constexpr int kNavDown = 336;
inline constexpr int kNavPageDown = 337;
inline constexpr int kNavAccept = 13;
inline constexpr int kNavBack = 27;

// Applies one key to `view` of `count` entries with `visible` rows shown: 1 for Return,
// 2 for Escape (neither moves anything), 0 for every other key.
std::uint8_t list_nav_key(int* view, int key, int visible, int count);

}  // namespace zephon::game
