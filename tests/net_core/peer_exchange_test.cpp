#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "net/peer_codec.h"
#include "net/udp_transport.h"
#include "tests/net_core/peer_messages.h"

namespace zephon::net {
namespace {

// Every kind that has a writer crosses a real socket pair and decodes to what was sent.
TEST(PeerExchange, EveryWrittenKindCrossesLoopback) {
    UdpTransport host, guest;
    ASSERT_TRUE(host.open(0));
    ASSERT_TRUE(guest.open(0));
    ASSERT_TRUE(guest.set_peer("127.0.0.1", host.local_port()));

    for (const auto& sample : testing::sample_datagrams()) {
        if (sample.expected.kind == PeerMessageKind::TickInputs) continue;  // no writer
        SCOPED_TRACE(sample.what);
        guest.send(sample.datagram.data(), sample.datagram.size());
        std::vector<std::uint8_t> received;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        bool got = false;
        while (!(got = host.receive(received)) && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(got);
        PeerMessage m = testing::filled_message();
        ASSERT_TRUE(decode_peer_message(received.data(), received.size(), m));
        testing::expect_fields(sample, m);
    }
}

}  // namespace
}  // namespace zephon::net
