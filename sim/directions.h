#pragma once
// Two direction codes live side by side in the simulation: the direction index (0 up,
// 1 right, 2 down, 3 left) that step tables use, named `direction` (or `..._dir`) wherever it is
// stored, and the facing code (0 up, 1 down, 2 left, 3 right), named `facing` wherever it is stored
// (players' facing, the way a bomb slides or flies). Converting through these helpers keeps
// the two from being mixed up.

#include <array>
#include <cstdint>

namespace zephon::sim {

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

// The opposite direction index (up <-> down, left <-> right).
constexpr int opposite_direction(int direction) { return (direction + 2) & 3; }

}  // namespace zephon::sim
