#pragma once
// Proves that a new link carries datagrams both ways before a match relies on it: each side
// sends hellos until it has heard the other side and knows that the other side heard it,
// then keeps stepping 200 ms more so the other side completes too. The lobby flow runs one
// on the path it found and the failover one on a fresh relay.

#include <cstdint>
#include <vector>

#include "net/transport.h"

namespace zephon::net {

class LinkCheck {
public:
    static constexpr std::int64_t kHelloIntervalMs = 100;
    static constexpr std::int64_t kSettleMs = 200;

    LinkCheck(Transport* transport, std::uint32_t token, std::int32_t timeout_ms);

    // Does nothing once succeeded or failed is set.
    void step(std::int64_t now_ms);

    bool heard_peer = false;     // a hello from the other side arrived
    bool peer_heard_us = false;  // a hello from the other side said it had heard this side
    // At most one is ever set; both are final.
    bool succeeded = false;
    bool failed = false;

private:
    void send_hello(std::int64_t now_ms);

    Transport* transport_;
    std::vector<std::uint8_t> receive_buffer_;
    std::int64_t started_ = -1;
    std::int64_t last_hello_ = -1;
    std::int64_t mutual_since_ = -1;
    std::uint32_t token_;
    std::int32_t timeout_ms_;
};

}  // namespace zephon::net
