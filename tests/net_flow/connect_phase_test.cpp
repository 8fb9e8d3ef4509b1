// The connection phase: address candidates, probing, the relay fallback, the link check
// and its timings, mid-match relay requests, and messages that must not touch a live link.

#include <gtest/gtest.h>

#include <future>
#include <set>

#include "tests/net_flow/flow_group.h"
#include "tests/net_support/relay_pacer.h"
#include "tests/support/eventually.h"
#include "tools/standin/relay_service.h"

namespace zephon::net::testing {
namespace {

// Answers address probes with the sender's address, like the matchmaker's probe service.
struct ProbeService {
    // Port 0 lets the system pick a free port; tests point a flow's address probe at it through
    // local_port.
    ProbeService() { EXPECT_TRUE(udp.open(0)); }
    void serve() {
        std::vector<std::uint8_t> datagram;
        std::string host;
        std::uint16_t port = 0;
        // The loop drains every pending datagram and answers each with a StunReply that echoes the
        // probe's nonce.
        while (udp.receive_from(datagram, &host, &port)) {
            const auto probe = nlohmann::json::parse(datagram.begin(), datagram.end());
            const std::string reply = nlohmann::json{
                {"type", "StunReply"},
                {"nonce", probe["nonce"]},
                {"your_addr",
                 loopback(port)}}.dump();
            udp.send_to(host, port, reinterpret_cast<const std::uint8_t*>(reply.data()),
                        reply.size());
        }
    }
    UdpTransport udp;
};

// Collects the list from each Candidates message the flow sent to the server, in sending order.
std::vector<nlohmann::json> candidate_lists(const ScriptedServer& server) {
    std::vector<nlohmann::json> lists;
    for (const auto& m : server.of_type("Candidates")) lists.push_back(m["list"]);
    return lists;
}

TEST(ConnectPhase, FailedAddressProbePublishesTheHostCandidateTwice) {
    // A bound socket that never answers, so the flow's address probe gets no reply.
    UdpTransport silent;
    ASSERT_TRUE(silent.open(0));
    FlowUnderTest t(silent.local_port());
    t.join_lobby(1);
    // The first list carries only the host candidate: the flow's own UDP port on loopback.
    const nlohmann::json host_only = {{{"addr", loopback(t.udp.local_port())}, {"kind", "host"}}};
    ASSERT_EQ(candidate_lists(t.server), std::vector<nlohmann::json>{host_only});
    EXPECT_EQ(t.server.of_type("Candidates")[0]["seat"], 1);
    // Up to 3000 ms no second list appears.
    for (t.now += 100; t.now < 1000 + 2000; t.now += 100) t.step();
    EXPECT_EQ(candidate_lists(t.server).size(), 1u);
    // Thirty more steps of 100 ms later, the same host-only list has been published a second time.
    for (int i = 0; i < 30; ++i, t.now += 100) t.step();
    EXPECT_EQ(candidate_lists(t.server), (std::vector<nlohmann::json>{host_only, host_only}));
}

TEST(ConnectPhase, AnsweredAddressProbeAddsTheReflexiveCandidate) {
    ProbeService service;
    FlowUnderTest t(service.udp.local_port());
    t.host_lobby();
    // Answers the probe the flow sent on entering the lobby; the step 10 ms later reads the reply.
    service.serve();
    t.now += 10;
    t.step();
    const auto lists = candidate_lists(t.server);
    ASSERT_EQ(lists.size(), 2u);
    ASSERT_EQ(lists[1].size(), 2u);
    // The second list adds the reflexive candidate, which over loopback is the flow's own port.
    EXPECT_EQ(lists[1][1]["kind"], "reflexive");
    EXPECT_EQ(lists[1][1]["addr"], loopback(t.udp.local_port()));
    t.now += 3000;
    t.step();
    // 3000 ms later no further list has been published.
    EXPECT_EQ(candidate_lists(t.server).size(), 2u);
}

TEST(ConnectPhase, TwoPlayersFindADirectPathEvenWhenTheHubIsTheOwnSeat) {
    FlowGroup g(2);
    g.start(0x1234, 0);  // seat 0 is told it is the hub of a two-seat match
    ASSERT_TRUE(g.run([&] { return g.all_in(kFlowConnected); }));
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(k);
        // Two seats never form a star: both sides use a direct link.
        EXPECT_EQ(g.flow(k).active_transport()->kind(), TransportKind::Direct);
        EXPECT_FALSE(g.flow(k).star_link);
        // Guest mode: one result, for no particular seat.
        ASSERT_NE(g.flow(k).prober(), nullptr);
        ASSERT_EQ(g.flow(k).prober()->results().size(), 1u);
        EXPECT_EQ(g.flow(k).prober()->results()[0].seat, -1);
        // 0x3 is the mask of seats 0 and 1.
        EXPECT_EQ(g.flow(k).all_seats, 0x3);
    }
}

TEST(ConnectPhase, StarsOfThreeAndFourAroundTheHub) {
    for (const int players : {3, 4}) {
        SCOPED_TRACE(players);
        FlowGroup g(players);
        g.start(77, 0);
        ASSERT_TRUE(g.run([&] { return g.all_in(kFlowConnected); }));
        ASSERT_TRUE(g.flow(0).star_link);
        // The hub talks through a star with one spoke per other seat, and each spoke's port is
        // that guest's UDP port.
        EXPECT_EQ(g.flow(0).active_transport()->kind(), TransportKind::StarHub);
        std::set<int> seats;
        for (const Spoke& s : g.flow(0).star_link->spokes()) {
            seats.insert(s.seat);
            EXPECT_EQ(s.port, g.member(s.seat).udp.local_port());
            // Of the match's seats, each machine speaks for its own alone.
            EXPECT_EQ(s.seats & g.flow(0).all_seats, 1u << s.seat);
        }
        // Every guest has its own spoke, so there are players - 1 distinct seats.
        EXPECT_EQ(static_cast<int>(seats.size()), players - 1);
        for (int k = 1; k < players; ++k) {
            // Guests talk only to the hub, over a direct link.
            EXPECT_EQ(g.flow(k).active_transport()->kind(), TransportKind::Direct);
        }
    }
}

TEST(ConnectPhase, ThreeSeatGuestProbesOnceTheHubIsKnown) {
    FlowUnderTest t;
    t.join_lobby(1, 3);
    t.server.push(start_message(5, {0, 1, 2}, 1, 0));
    // Candidates for seat 0 are enough for this guest to leave the lobby and start probing.
    t.server.push(candidates_message(0, {"127.0.0.1:9"}));
    t.step();
    EXPECT_EQ(t.flow->state, kFlowConnecting);
    EXPECT_NE(t.flow->prober(), nullptr);
}

TEST(ConnectPhase, MissingCandidatesFailAfterSixSeconds) {
    FlowUnderTest t;
    t.join_lobby(1);
    t.server.push(start_message(5, {0, 1}, 1, 0));
    const std::int64_t start = t.now;
    t.step();
    // Steps every 100 ms up to just before 6000 ms, with no candidates ever arriving for the other
    // seat.
    for (t.now = start + 100; t.now < start + 6000; t.now += 100) t.step();
    EXPECT_EQ(t.flow->state, kFlowConnecting);
    // Exactly 6000 ms after the start the flow gives up.
    t.now = start + 6000;
    t.step();
    EXPECT_EQ(t.flow->state, kFlowFailed);
    EXPECT_EQ(t.flow->error_text, "NO PEER ADDRESS - CANNOT CONNECT");
}

TEST(ConnectPhase, CandidatesThatAreNotDottedQuadsAreSkipped) {
    FlowUnderTest t;
    t.join_lobby(1);
    // Only a dotted-quad IPv4 address with a non-zero port is kept. A host name, junk, port 0, a
    // bracketed IPv6 address and a three-part address are all skipped.
    t.server.push(candidates_message(
        0, {"localhost:5000", "bad", "127.0.0.1:0", "[::1]:5002", "127.0.0.1:5001", "1.2.3:4"}));
    // Lists for seats 2147483647 and 10 leave nothing stored.
    t.server.push(candidates_message(2147483647, {"127.0.0.1:5003"}));
    t.server.push(candidates_message(10, {"127.0.0.1:5004"}));
    t.step();
    EXPECT_EQ(t.flow->candidate_addresses(0), (std::vector<HostPort>{{"127.0.0.1", 5001}}));
    EXPECT_TRUE(t.flow->candidate_addresses(2147483647).empty());
    EXPECT_TRUE(t.flow->candidate_addresses(10).empty());
}

// Another member's list, however long, leaves the few distinct usable addresses a machine
// has, in the order received; each list replaces the last.
TEST(ConnectPhase, EachSeatKeepsAFewDistinctAddresses) {
    const auto at = [](int port) { return "127.0.0.1:" + std::to_string(port); };
    std::vector<std::string> spread;
    // Seven ports in turn, 200 times each: 5000 through 5006, then 5000 again.
    for (int i = 0; i < 1400; ++i) spread.push_back(at(5000 + i % 7));
    const struct {
        const char* name;
        std::vector<std::string> list;
        std::vector<std::uint16_t> kept;
    } rows[] = {
        {"1400 copies", std::vector<std::string>(1400, at(5001)), {5001}},
        {"seven addresses 200 times each", spread, {5000, 5001, 5002, 5003}},
        {"duplicates and junk between", {at(5001), "bad", at(5001), "x:1", at(5002)}, {5001, 5002}},
        {"an empty list", {}, {}},
    };
    // One flow takes every row, so each list replaces the previous row's. Seven distinct ports
    // keep only the first four received, and the empty list clears what was there.
    FlowUnderTest t;
    t.join_lobby(1);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        t.server.push(candidates_message(0, row.list));
        t.step();
        std::vector<HostPort> expected;
        for (const std::uint16_t port : row.kept) expected.push_back({"127.0.0.1", port});
        EXPECT_EQ(t.flow->candidate_addresses(0), expected);
    }
}

