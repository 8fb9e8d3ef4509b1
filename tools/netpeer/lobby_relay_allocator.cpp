/*
 * Answers the relay failover's queries by reading the lobby flow's state. status() reports Ready
 * as soon as a relayed link exists, even if a refusal was also recorded; otherwise it reports
 * Refused, then Pending.
 */
#include "tools/netpeer/lobby_relay_allocator.h"

namespace zephon::netpeer {

std::uint8_t LobbyRelayAllocator::status() {
    if (flow_->relay_link) return static_cast<std::uint8_t>(net::RelayStatus::Ready);
    if (flow_->relay_refused) return static_cast<std::uint8_t>(net::RelayStatus::Refused);
    return static_cast<std::uint8_t>(net::RelayStatus::Pending);
}

bool LobbyRelayAllocator::peer_present() {
    for (const net::RosterEntry& entry : flow_->roster) {
        if (entry.seat == peer_seat_) return true;
    }
    return false;
}

// Example: all 0b0111 and local 0b0001 leave 0b0110, which gives seat 1; with no other seat the
// result is 32.
std::int32_t LobbyRelayAllocator::lowest_other_seat(std::uint16_t all_seats,
                                                    std::uint16_t local_seats) {
    const auto others = static_cast<std::uint16_t>(all_seats & ~local_seats);
    for (int seat = 0; seat < 16; ++seat) {
        if ((others >> seat & 1u) != 0) return seat;
    }
    return 32;
}

}  // namespace zephon::netpeer
