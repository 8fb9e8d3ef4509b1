#pragma once
// Round lists (the campaign's rounds played one after another): what the end of a round
// means for the list, which entry comes next, and how an entry is loaded.
#include <cstdint>
#include <vector>

#include "app/bundles.h"

namespace zephon::game {

struct RoundListStep {
    bool no_round_list = false;
    bool failed = false;
    bool finished = false;
    bool has_next = false;
    std::int32_t next_index = 0;
};

// The step after a round of an active list. A round ended by a key (result 0) gives every
// flag false and the current index: the list ends without a notice.
RoundListStep round_list_step(const RoundListOutcome& outcome, std::int32_t round_index,
                              std::size_t list_length);

// Up to `count` unoccupied seats drawn with the seed (x 1664525 + 1013904223, seat
// (seed >> 16) % 10), at most 1000 draws, in ascending order; none for a negative count.
std::vector<int> pick_free_seats(std::uint32_t& seed, int count, const bool occupied[10]);

// Entry `index` of the list: its scheme made current, free seats filled with computer
// players, the campaign name set. False for an index outside the list or a scheme that is
// not found (nothing is changed then).
bool load_round_list_entry(int index, CampaignState& campaign);

}  // namespace zephon::game
