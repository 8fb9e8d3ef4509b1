#pragma once
// The nine diseases: catching them, curing them, and passing them on by contact. Their
// effects are applied by the rules they change (movement, buttons, new bombs), which
// read the player's disease flags.

#include "sim/world.h"

namespace zephon::sim {

// Infects the seat `count` times with a random disease each; only the first infection
// is reported.
void infect(World& w, int seat, int count);
// One disease. Swap exchanges places with a random other living player at once; every
// other disease stays for the duration of its kind, resetting the one shared timer.
void infect_one(World& w, int seat, int disease, bool emit);
// Picking up an item may cure a sick player (one draw, only when a cure is possible).
void cure_on_pickup(World& w, int seat);

}  // namespace zephon::sim
