#pragma once
// Whether the server's start describes a match this machine can play. Every seat must be
// attributable to exactly one machine: a seat no machine of the list owns would let any
// machine speak for it (the star hub passes inputs only for the seat a spoke was reached
// for), and machines that disagree on the seats of the match cannot agree on a world.

#include <cstdint>
#include <string>
#include <vector>

#include "net/lobby_messages.h"

namespace zephon::net {

// What a player sees for every start the flow refuses; the log names the fault.
inline constexpr const char* kBadMatchStartText = "BAD MATCH START FROM SERVER";

// Empty when the start can be played by the machine at `my_seat` in a lobby listing
// `roster`; otherwise what is wrong with it, for the log. The seats of the match are
// "seat_assign", or the roster's seats when the server sent no list. The local seats hold
// this machine's own seat, and besides it only seats of the match that the roster gives
// to no other member.
std::string match_start_fault(const LobbyServerMessage& start, std::int32_t my_seat,
                              const std::vector<RosterEntry>& roster);

}  // namespace zephon::net
