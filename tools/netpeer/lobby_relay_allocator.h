#pragma once
// The relay source of a two-player online match: the lobby flow, which asks the matchmaker
// for a relay and builds the relayed link when it is granted. The failover steps the flow
// through tick(), so the matchmaking link is serviced during the match.

#include <cstdint>

#include "net/lobby_flow.h"
#include "net/relay_allocator.h"

namespace zephon::netpeer {

class LobbyRelayAllocator final : public net::RelayAllocator {
public:
    // peer_seat: the lowest seat that is not local; 32 when there is none (never listed).
    LobbyRelayAllocator(net::LobbyFlow* flow, std::int32_t peer_seat)
        : flow_(flow), peer_seat_(peer_seat) {}

    void tick(std::int64_t now_ms) override { flow_->step(now_ms); }
    void request() override { flow_->request_relay(); }
    std::uint8_t status() override;
    net::Transport* transport() override { return flow_->relay_link.get(); }
    bool peer_present() override;

    static std::int32_t lowest_other_seat(std::uint16_t all_seats, std::uint16_t local_seats);

private:
    net::LobbyFlow* flow_;
    std::int32_t peer_seat_;
};

}  // namespace zephon::netpeer
