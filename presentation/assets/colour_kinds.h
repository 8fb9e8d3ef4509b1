#pragma once
// The kinds of player-coloured set: the copy of kind k in colour c is the
// store's colour set k * kPlayerColours + c.
namespace zephon::game::colour_kind {

constexpr int kWalk = 0;
constexpr int kStand = 1;
constexpr int kBombs = 2;
constexpr int kDuds = 3;
constexpr int kFlames = 4;
constexpr int kTriggerBombs = 5;
constexpr int kKick = 6;
constexpr int kCorner = 7;     // + 0..7
constexpr int kBombWalk = 15;  // + 0..3
constexpr int kPunch = 19;     // + 0..3
constexpr int kPickup = 23;    // + 0..3

}  // namespace zephon::game::colour_kind
