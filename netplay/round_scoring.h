#pragma once
// The pure rules of a networked match's rounds, over plain arrays: where a round's ticks
// start, who won a round and the match, and who plays each seat. Every machine applies
// them to the same configuration and World, so they must not read anything else.
#include <cstdint>

#include "app/bundles.h"
#include "app/round_outcome.h"
#include "sim/match_config.h"

namespace zephon::game {

// The round number of round `round` of a match whose continuation starts at round_base:
// (round base + round) mod 1024.
std::int32_t session_round(std::int32_t round_base, std::int32_t round);
// Its first tick: the session round << 22, so no two rounds of a session share a tick.
std::uint32_t round_first_tick(std::int32_t round_base, std::int32_t round);
// The seed of the configuration after round `round`: first seed + round + 1 (wrapping).
std::uint32_t next_round_seed(std::uint32_t first_seed, std::int32_t round);
// A configuration's round length that means an untimed board.
bool untimed_round(std::int32_t round_seconds);

// What ended a round, in the order the match loop asks: the first that holds wins, so every
// machine reads the same end from the same facts.
enum class RoundEnd : std::uint8_t {
    Desync,        // the session saw a state hash differ
    PlayerLost,    // a remote seat fell silent and lost players do not become computers
    WindowClosed,  // the runner did not end the round itself
    Forfeit,       // Ctrl+Q
    BailedOut,     // a second Esc
    Abandoned,     // the agreed end tick was reached
    Scored,        // the end every machine decided was reached: the round is scored
};

struct RoundEndFacts {
    bool desync = false;
    bool player_lost = false;  // the session ended
    bool window_closed = false;
    std::uint8_t exit_reason = 0;  // 1 Ctrl+Q, 2 a second Esc
    bool end_reached = false;
};

RoundEnd classify_round_end(const RoundEndFacts& facts);

struct RoundScore {
    std::int32_t round_winner = -1;  // -1 for a draw
    std::int32_t match_winner = -1;  // -1 while the match goes on
};

struct ScoringRules {
    bool team_play = false;  // the application's flag for team play
    bool win_by_kills = false;
    std::int32_t wins_needed = 2;
};

// Scores one round into `wins`: nothing for an abandoned round or a draw; else the winner's
// wins go up by one and, with team play, every present seat of the winner's team takes the
// same count. The match winner follows the shared rule (match_winner).
RoundScore score_round(bool abandoned, std::int32_t winner, const SeatFlags& present,
                       const SeatInts& team_of, const SeatInts& kills, const ScoringRules& rules,
                       SeatInts& wins);

struct SeatControls {
    SeatInts kind{};    // 0 off, 1 computer, 2 this machine's player, 4 another machine's
    SeatInts device{};  // this machine's players: 0, 1, ... in seat order
    SeatInts team{};
    bool team_play = false;  // any team byte is set
};

SeatControls assign_controls(const sim::MatchConfig& config, std::uint16_t local_seats);

}  // namespace zephon::game
