#pragma once
// What the two buttons do: place a bomb or a line of bombs, grab and throw, punch, stop
// kicked bombs, set off a remote bomb; and the kick a player makes by walking into a bomb.

#include "sim/world.h"

namespace zephon::sim {

// The auto-drop diseases force a bomb at every chance.
inline bool auto_dropping(const PlayerState& p) {
    return p.has(DiseaseKind::AutoDrop) || p.has(DiseaseKind::FastAutoDrop);
}

// Runs both buttons for one sub-step; suppress ignores the pressed buttons (the forced
// drop of the auto-drop diseases still happens).
void player_actions(World& w, int seat, bool suppress, const SeatInput& in);

void place_bomb(World& w, int seat);
void line_bombs(World& w, int seat);
void grab_bomb(World& w, int seat);
void throw_bomb(World& w, int seat);
void punch_bomb(World& w, int seat);
void kick_bomb(World& w, int seat, int facing);
void stop_bombs(World& w, int seat);
void trigger_bomb(World& w, int seat);

}  // namespace zephon::sim
