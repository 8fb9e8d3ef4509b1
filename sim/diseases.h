#pragma once
// The nine diseases: catching them, curing them, and passing them on by contact. Their
// effects on movement, buttons and new bombs are read by those rules through the
// queries below, so that every rule agrees on what a disease does.

#include <cstdint>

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

// ---- Effects, as the movement, button and bomb rules apply them ------------------------

// Slow: a third; Fast and FastAutoDrop: one and a half times (integer division, in that
// order when both apply).
std::int32_t sick_speed(const PlayerState& p, std::int32_t speed);
// AutoDrop and FastAutoDrop: a bomb at every chance, never refused.
bool drops_bombs_by_itself(const PlayerState& p);
// NoBombs: the first button neither places, grabs nor lines up bombs.
bool cannot_place_bombs(const PlayerState& p);
// ShortFuse: a third of the fuse, at least 1.
std::int32_t sick_fuse(const PlayerState& p, std::int32_t fuse);
// ShortFlame: flame 1 (goldflame still wins, which is the bomb rule's business).
std::int32_t sick_flame(const PlayerState& p, std::int32_t flame);
// Reverse: a human player's direction input turns around; -1 (none) stays -1.
int sick_direction(const PlayerState& p, int direction);

}  // namespace zephon::sim