TEST(ConnectPhase, FailedProbingAsksForOneRelayAfterFiveSeconds) {
    FlowGroup g(2);
    g.silent = true;
    g.start(9, 0);
    // The probing clock starts once the guest has a prober.
    ASSERT_TRUE(g.run([&] { return g.flow(1).prober() != nullptr; }));
    const std::int64_t created = g.now;
    ASSERT_TRUE(g.run([&] { return g.flow(1).state != kFlowConnecting; }));
    // Exactly 5000 ms of failed probing moves the guest on to relay allocation.
    EXPECT_EQ(g.now - created, 5000);
    EXPECT_EQ(g.flow(1).state, kFlowAllocatingRelay);
    const auto asks = g.member(1).server.of_type("AllocateRelay");
    ASSERT_EQ(asks.size(), 1u);
    // The request names the lobby and the asking seat.
    EXPECT_EQ(asks[0]["lobby_id"], "L1");
    EXPECT_EQ(asks[0]["seat"], 1);
}

TEST(ConnectPhase, ThreePlayersWithoutADirectPathFail) {
    FlowGroup g(3);
    g.silent = true;
    g.start(9, 0);
    ASSERT_TRUE(g.run([&] { return g.all_in(kFlowFailed); }));
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(g.flow(k).error_text, "NO DIRECT PATH - RELAY NEEDS 2 PLAYERS");
        // With three players each flow fails outright, and none of them requests a relay.
        EXPECT_TRUE(g.member(k).server.of_type("AllocateRelay").empty());
    }
}

