#pragma once
// Sits between the session and the match's link: counts datagrams and bytes per peer
// kind in each direction and keeps the state hash this machine sent for every tick.

#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "net/transport.h"

namespace zephon::netpeer {

struct KindCount {
    std::uint64_t datagrams = 0;
    std::uint64_t bytes = 0;
};

class TrafficTap final : public net::Transport {
public:
    explicit TrafficTap(net::Transport* inner) : inner_(inner) {}
    void send(const std::uint8_t* data, std::size_t len) override;
    bool receive(std::vector<std::uint8_t>& out) override;
    net::TransportKind kind() const override { return inner_->kind(); }

    // Indexed by the first byte of the datagram (its kind); 256 gathers nothing else.
    std::array<KindCount, 256> sent{};
    std::array<KindCount, 256> received{};
    std::map<std::uint32_t, std::uint64_t> hashes;  // wire tick -> state hash sent

private:
    net::Transport* inner_;
};

}  // namespace zephon::netpeer
