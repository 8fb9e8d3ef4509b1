/*
 * Decides which seats are present, whether teams are in play, who leads and who has won a match.
 * decide_after_round adds the round's win, copies it to present team mates and asks match_winner
 * for the match result. It then sets the last winner kept for the next round's prize and the name
 * of the victory picture.
 */
#include "app/round_outcome.h"

#include "data/texts/res_table.h"
#include "sim/world.h"

namespace zephon::game {

SeatFlags present_seats(const sim::World& world) {
    SeatFlags present{};
    for (std::size_t seat = 0; seat < present.size(); ++seat)
        present[seat] = world.players[seat].present != 0;
    return present;
}

// Returns true as soon as a second present seat shows a team id already seen. Example: seats 0 and
// 3 both on team 1 give true; present seats all on different teams give false.
bool teams_in_play(bool team_play, const SeatFlags& seats, const SeatInts& team_of) {
    if (!team_play) return false;
    SeatFlags seen{};
    for (std::size_t seat = 0; seat < seats.size(); ++seat) {
        const std::int32_t team = team_of[seat];
        if (!seats[seat] || team < 0 || team > 9) continue;
        if (seen[static_cast<std::size_t>(team)]) return true;
        seen[static_cast<std::size_t>(team)] = true;
    }
    return false;
}

bool teams_in_play(bool team_play, const sim::World& world, const SeatInts& team_of) {
    return teams_in_play(team_play, present_seats(world), team_of);
}

// best starts at -1, so a count of 0 can lead. A higher count resets holders to 1 and an equal one
// raises it. Example: counts 3, 5, 5 with target 4 give -1 for the tie; 3, 5, 4 give seat 1.
std::int32_t unique_leader(const SeatInts& counts, const SeatFlags& present, std::int32_t target) {
    std::int32_t best = -1;
    std::int32_t leader = -1;
    int holders = 0;
    for (std::size_t seat = 0; seat < counts.size(); ++seat) {
        if (!present[seat] || counts[seat] < 0) continue;
        if (counts[seat] > best) {
            best = counts[seat];
            leader = static_cast<std::int32_t>(seat);
            holders = 1;
        } else if (counts[seat] == best) {
            ++holders;
        }
    }
    if (leader < 0 || best < target || holders > 1) return -1;
    return leader;
}

std::string victory_picture_name(bool teams, int seat, int team) {
    return teams ? "TEAM" + std::to_string(team) : "VICTORY" + std::to_string(seat);
}

std::int32_t match_winner(bool teams, bool win_by_kills, const SeatInts& wins,
                          const SeatInts& kills, const SeatFlags& present,
                          std::int32_t wins_needed) {
    // On wins, the lowest present seat index that reaches wins_needed is returned, even when
    // several seats reach it.
    if (teams || !win_by_kills) {
        for (std::size_t seat = 0; seat < wins.size(); ++seat) {
            if (present[seat] && wins[seat] >= wins_needed) return static_cast<std::int32_t>(seat);
        }
        return -1;
    }
    return unique_leader(kills, present, wins_needed);
}

std::int32_t wins_needed_from(const ValueTable& values, std::optional<std::int32_t> option) {
    std::int32_t needed = 2;
    // Value 310 in the table takes priority over the option, and the result is raised to at least
    // 1. Example: a table value of 0 gives 1.
    if (const auto it = values.values.find(310); it != values.values.end()) {
        needed = static_cast<std::int32_t>(it->second);
    } else if (option) {
        needed = *option;
    }
    return needed < 1 ? 1 : needed;
}

AfterRoundDecision decide_after_round(const AfterRoundInput& in) {
    AfterRoundDecision out;
    out.wins = in.wins;
    out.last_winner = in.last_winner;
    const std::int32_t w = in.round_winner;
    // A round without a single winning side changes nothing but shows the DRAW page.
    if (w < 0 || w > 9) {
        out.draw = true;
        return out;
    }
    const auto ws = static_cast<std::size_t>(w);
    // Team mates present in the round are set to the winner's new count. Example: seat 2 goes from
    // 1 to 2 wins, and team mate seat 5 is set to 2 as well.
    out.wins[ws] += 1;
    if (in.team_play) {
        for (std::size_t seat = 0; seat < out.wins.size(); ++seat) {
            if (seat != ws && in.present[seat] && in.team_of[seat] == in.team_of[ws])
                out.wins[seat] = out.wins[ws];
        }
    }
    const std::int32_t m =
        match_winner(in.teams, in.win_by_kills, out.wins, in.kills, in.present, in.wins_needed);
    out.match_winner = m;
    const std::int32_t team = m >= 0 ? in.team_of[static_cast<std::size_t>(m)] : -1;
    // With goldfire, the last winner is the team id when teams are in play, else the seat; it is
    // -1 when nobody has won the match. Without goldfire it is always cleared.
    if (in.goldfire) {
        out.last_winner = in.teams && m >= 0 ? team : m;
    } else {
        out.last_winner = -1;
    }
    // The picture name is set only when the match is won; an empty name means the match goes on.
    if (m >= 0) out.victory_picture = victory_picture_name(in.teams, m, team);
    return out;
}

}  // namespace zephon::game