// The other side answers probes but never runs a link check: the check times out after
// what is left of 7000 ms from the prober's creation, but never less than 400 ms.
TEST(ConnectPhase, DirectLinkCheckGetsTheRestOfSevenSeconds) {
    // Verifying at 100 ms leaves the rest of 7000, so the check fails at 7000. Verifying at 6800
    // leaves only 200, so the 400 ms floor moves the failure to 7200.
    const std::pair<std::int64_t, std::int64_t> cases[] = {{100, 7000}, {6800, 7200}};
    for (const auto& [verify_at, fails_at] : cases) {
        SCOPED_TRACE(verify_at);
        UdpTransport peer;
        ASSERT_TRUE(peer.open(0));
        FlowUnderTest t;
        t.join_lobby(1);
        // The address probe (which takes every datagram while it runs) gives up first.
        t.now += LobbyFlow::kAddressProbeMs;
        t.step();
        t.server.push(candidates_message(0, {loopback(peer.local_port())}));
        t.server.push(start_message(5, {0, 1}, 1, 0));
        const std::int64_t created = t.now;
        t.step();
        ASSERT_NE(t.flow->prober(), nullptr);
        // The peer socket answers the prober's probes, so the next step finds a direct path and
        // enters verification.
        answer_probes(peer);
        t.now = created + verify_at;
        t.step();
        ASSERT_EQ(t.flow->state, kFlowVerifying);
        t.step();
        // One millisecond before the deadline the check still waits; on the deadline the flow
        // falls back to asking for a relay.
        t.now = created + fails_at - 1;
        t.step();
        EXPECT_EQ(t.flow->state, kFlowVerifying);
        t.now = created + fails_at;
        t.step();
        EXPECT_EQ(t.flow->state, kFlowAllocatingRelay);
    }
}

