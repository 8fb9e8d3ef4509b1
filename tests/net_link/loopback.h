#pragma once
// Loopback sockets on ports the system chooses, and waits for what they receive.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "net/udp_transport.h"
#include "tests/support/eventually.h"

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

// A datagram sent on loopback is in the receiver's queue when its send returns: a wait for
// one is on its arrival alone, and the hang guard fails a test whose datagram is lost.
using zephon::test::eventually;

// The next datagram from anyone, with its sender's port; empty when none came.
inline Bytes next_datagram(UdpTransport& udp, std::uint16_t* port = nullptr) {
    Bytes out;
    if (!eventually([&] { return udp.receive_from(out, nullptr, port); })) out.clear();
    return out;
}

}  // namespace zephon::net::testing
