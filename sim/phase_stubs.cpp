// Placeholders for rules that are written in their own files. Each one is removed from
// here when its real definition lands, so the library links at every stage.

#include "sim/phases.h"

namespace zephon::sim {

// Filled later in player_update.cpp.
void update_player(World&, int, const SeatInput&, const StepList&, AiContext&) {}

// Filled later in explosions.cpp.
void detonate_queued(World&) {}

// Filled later in bombs.cpp.
void bombs_tick(World&) {}

// Filled later in bombs.cpp.
void fuse_tick(World&) {}

// Filled later in explosions.cpp.
void decay_tick(World&) {}

}  // namespace zephon::sim