TEST(ConnectPhase, RelayAnswersAndTheFifteenSecondCheck) {
    UdpTransport silent;
    ASSERT_TRUE(silent.open(0));
    // Probes go to a silent socket. 52 steps of 100 ms pass the 5000 ms probing limit, which
    // leaves the flow waiting for a relay.
    const auto to_relay_state = [&](FlowUnderTest& t) {
        t.join_lobby(1);
        t.server.push(candidates_message(0, {loopback(silent.local_port())}));
        t.server.push(start_message(5, {0, 1}, 1, 0));
        for (int i = 0; i <= 51; ++i, t.now += 100) t.step();
        ASSERT_EQ(t.flow->state, kFlowAllocatingRelay);
    };
    // A 32-character allocation id; the substr(1) copy is one character short and is refused.
    const std::string alloc(32, 'a');

    FlowUnderTest short_id;
    to_relay_state(short_id);
    short_id.server.push({{"type", "RelayAllocated"},
                          {"relay_addr", loopback(silent.local_port())},
                          {"alloc_id", alloc.substr(1)}});
    short_id.step();
    EXPECT_EQ(short_id.flow->state, kFlowFailed);
    EXPECT_EQ(short_id.flow->error_text, "RELAY UNAVAILABLE - CANNOT CONNECT");

    FlowUnderTest refused;
    to_relay_state(refused);
    // A refusal from the server fails the flow with the same text.
    refused.server.push({{"type", "Error"}, {"code", "no_relay"}, {"message", "none"}});
    refused.step();
    EXPECT_EQ(refused.flow->error_text, "RELAY UNAVAILABLE - CANNOT CONNECT");

    FlowUnderTest silent_relay;
    to_relay_state(silent_relay);
    silent_relay.server.push({{"type", "RelayAllocated"},
                              {"relay_addr", loopback(silent.local_port())},
                              {"alloc_id", alloc}});
    silent_relay.step();
    ASSERT_EQ(silent_relay.flow->state, kFlowVerifying);
    // The accepted answer builds the relay link and makes it the active transport.
    ASSERT_TRUE(silent_relay.flow->relay_link);
    EXPECT_EQ(silent_relay.flow->active_transport(), silent_relay.flow->relay_link.get());
    const std::int64_t check_start = silent_relay.now;
    silent_relay.step();
    // The relay check gives up exactly 15000 ms after it started; one millisecond earlier it is
    // still waiting.
    silent_relay.now = check_start + 14999;
    silent_relay.step();
    EXPECT_EQ(silent_relay.flow->state, kFlowVerifying);
    silent_relay.now = check_start + 15000;
    silent_relay.step();
    EXPECT_EQ(silent_relay.flow->state, kFlowFailed);
    EXPECT_EQ(silent_relay.flow->error_text, "NO PATH TO THE OTHER PLAYER");
}

// A relay the server names is looked up off the frame loop; the flow goes on once the
// answer is in, and a name that does not resolve is an unusable answer.
TEST(ConnectPhase, RelayNamesAreLookedUpOffTheFrameLoop) {
    UdpTransport silent;
    ASSERT_TRUE(silent.open(0));
    const struct {
        const char* host;
        std::uint8_t state;
    } rows[] = {{"localhost", kFlowVerifying}, {"relay.invalid", kFlowFailed}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.host);
        FlowUnderTest t;
        t.join_lobby(1);
        t.server.push(candidates_message(0, {loopback(silent.local_port())}));
        t.server.push(start_message(5, {0, 1}, 1, 0));
        for (int i = 0; i <= 51; ++i, t.now += 100) t.step();
        ASSERT_EQ(t.flow->state, kFlowAllocatingRelay);
        t.server.push(
            {{"type", "RelayAllocated"},
             {"relay_addr", std::string(row.host) + ":" + std::to_string(silent.local_port())},
             {"alloc_id", std::string(32, 'a')}});
        // The lookup answers on its own thread, within the resolver's own limits; the flow
        // is stepped until it has.
        test::eventually([&] {
            t.step();
            return t.flow->state != kFlowAllocatingRelay;
        });
        EXPECT_EQ(t.flow->state, row.state);
        if (row.state == kFlowVerifying) {
            ASSERT_TRUE(t.flow->relay_link);
            // The relay link reports its name as resolved.
            EXPECT_TRUE(t.flow->relay_link->resolved());
        } else {
            EXPECT_EQ(t.flow->error_text, "RELAY UNAVAILABLE - CANNOT CONNECT");
            // A name that does not resolve leaves no relay link behind.
            EXPECT_FALSE(t.flow->relay_link);
        }
    }
}

