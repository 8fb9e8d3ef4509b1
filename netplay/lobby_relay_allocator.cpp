/*
 * Adapts the session's lobby flow to the relay allocator interface: tick and request forward to
 * the flow, status reads its relay link and refusal flag, and peer_present looks for the peer's
 * seat in its roster. The peer seat is fixed at construction from the flow's seat masks, so the
 * flow must already hold them.
 */
#include "netplay/lobby_relay_allocator.h"

#include <algorithm>
#include <bit>

#include "net/lobby_flow.h"

namespace zephon::game {

std::int32_t lowest_other_seat(std::uint16_t all_seats, std::uint16_t local_seats) {
    const std::uint16_t others = static_cast<std::uint16_t>(all_seats & ~local_seats);
    // Example: all 0b0110 and local 0b0010 leave 0b0100, so seat 2.
    return others == 0 ? kNoPeerSeat : std::countr_zero(others);
}

bool wants_failover(bool has_relay, std::uint16_t all_seats) {
    return !has_relay && std::popcount(all_seats) == 2;
}

LobbyRelayAllocator::LobbyRelayAllocator(net::LobbyFlow* flow)
    : flow_(flow), peer_seat_(lowest_other_seat(flow->all_seats, flow->local_seats)) {}

void LobbyRelayAllocator::tick(std::int64_t now_ms) { flow_->step(now_ms); }

void LobbyRelayAllocator::request() { flow_->request_relay(); }

std::uint8_t LobbyRelayAllocator::status() {
    // A built link counts as Ready even when relay_refused is also set.
    if (flow_->relay_link) return static_cast<std::uint8_t>(net::RelayStatus::Ready);
    if (flow_->relay_refused) return static_cast<std::uint8_t>(net::RelayStatus::Refused);
    return static_cast<std::uint8_t>(net::RelayStatus::Pending);
}

net::Transport* LobbyRelayAllocator::transport() { return flow_->relay_link.get(); }

bool LobbyRelayAllocator::peer_present() {
    return std::any_of(flow_->roster.begin(), flow_->roster.end(),
                       [this](const net::RosterEntry& e) { return e.seat == peer_seat_; });
}

}  // namespace zephon::game
