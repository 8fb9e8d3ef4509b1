#pragma once
// Decisions about who plays with whom and who won, shared by the local round flow, the
// match HUD, the results screen and the networked match loop. No SDL here.
#include <array>

#include "app/bundles.h"

namespace zephon::sim {
struct World;
}

namespace zephon::game {

// Team play is on and two of the given seats have the same team id 0 to 9 (ids outside
// that range are ignored).
bool teams_in_play(bool team_play, const std::array<bool, 10>& seats, const SeatInts& team_of);
// The same over the seats whose players are present in the World.
bool teams_in_play(bool team_play, const sim::World& world, const SeatInts& team_of);

}  // namespace zephon::game
