/*
 * Deterministic round rules that every machine of a networked match applies alike. They number
 * rounds and their tick ranges, derive each round's seed, rank the reasons a round ended, score
 * wins and map each seat to whoever controls it, reading only their arguments.
 */
#include "netplay/round_scoring.h"

namespace zephon::game {
namespace {

constexpr std::int32_t kSessionRounds = 1024;
constexpr int kRoundTickShift = 22;
constexpr std::int32_t kUntimedSeconds = 99999;

}  // namespace

std::int32_t session_round(std::int32_t round_base, std::int32_t round) {
    const std::int64_t sum = static_cast<std::int64_t>(round_base) + round;
    // The double modulo keeps the result in 0..1023 for a negative sum: base -3 and round 1 give
    // -2, -2 % 1024 is -2, and adding 1024 yields 1022.
    return static_cast<std::int32_t>(((sum % kSessionRounds) + kSessionRounds) % kSessionRounds);
}

std::uint32_t round_first_tick(std::int32_t round_base, std::int32_t round) {
    // Session round 1022 starts at tick 1022 << 22 = 4286578688. The largest, 1023, starts at
    // 0xFFC00000, which still fits in 32 bits.
    return static_cast<std::uint32_t>(session_round(round_base, round)) << kRoundTickShift;
}

std::uint32_t next_round_seed(std::uint32_t first_seed, std::int32_t round) {
    return first_seed + static_cast<std::uint32_t>(round) + 1u;
}

bool untimed_round(std::int32_t round_seconds) { return round_seconds >= kUntimedSeconds; }

RoundEnd classify_round_end(const RoundEndFacts& facts) {
    if (facts.desync) return RoundEnd::Desync;
    if (facts.player_lost) return RoundEnd::PlayerLost;
    if (facts.window_closed) return RoundEnd::WindowClosed;
    if (facts.exit_reason == 1) return RoundEnd::Forfeit;
    if (facts.exit_reason == 2) return RoundEnd::BailedOut;
    if (facts.end_reached) return RoundEnd::Abandoned;
    return RoundEnd::Scored;
}

RoundScore score_round(bool abandoned, std::int32_t winner, const SeatFlags& present,
                       const SeatInts& team_of, const SeatInts& kills, const ScoringRules& rules,
                       SeatInts& wins) {
    if (abandoned || winner < 0) return {};
    // A winner index at or past kSeats adds no wins but still reaches the match-winner check.
    if (winner < sim::kSeats) {
        const auto w = static_cast<std::size_t>(winner);
        wins[w] += 1;
        if (rules.team_play) {
            for (std::size_t seat = 0; seat < wins.size(); ++seat) {
                if (seat != w && present[seat] && team_of[seat] == team_of[w]) wins[seat] = wins[w];
            }
        }
    }
    const bool teams = teams_in_play(rules.team_play, present, team_of);
    return {winner,
            match_winner(teams, rules.win_by_kills, wins, kills, present, rules.wins_needed)};
}

SeatControls assign_controls(const sim::MatchConfig& config, std::uint16_t local_seats) {
    SeatControls controls;
    std::int32_t next_device = 0;
    for (std::size_t seat = 0; seat < sim::kSeats; ++seat) {
        // This is checked before the enabled test, so a team byte on a disabled seat still turns
        // team play on.
        if (config.team[seat] != 0) controls.team_play = true;
        if (!config.enabled[seat]) continue;
        if (config.computer[seat]) {
            controls.kind[seat] = 1;
        } else if ((local_seats >> seat) & 1) {
            controls.kind[seat] = 2;
            // Local humans get devices in seat order: with local seats 0b101, seat 0 takes device
            // 0 and seat 2 takes device 1.
            controls.device[seat] = next_device++;
        } else {
            controls.kind[seat] = 4;
        }
        controls.team[seat] = config.team[seat] == 0 ? 0 : config.team[seat] - 1;
    }
    return controls;
}

}  // namespace zephon::game
