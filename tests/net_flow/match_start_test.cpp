// The seats of a star: the hub lets each machine speak only for the seat it was reached
// for, and a start that would leave a seat to nobody is refused before any path is sought.
#include <gtest/gtest.h>

#include <vector>

#include "net/peer_codec.h"
#include "tests/net_flow/flow_fixture.h"
#include "tests/net_flow/flow_group.h"

namespace zephon::net::testing {
namespace {

// Whether the hub passes on an input batch that `spoke` sends for `mask`. Loopback
// delivers a datagram before send_to returns.
bool hub_takes(FlowGroup& g, int spoke, std::uint16_t mask) {
    const auto batch = encode_input_batch(0, mask, std::vector<sim::InputFrame>(1));
    g.member(spoke).udp.send_to("127.0.0.1", g.member(0).udp.local_port(), batch.data(),
                                batch.size());
    bool taken = false;
    std::vector<std::uint8_t> got;
    while (g.flow(0).star_link->receive(got)) taken = taken || got == batch;
    return taken;
}

TEST(MatchStart, EveryStarSeatBelongsToTheSpokeReachedForIt) {
    FlowGroup g(4);
    g.start(21, 0);
    ASSERT_TRUE(g.run([&] { return g.all_in(kFlowConnected); }));
    ASSERT_TRUE(g.flow(0).star_link);
    for (const Spoke& spoke : g.flow(0).star_link->spokes()) {
        EXPECT_EQ(spoke.seats, 1u << spoke.seat);
    }
    EXPECT_TRUE(hub_takes(g, 2, 0x004));
    // Neither another listed seat nor one outside the match.
    EXPECT_FALSE(hub_takes(g, 2, 0x008));
    EXPECT_FALSE(hub_takes(g, 2, 0x080));
    EXPECT_FALSE(hub_takes(g, 2, 0x084));
}

TEST(MatchStart, AnExtraLocalSeatOutsideTheListIsRefused) {
    FlowGroup g(3);
    for (int k = 0; k < 3; ++k) {
        nlohmann::json start = start_message(5, {0, 1, 2}, k, 0);
        if (k == 2) start["local_seats_mask"] = 0x084;  // seat 7 besides its own
        g.member(k).server.push(start);
        g.member(k).step();
    }
    EXPECT_EQ(g.flow(0).state, kFlowConnecting);
    EXPECT_EQ(g.flow(2).state, kFlowFailed);
    EXPECT_EQ(g.flow(2).error_text, "BAD MATCH START FROM SERVER");
}

}  // namespace
}  // namespace zephon::net::testing
