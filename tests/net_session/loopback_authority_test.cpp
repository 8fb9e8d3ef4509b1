// On a real loopback pair: only the authority's seat drops and end ticks count, and only
// when they come from the peer.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "net/udp_transport.h"
#include "tests/net_session/session_fixture.h"

namespace zephon::net::testing {
namespace {

struct LoopbackMatch {
    LoopbackMatch() : config(open_two_seat_config()) {
        EXPECT_TRUE(host_link.open(0));
        EXPECT_TRUE(guest_link.open(0));
        EXPECT_TRUE(stranger.open(0));
        EXPECT_TRUE(host_link.set_peer("127.0.0.1", guest_link.local_port()));
        EXPECT_TRUE(guest_link.set_peer("127.0.0.1", host_link.local_port()));
        host_world.init(config);
        guest_world.init(config);
        SessionOptions host_options;
        host_options.is_host = 1;
        host = std::make_unique<RollbackSession>(&host_world, 0x001, 0x003, 8, &host_link,
                                                 host_options, 0);
        guest = std::make_unique<RollbackSession>(&guest_world, 0x002, 0x003, 8, &guest_link,
                                                  SessionOptions{}, 0);
    }

    // Pumps both a bounded number of times, a millisecond apart, so the datagrams in flight
    // on the loopback arrive.
    void pump(int times) {
        for (int i = 0; i < times; ++i) {
            sim::InputFrame h{};
            h[0] = (i / 4) % 2 == 0 ? kLeft : kRight;
            sim::InputFrame g{};
            g[1] = (i / 5) % 2 == 0 ? kUp : kDown;
            host->pump(h, now);
            guest->pump(g, now);
            now += 50;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    void stranger_sends(const std::vector<std::uint8_t>& d) {
        stranger.send_to("127.0.0.1", guest_link.local_port(), d.data(), d.size());
    }

    sim::MatchConfig config;
    UdpTransport host_link;
    UdpTransport guest_link;
    UdpTransport stranger;
    sim::World host_world;
    sim::World guest_world;
    std::unique_ptr<RollbackSession> host;
    std::unique_ptr<RollbackSession> guest;
    std::int64_t now = 0;
};

TEST(LoopbackAuthority, AThirdSocketAndAGuestCannotSpeakForTheHost) {
    LoopbackMatch match;
    match.pump(20);
    ASSERT_GT(match.guest->confirmed_tick, 0) << "the pair talks";
    match.stranger_sends(
        batch_of(0, static_cast<std::uint32_t>(match.guest->current_tick), {kBomb, kBomb}));
    match.stranger_sends(
        encode_seat_dropped(0, static_cast<std::uint32_t>(match.guest->current_tick)));
    match.stranger_sends(
        encode_control(kControlEndTick, static_cast<std::uint32_t>(match.guest->current_tick)));
    // The guest, on its own link, tells the host that the host's seat is gone.
    const auto drop_host =
        encode_seat_dropped(0, static_cast<std::uint32_t>(match.host->confirmed_tick + 2));
    match.guest_link.send(drop_host.data(), drop_host.size());
    match.pump(40);

    EXPECT_EQ(match.guest->dropped_seats, 0);
    EXPECT_FALSE(match.guest->end_tick);
    EXPECT_EQ(match.host->dropped_seats, 0);
    EXPECT_FALSE(match.guest->desync);
    EXPECT_FALSE(match.host->desync);
    EXPECT_NE(match.guest->last_known()[0], kBomb) << "the stranger's inputs were not taken";
    EXPECT_GT(match.guest->confirmed_tick, 20);
}

}  // namespace
}  // namespace zephon::net::testing
