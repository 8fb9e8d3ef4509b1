#pragma once
// Bombs: creation (with the remote, jelly and dud rules), sliding after a kick or on a
// conveyor, and flight after a punch, a throw or a bounce. The per-tick movement and the
// fuses (bombs_tick, fuse_tick) are declared with the other tick phases.

#include <cstdint>

#include "sim/world.h"

namespace zephon::sim {

// A new bomb of seat p on the tile's centre; extra ticks are added to its countdown (the
// later bombs of a line go off one tick apart).
void create_bomb(World& w, int seat, int column, int row, int extra);
// Puts a bomb into a flight of `tiles` tiles in the facing direction.
void start_flight(const World& w, Bomb& bomb, int facing, int tiles, int arc);
// Moves a sliding bomb by up to `units`, turning on arrows and stopping or bouncing at
// obstacles.
void slide_bomb(World& w, std::size_t index, std::int32_t units);

}  // namespace zephon::sim
