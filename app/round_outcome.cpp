#include "app/round_outcome.h"

#include "sim/world.h"

namespace zephon::game {

bool teams_in_play(bool team_play, const std::array<bool, 10>& seats, const SeatInts& team_of) {
    if (!team_play) return false;
    std::array<bool, 10> seen{};
    for (std::size_t seat = 0; seat < seats.size(); ++seat) {
        const std::int32_t team = team_of[seat];
        if (!seats[seat] || team < 0 || team > 9) continue;
        if (seen[static_cast<std::size_t>(team)]) return true;
        seen[static_cast<std::size_t>(team)] = true;
    }
    return false;
}

bool teams_in_play(bool team_play, const sim::World& world, const SeatInts& team_of) {
    std::array<bool, 10> present{};
    for (std::size_t seat = 0; seat < present.size(); ++seat)
        present[seat] = world.players[seat].present != 0;
    return teams_in_play(team_play, present, team_of);
}

}  // namespace zephon::game
