#include <gtest/gtest.h>

#include "net/peer_codec.h"
#include "net/udp_transport.h"
#include "tests/net_core/peer_messages.h"
#include "tests/support/eventually.h"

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
        // On loopback the datagram is queued before the send returns.
        ASSERT_TRUE(test::eventually([&] { return host.receive(received); }));
        PeerMessage m = testing::filled_message();
        ASSERT_TRUE(decode_peer_message(received.data(), received.size(), m));
        testing::expect_fields(sample, m);
    }
}

}  // namespace
}  // namespace zephon::net
