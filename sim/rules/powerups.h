#pragma once
// Power-up rules that only the item rules themselves call (the shared ones are declared
// with the other rules in sim/phases.h).

#include "sim/world.h"

namespace zephon::sim {

// Takes one random power-up held beyond the start amounts and scatters it (nothing when
// none is found in 200 draws).
void lose_random_powerup(World& w, int seat);

}  // namespace zephon::sim
