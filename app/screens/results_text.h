#pragma once
// The lines of the results screen as texts and colours, apart from the drawing. No SDL here.
#include <cstdint>
#include <string>
#include <vector>

#include "app/bundles.h"
#include "app/match_hud.h"

namespace zephon::game {

// The screen's texts as the installation has them, or their built-in fallbacks.
struct ResultsTexts {
    std::string round = "Game Winner was %s !";                          // 30
    std::string player = "Player %u score: %u (kills: %d)";              // 31
    std::string team = "Team %u score: %u";                              // 38
    std::string winner_name = "%s WINS THE MATCH!";                      // 35
    std::string winner_number = "PLAYER %u WINS THE MATCH!";             // 36
    std::string target_wins = "(Match winner must score %u victories)";  // 120
    std::string target_kills = "(Match winner must score %u kills)";     // 121
};

struct LineColours {
    PanelColour fill;
    PanelColour outline;
    bool operator==(const LineColours&) const = default;
};

// "P" and the seat counted from 1.
std::string short_name(int seat);

std::string round_line(const ResultsTexts& texts, int round_winner);
std::string player_line(const ResultsTexts& texts, int seat, int wins, int kills);
// The team number (team + 1) into the first integer conversion; the wins into a second one
// when the text has it, else appended after a blank.
std::string team_line(const ResultsTexts& texts, int team, int wins);

struct MatchLine {
    std::string text;
    PanelColour colour;
};
// The match winner's line, or the target while there is none; the text follows the
// win-by-kills setting alone.
MatchLine match_line(const ResultsTexts& texts, bool win_by_kills, int match_winner,
                     int wins_needed);

// The seat's player colour as fill; a white outline for seat 1, black for the others.
LineColours player_line_colours(const std::array<std::uint8_t, 3>& tint, int seat);
// Red for a team other than 0, white for team 0, outlined in black.
LineColours team_line_colours(int team);

// One line per team 0 to 9 in the order of its first present member, with that member's wins.
struct TeamScore {
    int team = 0;
    int wins = 0;
    bool operator==(const TeamScore&) const = default;
};
std::vector<TeamScore> team_scores(const std::array<bool, 10>& present, const SeatInts& team_of,
                                   const SeatInts& wins);

// Without a gate the page closes by itself after six seconds unless a human may press a key:
// an ordinary run with a keyboard or gamepad seat.
bool results_close_by_themselves(bool automated, std::int32_t demo_ticks, bool demo_shots,
                                 const SeatInts& seat_kind);

}  // namespace zephon::game