// Both machines fail to probe, ask for a relay and verify it through the stand-in relay.
TEST(ConnectPhase, TwoPlayersMeetThroughTheRelay) {
    standin::InProcessRelay relay;
    // share() turns the future into a std::shared_future, so get() can be called again for each
    // member.
    auto answer = relay.service().request_allocation(0, 1).share();
    // Waiting up to kHangGuard makes a hung relay fail the test instead of blocking it.
    ASSERT_EQ(answer.wait_for(test::kHangGuard), std::future_status::ready);
    ASSERT_TRUE(answer.get());
    RelayEcho echo(relay.service());
    FlowGroup g(2);
    g.silent = true;
    g.start(3, 0);
    bool answered = false;
    ASSERT_TRUE(g.run([&] {
        // Once both flows wait for a relay, each gets the same allocation, once only, guarded by
        // answered.
        if (!answered && g.all_in(kFlowAllocatingRelay)) {
            for (int k = 0; k < 2; ++k) {
                g.member(k).server.push({{"type", "RelayAllocated"},
                                         {"relay_addr", answer.get()->relay_addr},
                                         {"alloc_id", answer.get()->alloc_id}});
            }
            answered = true;
        }
        // The relay forwards on its own thread: each step of the clock waits until it has
        // dealt with what the flows sent.
        const bool settled = echo.settle();
        EXPECT_TRUE(settled);
        // A relay that fails to settle ends the run, and the expectation above reports it.
        return !settled || g.all_in(kFlowConnected);
    }));
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(g.flow(k).active_transport()->kind(), TransportKind::Relayed);
    }
}

// While a relay is awaited the server is needed: a lost link fails the flow. A match that
// has its path plays on without the matchmaker.
TEST(ConnectPhase, ALostLinkFailsTheRelayWaitButNotAConnectedMatch) {
    UdpTransport silent;
    ASSERT_TRUE(silent.open(0));
    FlowUnderTest waiting;
    waiting.join_lobby(1);
    waiting.server.push(candidates_message(0, {loopback(silent.local_port())}));
    waiting.server.push(start_message(5, {0, 1}, 1, 0));
    for (int i = 0; i <= 51; ++i, waiting.now += 100) waiting.step();
    ASSERT_EQ(waiting.flow->state, kFlowAllocatingRelay);
    // The lobby link drops while the flow is waiting for the relay answer.
    waiting.server.connected = false;
    waiting.server.failed = LobbyLinkFailure::kLost;
    waiting.step();
    EXPECT_EQ(waiting.flow->state, kFlowFailed);
    EXPECT_EQ(waiting.flow->error_text, "CONNECTION TO THE SERVER LOST");

    FlowGroup two(2);
    two.start(1, 0);
    ASSERT_TRUE(two.run([&] { return two.all_in(kFlowConnected); }));
    // The same loss leaves a connected member's state unchanged.
    two.member(0).server.connected = false;
    two.member(0).server.failed = LobbyLinkFailure::kLost;
    two.member(0).step();
    EXPECT_EQ(two.flow(0).state, kFlowConnected);
}

TEST(ConnectPhase, MidMatchRelayRequests) {
    FlowGroup two(2);
    two.start(1, 0);
    ASSERT_TRUE(two.run([&] { return two.all_in(kFlowConnected); }));
    LobbyFlow& f = two.flow(1);
    f.request_relay();
    // A second request while one is pending sends nothing more.
    f.request_relay();
    EXPECT_EQ(two.member(1).server.of_type("AllocateRelay").size(), 1u);
    two.member(1).server.push({{"type", "Error"}, {"code", "no_relay"}, {"message", ""}});
    two.member(1).step();
    EXPECT_TRUE(f.relay_refused);
    // A refused mid-match relay only sets relay_refused; the match keeps its current path.
    EXPECT_EQ(f.state, kFlowConnected);

    FlowGroup granted(2);
    granted.start(1, 0);
    ASSERT_TRUE(granted.run([&] { return granted.all_in(kFlowConnected); }));
    LobbyFlow& g = granted.flow(0);
    Transport* before = g.active_transport();
    g.request_relay();
    granted.member(0).server.push({{"type", "RelayAllocated"},
                                   {"relay_addr", "127.0.0.1:9"},
                                   {"alloc_id", std::string(32, 'F')}});
    // Once the allocation is granted, the flow stays connected and its active transport moves to
    // the new relay link.
    granted.member(0).step();
    EXPECT_EQ(g.state, kFlowConnected);
    ASSERT_TRUE(g.relay_link);
    EXPECT_NE(g.active_transport(), before);

    FlowGroup three(3);
    three.start(1, 0);
    ASSERT_TRUE(three.run([&] { return three.all_in(kFlowConnected); }));
    // A three-player match is refused at once, without asking the server.
    three.flow(2).request_relay();
    EXPECT_TRUE(three.flow(2).relay_refused);
    EXPECT_TRUE(three.member(2).server.of_type("AllocateRelay").empty());
}

