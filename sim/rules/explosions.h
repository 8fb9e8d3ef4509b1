#pragma once
// Explosions: the flame on the bomb's cell and its four arms, bricks that start burning
// and reveal what they hid, items that burn, and bombs set off one tick later. The
// explosion phase and the decay of flames and bricks (detonate_queued, decay_tick) are
// declared with the other tick phases.

#include <cstdint>

#include "sim/world.h"

namespace zephon::sim {

// Asks for a bomb to go off in the next explosion phase; skip is the direction index of
// the arm to leave out, 255 for none.
void queue_detonation(World& w, std::int32_t bomb_id, std::uint8_t skip);
// One explosion; skip is a direction index 0..3 or -1 for none.
void explode_bomb(World& w, std::size_t index, int skip);
// One cell of an arm; true when the arm goes on past it.
bool spread_flame(World& w, int column, int row, int owner, int colour, int facing, bool last);
// Burns the visible item on a cell, if any.
void burn_item(World& w, int column, int row);
// Early in a round, moves a strong item about to be revealed under another brick.
void late_item_swap(World& w, int column, int row);

}  // namespace zephon::sim
