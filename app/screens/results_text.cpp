/*
 * Builds the results screen's lines from templates by filling seats, wins and kills in order, and
 * picks their colours and team rows.
 */
#include "app/screens/results_text.h"

#include "app/text_template.h"

namespace zephon::game {

std::string short_name(int seat) {
    std::string name = "P";
    name += std::to_string(seat + 1);
    return name;
}

std::string round_line(const ResultsTexts& texts, int round_winner) {
    // A round with no winner shows "-" in place of a name.
    return fill_template_text(texts.round, round_winner < 0 ? "-" : short_name(round_winner));
}

std::string player_line(const ResultsTexts& texts, int seat, int wins, int kills) {
    std::string line = fill_template_number(texts.player, seat + 1);
    line = fill_template_number(line, wins);
    return fill_template_number(line, kills);
}

std::string team_line(const ResultsTexts& texts, int team, int wins) {
    const std::string with_team = fill_template_number(texts.team, team + 1);
    const std::string with_wins = fill_template_number(with_team, wins);
    // An unchanged text means the template had no second conversion; "Team %u" with team 1 and 3
    // wins gives "Team 2 3".
    if (with_wins != with_team) return with_wins;
    return with_team + " " + std::to_string(wins);
}

MatchLine match_line(const ResultsTexts& texts, bool win_by_kills, int match_winner,
                     int wins_needed) {
    if (match_winner < 0) {
        const std::string& target = win_by_kills ? texts.target_kills : texts.target_wins;
        return {fill_template_number(target, wins_needed), {168, 168, 164}};
    }
    const std::string text = win_by_kills
                                 ? fill_template_number(texts.winner_number, match_winner + 1)
                                 : fill_template_text(texts.winner_name, short_name(match_winner));
    return {text, {96, 252, 252}};
}

LineColours player_line_colours(const std::array<std::uint8_t, 3>& tint, int seat) {
    const PanelColour outline = seat == 1 ? PanelColour{255, 255, 255} : PanelColour{0, 0, 0};
    return {tint_colour(tint), outline};
}

LineColours team_line_colours(int team) {
    return {team != 0 ? PanelColour{252, 80, 80} : PanelColour{255, 255, 255}, {0, 0, 0}};
}

std::vector<TeamScore> team_scores(const std::array<bool, 10>& present, const SeatInts& team_of,
                                   const SeatInts& wins) {
    std::vector<TeamScore> lines;
    std::array<bool, 10> shown{};
    for (std::size_t seat = 0; seat < present.size(); ++seat) {
        const int team = team_of[seat];
        // Teams outside 0 to 9 are skipped, and each later member of a team already shown is
        // skipped too.
        if (!present[seat] || team < 0 || team > 9 || shown[static_cast<std::size_t>(team)])
            continue;
        shown[static_cast<std::size_t>(team)] = true;
        lines.push_back({team, wins[seat]});
    }
    return lines;
}

bool results_close_by_themselves(bool automated, std::int32_t demo_ticks, bool demo_shots,
                                 const SeatInts& seat_kind) {
    // Seat kinds 2 and 3 keep the page open in an ordinary run.
    if (automated || demo_ticks > 0 || demo_shots) return true;
    for (const std::int32_t kind : seat_kind) {
        if (kind == 2 || kind == 3) return false;
    }
    return true;
}

}  // namespace zephon::game
