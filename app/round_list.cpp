/*
 * Advances a campaign's round list. round_list_step turns the outcome of a round into the next
 * index and the end flags. load_round_list_entry makes an entry current: it finds the entry's
 * scheme and fills free seats with computer players chosen by pick_free_seats, which advances the
 * application's first seed in place.
 */
#include "app/round_list.h"

#include <algorithm>

#include "app/game_app.h"
#include "data/texts/scheme_search.h"

namespace zephon::game {

RoundListStep round_list_step(const RoundListOutcome& outcome, std::int32_t round_index,
                              std::size_t list_length) {
    RoundListStep step;
    step.next_index = round_index;
    // Example beyond this point: result 1, retry 0, index 2 and length 3 give next_index 3,
    // has_next false and finished true. A nonzero retry keeps index 2 with has_next true.
    if (outcome.result == 0) return step;
    if (outcome.retry == 0) step.next_index += 1;
    step.has_next = step.next_index >= 0 && static_cast<std::size_t>(step.next_index) < list_length;
    step.finished = !step.has_next;
    step.failed = outcome.result == 2;
    return step;
}

std::vector<int> pick_free_seats(std::uint32_t& seed, int count, const bool occupied[10]) {
    std::vector<int> chosen;
    if (count < 0) return chosen;
    const int free_seats = static_cast<int>(std::count(occupied, occupied + 10, false));
    const int wanted = std::min(free_seats, count);
    bool taken[10] = {};
    // The cap of 1000 draws ends the loop even if fewer than `wanted` seats have been hit. A draw
    // that lands on an occupied or already-taken seat still uses up one draw.
    for (int draw = 0; draw < 1000 && static_cast<int>(chosen.size()) < wanted; ++draw) {
        seed = seed * 1664525u + 1013904223u;
        const int s = static_cast<int>((seed >> 16) % 10);
        if (occupied[s] || taken[s]) continue;
        taken[s] = true;
        chosen.push_back(s);
    }
    std::sort(chosen.begin(), chosen.end());
    return chosen;
}

bool load_round_list_entry(int index, CampaignState& campaign) {
    const std::vector<CampaignEntry>& list = *campaign.round_list;
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return false;
    const CampaignEntry& entry = list[static_cast<std::size_t>(index)];
    // The scheme is looked up before any seat or the name is changed, so a missing scheme returns
    // false with both untouched.
    if (!find_scheme(*campaign.scheme, campaign.app->options.install_path, entry.scheme))
        return false;
    bool occupied[10];
    for (std::size_t seat = 0; seat < 10; ++seat) occupied[seat] = (*campaign.seat_kind)[seat] != 0;
    for (const int seat :
         pick_free_seats((*campaign.app_seed)[0], entry.computer_players, occupied))
        (*campaign.seat_kind)[static_cast<std::size_t>(seat)] = 1;
    *campaign.campaign_name = "(" + entry.name + ")";
    return true;
}

}  // namespace zephon::game
