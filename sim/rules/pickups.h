#pragma once
// The common end of every death of a player.

#include "sim/world.h"

namespace zephon::sim {

// The part every death shares (flame, closing wall, rover): the player stops living, a
// carried bomb is gone from its owner's count, and the collected power-ups scatter. Each
// cause reports the death with its own events.
void take_player_down(World& w, int seat);

}  // namespace zephon::sim
