#pragma once
// Decisions about who plays with whom and who won, shared by the local round flow, the
// match HUD, the results screen and the networked match loop. No SDL here.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "app/bundles.h"

namespace zephon::sim {
struct World;
}

namespace zephon::game {

struct ValueTable;
using SeatFlags = std::array<bool, 10>;

// The seats whose players take part in the round.
SeatFlags present_seats(const sim::World& world);

// Team play is on and two of the given seats have the same team id 0 to 9 (ids outside
// that range are ignored).
bool teams_in_play(bool team_play, const SeatFlags& seats, const SeatInts& team_of);
// The same over the seats whose players are present in the World.
bool teams_in_play(bool team_play, const sim::World& world, const SeatInts& team_of);

// The single present seat with the highest count (negative counts never lead) when that
// count reaches `target`; -1 on a tie for the highest count or below the target.
std::int32_t unique_leader(const SeatInts& counts, const SeatFlags& present, std::int32_t target);

// "TEAM" and the team id when teams are in play, else "VICTORY" and the seat.
std::string victory_picture_name(bool teams, int seat, int team);

// The match winner, for the after-round step and the results screen alike: with teams in
// play or without win by kills, the lowest present seat whose wins reach the target; else
// the unique leader by kills. -1 for none.
std::int32_t match_winner(bool teams, bool win_by_kills, const SeatInts& wins,
                          const SeatInts& kills, const SeatFlags& present,
                          std::int32_t wins_needed);

// The wins a match needs: value 310 when defined, else the option, else 2; at least 1.
std::int32_t wins_needed_from(const ValueTable& values, std::optional<std::int32_t> option);

// What the end of an ordinary round means.
struct AfterRoundInput {
    std::int32_t round_winner = -1;  // World::winner
    SeatFlags present{};
    SeatInts wins{};
    SeatInts kills{};
    SeatInts team_of{};
    bool team_play = false;
    bool teams = false;  // teams_in_play over the round's World
    bool win_by_kills = false;
    bool goldfire = false;
    std::int32_t wins_needed = 2;
    std::int32_t last_winner = -1;  // before the round
};

struct AfterRoundDecision {
    bool draw = false;  // nobody won the round: the DRAW page, then the results
    SeatInts wins{};    // after the round's win (team mates share the count)
    std::int32_t match_winner = -1;
    std::int32_t last_winner = -1;
    // The victory page after the results; empty when the match goes on.
    std::string victory_picture;
};

AfterRoundDecision decide_after_round(const AfterRoundInput& in);

}  // namespace zephon::game
