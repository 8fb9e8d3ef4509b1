// A flood from the peer's address (every datagram one the transport accepts) is read at
// most a budget of datagrams a pump; what is left waits, in order, for the next pumps, so
// the inputs behind the flood still arrive and the World comes out as without it.
#include <gtest/gtest.h>

#include "tests/net_session/session_fixture.h"

namespace zephon::net::testing {
namespace {

constexpr int kBudget = RollbackSession::kReceivePerPump;

TEST(ReceiveBudget, AFloodIsReadABudgetAPumpAndWhatFollowsItStillCounts) {
    const std::vector<sim::SeatInput> real = {kClear, kUp, kUp, kRight, kBomb};
    SessionUnderTest guest(false);
    // Duplicates of the host's first input, as a peer that repeats itself would send them,
    // then the host's real inputs of ticks 0 to 4.
    const int flood = 5 * kBudget + 17;
    for (int i = 0; i < flood; ++i) guest.deliver(batch_of(0, 0, {kClear}));
    guest.deliver(batch_of(0, 0, real));

    std::vector<std::size_t> taken;
    while (!guest.link.inbox.empty() && taken.size() < 20) {
        const std::size_t waiting = guest.link.inbox.size();
        const std::uint32_t counted = guest.stats().rx;
        guest.pump();
        taken.push_back(waiting - guest.link.inbox.size());
        EXPECT_EQ(guest.stats().rx - counted, taken.back());
    }
    ASSERT_EQ(taken.size(), 6u);
    for (std::size_t i = 0; i + 1 < taken.size(); ++i) EXPECT_EQ(taken[i], kBudget) << i;
    EXPECT_EQ(taken.back(), 18u);

    // The inputs read last confirm the five ticks, with the state they would have without
    // the flood.
    for (int extra = 0; extra < 10 && guest.session->confirmed_tick < 5; ++extra) guest.pump();
    ASSERT_GE(guest.session->confirmed_tick, 5);
    std::vector<std::pair<sim::SeatInput, sim::SeatInput>> ticks;
    for (const sim::SeatInput& in : real) ticks.emplace_back(in, kClear);
    const auto& hashes = guest.session->confirmed_hashes();
    ASSERT_TRUE(hashes.count(4));
    EXPECT_EQ(hashes.at(4), replay(guest.config, ticks).hash());
    EXPECT_FALSE(guest.session->desync);
}

}  // namespace
}  // namespace zephon::net::testing
