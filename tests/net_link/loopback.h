#pragma once
// Loopback sockets on ports the system chooses, and bounded waits: loopback delivers at
// once, but a lost datagram must fail a test, never hang it.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "net/udp_transport.h"

namespace zephon::net::testing {

using Bytes = std::vector<std::uint8_t>;

struct LoopbackSocket {
    LoopbackSocket() {
        EXPECT_TRUE(udp.open(0));
        port = udp.local_port();
    }
    void send_to(const LoopbackSocket& to, const Bytes& data) {
        udp.send_to("127.0.0.1", to.port, data.data(), data.size());
    }
    UdpTransport udp;
    std::uint16_t port = 0;
};

template <typename Receive>
bool wait_for(Receive receive, int limit_ms = 2000) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limit_ms);
    while (std::chrono::steady_clock::now() < deadline) {
        if (receive()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

// The next datagram from anyone, with its sender's port; empty when none came.
inline Bytes next_datagram(UdpTransport& udp, std::uint16_t* port = nullptr) {
    Bytes out;
    if (!wait_for([&] { return udp.receive_from(out, nullptr, port); })) out.clear();
    return out;
}

}  // namespace zephon::net::testing
