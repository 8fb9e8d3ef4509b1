#pragma once
// Board monsters after their spawning: how they walk, what they may walk into, and whom
// they kill.

#include "sim/world.h"

namespace zephon::sim {

// One tick of one rover (its index in w.rovers is reported in events); true while it lives.
bool move_rover(World& w, Rover& rover, int index);
// Kind 2 walks through bricks; any other kind keeps to empty tiles that are not burning.
// No kind leaves the board, enters a solid tile or walks into a resting bomb.
bool rover_can_enter(const World& w, int kind, int column, int row);
// Kills every human player on the ground on the tile.
void rover_kill_players(World& w, int column, int row, int index);

}  // namespace zephon::sim
