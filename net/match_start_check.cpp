/*
 * Checks a match-start message against this machine's seat and the lobby roster. It returns the
 * first fault found as a sentence, or an empty string when the start is accepted. The seat list
 * comes from the message, or from the roster when the message has none. That list is checked for
 * range and duplicates, and then the local-seat mask and the hub seat are checked against it.
 */
#include "net/match_start_check.h"

#include <algorithm>
#include <bit>

namespace zephon::net {

namespace {

// Seats run 0 to 9, so every seat bit fits the 32-bit masks.
constexpr std::int32_t kLastSeat = 9;

bool is_seat(std::int32_t seat) { return seat >= 0 && seat <= kLastSeat; }

std::uint32_t bit(std::int32_t seat) { return 1u << static_cast<unsigned>(seat); }

}  // namespace

std::string match_start_fault(const LobbyServerMessage& start, std::int32_t my_seat,
                              const std::vector<RosterEntry>& roster) {
    // An empty assignment falls back to the roster's seats.
    std::vector<std::int32_t> seats = start.seat_assign;
    if (seats.empty()) {
        for (const RosterEntry& entry : roster) seats.push_back(entry.seat);
    }
    std::uint32_t listed = 0;
    // Seats {0, 3, 3} stop here with "seat 3 is listed twice".
    for (const std::int32_t seat : seats) {
        if (!is_seat(seat)) return "seat " + std::to_string(seat) + " is not a seat 0 to 9";
        if ((listed & bit(seat)) != 0) return "seat " + std::to_string(seat) + " is listed twice";
        listed |= bit(seat);
    }
    // popcount counts distinct seats, since duplicates were refused above.
    if (std::popcount(listed) < 2) return "the match has fewer than two seats";
    if (!is_seat(my_seat) || (listed & bit(my_seat)) == 0) {
        return "this machine's seat " + std::to_string(my_seat) + " is not a seat of the match";
    }
    const std::uint32_t mask = start.local_seats_mask;
    if ((mask & bit(my_seat)) == 0) return "the local seats leave out this machine's seat";
    // With seats {0, 1} and mask 0b101, seat 2 is outside the match and the start is refused.
    if ((mask & ~listed) != 0) return "the local seats name seats outside the match";
    // Another member's seat: taken as local, that member's own inputs would be ignored here.
    for (const RosterEntry& entry : roster) {
        // Skips this machine's own seat, roster seats out of range, and seats the mask does not
        // claim.
        if (entry.seat == my_seat || !is_seat(entry.seat) || (mask & bit(entry.seat)) == 0)
            continue;
        return "the local seats name seat " + std::to_string(entry.seat) +
               ", which the roster gives to another member";
    }
    // The hub seat must be one of the match's seats.
    if (!is_seat(start.hub_seat) || (listed & bit(start.hub_seat)) == 0) {
        return "the hub seat " + std::to_string(start.hub_seat) + " is not a seat of the match";
    }
    // An empty string means the start is accepted.
    return {};
}

}  // namespace zephon::net
