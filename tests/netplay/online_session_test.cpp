// The online session's pieces that need no server: the relay source of the failover over a
// real flow, and which matches get a failover.
#include <gtest/gtest.h>

#include "netplay/lobby_relay_allocator.h"
#include "tests/net_flow/flow_fixture.h"

namespace zephon::game {
namespace {

using net::testing::FlowUnderTest;

TEST(LobbyRelayAllocator, PeerSeatAndStatusFromTheFlow) {
    struct Case {
        std::uint16_t local, all;
        std::int32_t peer;
    };
    const Case cases[] = {
        {0x001, 0x003, 1},           {0x002, 0x003, 0},           {0x004, 0x3FF, 0},
        {0x003, 0x00B, 3},           {0x001, 0x001, kNoPeerSeat},  // nobody else: a seat no roster
                                                                   // lists
        {0x000, 0x000, kNoPeerSeat},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(lowest_other_seat(c.all, c.local), c.peer) << c.local << " " << c.all;
    }

    FlowUnderTest t;
    t.flow->local_seats = 0x001;
    t.flow->all_seats = 0x001;
    t.flow->roster = {{0, "A", true, true, -1}, {1, "B", true, false, -1}};
    LobbyRelayAllocator alone(t.flow.get());
    EXPECT_EQ(alone.peer_seat(), kNoPeerSeat);
    EXPECT_FALSE(alone.peer_present());

    t.flow->all_seats = 0x003;
    LobbyRelayAllocator pair(t.flow.get());
    EXPECT_EQ(pair.peer_seat(), 1);
    EXPECT_TRUE(pair.peer_present());
    EXPECT_EQ(pair.status(), 0);
    EXPECT_EQ(pair.transport(), nullptr);
    t.flow->relay_refused = true;
    EXPECT_EQ(pair.status(), 2);
    t.flow->roster.pop_back();
    EXPECT_FALSE(pair.peer_present());
}

TEST(LobbyRelayAllocator, FailoverOnlyForTwoSeatsOnADirectLink) {
    EXPECT_TRUE(wants_failover(false, 0x003));
    EXPECT_TRUE(wants_failover(false, 0x201));
    EXPECT_FALSE(wants_failover(true, 0x003));   // already relayed
    EXPECT_FALSE(wants_failover(false, 0x007));  // a star hub
    EXPECT_FALSE(wants_failover(false, 0x3FF));
    EXPECT_FALSE(wants_failover(false, 0x001));
}

}  // namespace
}  // namespace zephon::game
