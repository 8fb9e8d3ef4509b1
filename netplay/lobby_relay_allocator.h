#pragma once
// The relay source of a two-player online match's failover: the session's lobby flow, which
// asks the matchmaking server for a relay and builds the relayed link when it arrives.
#include <cstdint>

#include "net/relay_allocator.h"

namespace zephon::net {
class LobbyFlow;
}

namespace zephon::game {

// No seat: one above the highest seat bit, so it never matches a roster entry.
inline constexpr std::int32_t kNoPeerSeat = 32;

// The lowest seat of `all_seats` that this machine does not play, or kNoPeerSeat.
std::int32_t lowest_other_seat(std::uint16_t all_seats, std::uint16_t local_seats);

// A match gets a failover only when it has exactly two seats and does not already run over
// the relay: a star hub and a relayed link have nowhere to fail over to.
bool wants_failover(bool has_relay, std::uint16_t all_seats);

class LobbyRelayAllocator final : public net::RelayAllocator {
public:
    explicit LobbyRelayAllocator(net::LobbyFlow* flow);

    void tick(std::int64_t now_ms) override;
    void request() override;
    std::uint8_t status() override;
    net::Transport* transport() override;
    bool peer_present() override;

    std::int32_t peer_seat() const { return peer_seat_; }

private:
    net::LobbyFlow* flow_;
    std::int32_t peer_seat_;
};

}  // namespace zephon::game
