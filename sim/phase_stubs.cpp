// Placeholders for rules that are written in their own files. Each one is removed from
// here when its real definition lands, so the library links at every stage.

#include "sim/phases.h"

namespace zephon::sim {

// Filled later in player_update.cpp.
void update_player(World&, int, const SeatInput&, const StepList&, AiContext&) {}

// Filled later in rovers.cpp.
void rovers_tick(World&) {}

// Filled later in explosions.cpp.
void detonate_queued(World&) {}

// Filled later in bombs.cpp.
void bombs_tick(World&) {}

// Filled later in bombs.cpp.
void fuse_tick(World&) {}

// Filled later in explosions.cpp.
void decay_tick(World&) {}

// Filled later with the closing walls.
void regrow_tick(World&) {}

// Filled later with the closing walls.
void hurry_tick(World&) {}

// Filled later with the power-ups and diseases.
void players_tick(World&) {}

// Filled later with the power-ups and diseases.
void diseases_tick(World&) {}

// Filled later with the power-ups and diseases.
bool check_player_tile(World&, int) { return false; }

// Filled later with the power-ups and diseases.
void drop_powerups(World&, int) {}

// Filled later with the power-ups and diseases.
void head_hit(World&, int, int, int) {}

// Filled later with the closing walls.
int wall_limit(int) { return 0; }

// Filled later with the closing walls.
bool wall_at(int, int, int&, int&) { return false; }

}  // namespace zephon::sim
