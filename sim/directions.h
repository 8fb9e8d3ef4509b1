#pragma once
// Two direction codes live side by side in the simulation: the direction index (0 up,
// 1 right, 2 down, 3 left) that steps tables use, and the facing code (0 up, 1 down,
// 2 left, 3 right) stored in players' facing and bombs' slide and flight direction.
// Converting through these helpers keeps the two from being mixed up.

#include <array>
#include <cstdint>

namespace zephon::sim {

enum class Direction : std::uint8_t { Up = 0, Right = 1, Down = 2, Left = 3 };
enum class Facing : std::uint8_t { Up = 0, Down = 1, Left = 2, Right = 3 };

inline constexpr std::array<int, 4> kDx{0, 1, 0, -1};
inline constexpr std::array<int, 4> kDy{-1, 0, 1, 0};

// Direction index to facing code: {0, 3, 1, 2}. The index is taken modulo 4.
constexpr std::uint8_t facing_of_direction(int direction) {
    constexpr std::uint8_t table[4] = {0, 3, 1, 2};
    return table[direction & 3];
}

// Facing code to direction index: 0 -> 0, 1 -> 2, 2 -> 3, 3 (and any other value) -> 1.
constexpr int direction_of_facing(int facing) {
    switch (facing) {
    case 0: return 0;
    case 1: return 2;
    case 2: return 3;
    default: return 1;
    }
}

constexpr Facing to_facing(Direction d) {
    return static_cast<Facing>(facing_of_direction(static_cast<int>(d)));
}
constexpr Direction to_direction(Facing f) {
    return static_cast<Direction>(direction_of_facing(static_cast<int>(f)));
}

// The opposite direction index (up <-> down, left <-> right).
constexpr int opposite_direction(int direction) { return (direction + 2) & 3; }

}  // namespace zephon::sim
