// The online session's pieces that need no server: the relay source of the failover over a
// real flow, which matches get a failover, the lobby request, and the ways out of the lobby
// choice before any session object exists.
#include <gtest/gtest.h>

#include "data/game_settings.h"
#include "netplay/lobby_relay_allocator.h"
#include "netplay/netplay_runner.h"
#include "tests/net_flow/flow_fixture.h"
#include "tests/netplay/page_bed.h"

namespace zephon::game {
namespace {

using net::testing::FlowUnderTest;

TEST(LobbyRelayAllocator, PeerSeatAndStatusFromTheFlow) {
    struct Case {
        std::uint16_t local, all;
        std::int32_t peer;
    };
    // The peer is the lowest seat bit in `all` that is not in `local`: 0x00B without 0x003 leaves
    // bit 3. With no such bit the result is kNoPeerSeat.
    const Case cases[] = {
        {0x001, 0x003, 1},
        {0x002, 0x003, 0},
        {0x004, 0x3FF, 0},
        {0x003, 0x00B, 3},
        {0x001, 0x001, kNoPeerSeat},  // nobody else: a seat no roster
                                      // lists
        {0x000, 0x000, kNoPeerSeat},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(lowest_other_seat(c.all, c.local), c.peer) << c.local << " " << c.all;
    }

    FlowUnderTest t;
    t.flow->local_seats = 0x001;
    t.flow->all_seats = 0x001;
    // The roster lists seats 0 and 1, but with `all_seats` 0x001 no other seat exists, so there is
    // no peer.
    t.flow->roster = {{0, "A", true, true, -1}, {1, "B", true, false, -1}};
    LobbyRelayAllocator alone(t.flow.get());
    EXPECT_EQ(alone.peer_seat(), kNoPeerSeat);
    EXPECT_FALSE(alone.peer_present());

    // Adding seat 1 makes it the peer, and because the roster lists it the peer is present.
    t.flow->all_seats = 0x003;
    LobbyRelayAllocator pair(t.flow.get());
    EXPECT_EQ(pair.peer_seat(), 1);
    EXPECT_TRUE(pair.peer_present());
    EXPECT_EQ(pair.status(), 0);
    EXPECT_EQ(pair.transport(), nullptr);
    t.flow->relay_refused = true;
    EXPECT_EQ(pair.status(), 2);
    // Removing seat 1's roster entry makes the same allocator report the peer absent.
    t.flow->roster.pop_back();
    EXPECT_FALSE(pair.peer_present());
}

TEST(LobbyRelayAllocator, FailoverOnlyForTwoSeatsOnADirectLink) {
    // A failover is wanted only when exactly two seat bits are set and the link is not yet
    // relayed; 0x201 sets bits 0 and 9.
    EXPECT_TRUE(wants_failover(false, 0x003));
    EXPECT_TRUE(wants_failover(false, 0x201));
    EXPECT_FALSE(wants_failover(true, 0x003));   // already relayed
    EXPECT_FALSE(wants_failover(false, 0x007));  // a star hub
    EXPECT_FALSE(wants_failover(false, 0x3FF));
    EXPECT_FALSE(wants_failover(false, 0x001));
}

TEST(OnlineSession, HostingNamesTheLobbyAfterThePlayer) {
    // The lobby takes the node name "NODE 7" as it is, and for the other name it falls back to
    // "PLAYER".
    for (const char* node : {"NODE 7", "\x01\x02"}) {
        GameSettings settings;
        settings.node_name = node;
        NetplaySeams seams;
        seams.settings = &settings;
        const net::LobbyConfig config = NetplayRunner(seams).lobby_config();

        FlowUnderTest t;
        t.server.connected = true;
        LobbyChoice choice;
        choice.max_seats = 5;
        request_lobby(*t.flow, config, choice, true, true);
        // The step delivers the queued request to the fake server, where `of_type` finds it.
        t.step();
        const auto created = t.server.of_type("CreateLobby");
        ASSERT_EQ(created.size(), 1u);
        EXPECT_EQ(created[0]["name"], std::string(node) == "NODE 7" ? "NODE 7" : "PLAYER");
        EXPECT_EQ(created[0]["visibility"], "public");
        EXPECT_EQ(created[0]["max_seats"], 5);
    }
    FlowUnderTest t;
    t.server.connected = true;
    LobbyChoice choice;
    choice.code = "K7M2QX";
    // Joining with a code sends one JoinByCode message that carries the code.
    request_lobby(*t.flow, net::testing::flow_config(), choice, false, false);
    t.step();
    const auto joins = t.server.of_type("JoinByCode");
    ASSERT_EQ(joins.size(), 1u);
    EXPECT_EQ(joins[0]["code"], "K7M2QX");
}

TEST(OnlineSession, ClosingTheWindowWhileChoosingEndsTheSession) {
    netplay_test::PageBed bed;
    // Port 1 has no listener, so the session never connects and the choosing screens run on their
    // own.
    std::string url = "ws://127.0.0.1:1/ws";  // nothing listens: the browser never connects
    NetplaySeams seams;
    seams.screen_context = [&bed] { return bed.context; };
    seams.matchmaker_url = &url;
    NetplayRunner runner(seams);
    struct Case {
        const char* what;
        bool host, browse;
    };
    for (const Case& c : {Case{"player count", true, false}, Case{"browser", false, true},
                          Case{"code entry", false, false}}) {
        // Each of the three choosing screens gives 12 when the window is closed and 0 on Escape.
        bed.push(test::quit_event());
        EXPECT_EQ(runner.run_online(c.host, c.browse, false), 12) << c.what;
        bed.push(test::key_down(SDLK_ESCAPE));
        EXPECT_EQ(runner.run_online(c.host, c.browse, false), 0) << c.what;
    }
}

}  // namespace
}  // namespace zephon::game