// Messages that would replace or free a link in use are ignored once the links exist.
TEST(ConnectPhase, LiveLinksSurviveStrayServerMessages) {
    FlowGroup g(3);
    g.start(11, 0);
    ASSERT_TRUE(g.run([&] { return g.all_in(kFlowConnected); }));
    LobbyFlow& hub = g.flow(0);
    Transport* link = hub.active_transport();
    // The strays are a new start, a well-formed relay answer, a malformed one, and candidates for
    // seat 2147483647.
    const std::vector<nlohmann::json> strays = {
        start_message(99, {0, 1, 2}, 0, 1),
        {{"type", "RelayAllocated"},
         {"relay_addr", "127.0.0.1:9"},
         {"alloc_id", std::string(32, '0')}},
        {{"type", "RelayAllocated"}, {"relay_addr", "nowhere"}, {"alloc_id", "12"}},
        candidates_message(2147483647, {"127.0.0.1:9"}),
    };
    for (const auto& stray : strays) {
        SCOPED_TRACE(stray.dump());
        g.member(0).server.push(stray);
        g.member(0).step();
        // None of them changes the hub's state or link, changes its seed of 11, or creates a relay
        // link.
        EXPECT_EQ(hub.state, kFlowConnected);
        EXPECT_EQ(hub.active_transport(), link);
        EXPECT_EQ(hub.seed, 11u);
        EXPECT_FALSE(hub.relay_link);
    }
    // Before a match, too: no allocation was asked for.
    FlowUnderTest lobby;
    lobby.host_lobby();
    // In the lobby, relay answers that were never asked for are ignored too.
    lobby.server.push(strays[1]);
    lobby.server.push(strays[2]);
    lobby.step();
    EXPECT_EQ(lobby.flow->state, kFlowInLobby);
    EXPECT_FALSE(lobby.flow->relay_link);
}

TEST(ConnectPhase, AllSeatsComeFromTheRosterWithoutASeatList) {
    FlowUnderTest t;
    t.join_lobby(1, 3);
    // With no seat_assign, the seats come from the lobby's three-seat roster, which gives 0x7.
    t.server.push({{"type", "StartMatch"},
                   {"seed", 4294967295u},
                   {"local_seats_mask", 2},
                   {"input_delay", 0}});
    t.step();
    EXPECT_EQ(t.flow->state, kFlowConnecting) << t.flow->error_text;
    EXPECT_EQ(t.flow->all_seats, 0x7);
    // The input_delay of 0 that was sent reads back as 2.
    EXPECT_EQ(t.flow->input_delay, 2);
    // The largest 32-bit seed is kept exactly.
    EXPECT_EQ(t.flow->seed, 0xFFFFFFFFu);
    EXPECT_FALSE(t.flow->at_most_two_seats());
}

TEST(ConnectPhase, LinkTokensDifferForEverySeat) {
    // The seeds include 0, the high bit alone and the largest value.
    for (const std::uint32_t seed : {0u, 1u, 0x9E3779B9u, 0x80000000u, 0xFFFFFFFFu, 12345u}) {
        // Only a lobby takes a start: a fresh flow per seed.
        FlowUnderTest fresh;
        fresh.join_lobby(1);
        fresh.server.push({{"type", "StartMatch"},
                           {"seed", seed},
                           {"seat_assign", {0, 1}},
                           {"local_seats_mask", 2}});
        fresh.step();
        ASSERT_EQ(fresh.flow->seed, seed);
        std::set<std::uint32_t> tokens;
        // Ten seats must give ten distinct tokens for every seed.
        for (int seat = 0; seat < 10; ++seat) tokens.insert(fresh.flow->link_token(seat));
        EXPECT_EQ(tokens.size(), 10u) << seed;
    }
}

}  // namespace
}  // namespace zephon::net::testing
