// Online matches end to end: lobbies created and joined by code, the configuration
// exchanged, a path found, and every round played to the agreed end with identical hashes.

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>

#include "tests/net_e2e/e2e_match.h"

namespace zephon::net::testing {
namespace {

std::string loopback(int port) { return "127.0.0.1:" + std::to_string(port); }

// A lobby of `players` peers, hosted by peer 0 with room for `seats`; the others join by
// code once it is known.
std::string gather(E2eMatch& m, int players, const std::vector<std::string>& args = {},
                   int seats = 0) {
    // Only the host gets the seat and player counts. `seats` 0 means as many seats as players, so
    // gather(m, 4) hosts with --max-seats 4 --players 4.
    std::vector<std::string> host_args = {"--max-seats", std::to_string(seats ? seats : players),
                                          "--players", std::to_string(players)};
    host_args.insert(host_args.end(), args.begin(), args.end());
    m.host(host_args);
    const std::string code = m.code(0);
    // Without a code no guest is started, and the caller's ASSERT_NE on "" stops the test.
    if (code.empty()) return code;
    for (int k = 1; k < players; ++k) m.join(code, args);
    return code;
}

std::string failover_of(const nlohmann::json& summary) { return summary.value("failover", ""); }

TEST(EndToEnd, TwoPlayersOnADirectPath) {
    E2eMatch m;
    ASSERT_TRUE(m.ready());
    ASSERT_NE("", gather(m, 2, {"--rounds", "2"}));
    const auto s = m.finish();
    EXPECT_EQ(check_agreement(s, "direct"), "");
    for (const auto& summary : s) {
        EXPECT_EQ(summary.value("path", ""), "direct");
        // value() yields "" both for an empty entry and for a missing one, so either passes.
        EXPECT_EQ(failover_of(summary), "");
        EXPECT_EQ(summary["rounds"].size(), 2u);
    }
}

// A certificate authority of the test's own and a "localhost" certificate it signs; the
// peers trust the authority through SSL_CERT_FILE (which the matchmaking link honours).
TEST(EndToEnd, TwoPlayersOverSecureWebSocket) {
    char pattern[] = "/tmp/oq-e2e-ca-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::string dir = pattern;
    const std::string script =
        "cd " + dir +
        " && openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes"
        " -keyout ca.key -out ca.pem -days 2 -subj /CN=e2e-ca"
        " && openssl req -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes"
        " -keyout server.key -out server.csr -subj /CN=localhost"
        " && printf 'subjectAltName=DNS:localhost,IP:127.0.0.1' > san.txt"
        " && openssl x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial"
        " -out server.pem -days 2 -extfile san.txt";
    ChildProcess make({"/bin/sh", "-c", script + " >/dev/null 2>&1"});
    ASSERT_EQ(make.wait(), 0);
    ::setenv("SSL_CERT_FILE", (dir + "/ca.pem").c_str(), 1);
    {
        E2eMatch m({"--tls", dir + "/server.pem", dir + "/server.key"});
        ASSERT_TRUE(m.ready());
        ASSERT_NE("", gather(m, 2));
        EXPECT_EQ(check_agreement(m.finish(), "direct"), "");
    }
    ::unsetenv("SSL_CERT_FILE");
    std::filesystem::remove_all(dir);
}

TEST(EndToEnd, TwoPlayersForcedOntoTheRelay) {
    E2eMatch m;
    ASSERT_TRUE(m.ready());
    ASSERT_EQ(m.control("candidates silent").rfind("OK", 0), 0u);
    ASSERT_NE("", gather(m, 2));
    const auto s = m.finish();
    EXPECT_EQ(check_agreement(s, "relayed"), "");
    // The default true makes a missing failover_watch key fail too, so each summary must hold
    // false.
    for (const auto& summary : s) EXPECT_FALSE(summary.value("failover_watch", true));
    const std::string stats = m.control("stats");
    EXPECT_NE(stats.find("\"allocations\":1"), std::string::npos) << stats;
}

TEST(EndToEnd, StarsOfThreeFourAndTen) {
    for (const int players : {3, 4, 10}) {
        SCOPED_TRACE(players);
        E2eMatch m;
        ASSERT_TRUE(m.ready());
        ASSERT_NE("", gather(m, players));
        const auto s = m.finish();
        // Peer 0 is the hub, whose netdiag must name starhub; every other peer's must name direct.
        EXPECT_EQ(check_agreement(s, "direct", "starhub"), "");
    }
}

TEST(EndToEnd, ThreePlayersWithoutADirectPath) {
    E2eMatch m;
    ASSERT_TRUE(m.ready());
    // The same silent candidates as the relay test, but with three players every peer must fail in
    // the lobby.
    ASSERT_EQ(m.control("candidates silent").rfind("OK", 0), 0u);
    ASSERT_NE("", gather(m, 3));
    for (const auto& summary : m.finish()) {
        EXPECT_EQ(summary.value("result", ""), "lobby-failed");
        EXPECT_EQ(summary.value("error", ""), "NO DIRECT PATH - RELAY NEEDS 2 PLAYERS");
    }
}

TEST(EndToEnd, RoundsCrossTickTwoToTheThirtyFirst) {
    E2eMatch m;
    ASSERT_TRUE(m.ready());
    // The host also lets the computer drive seat 1 and adds two computer players.
    ASSERT_NE("", gather(m, 2,
                         {"--round-base", "511", "--rounds", "2", "--ai-seats", "2", "--computers",
                          "2"}));
    const auto s = m.finish();
    EXPECT_EQ(check_agreement(s, "direct"), "");
    ASSERT_EQ(s[0]["rounds"].size(), 2u);
    // 2147483648 is 2^31, one past the largest signed 32-bit value, so the second round's ticks do
    // not fit an int32.
    EXPECT_EQ(s[0]["rounds"][1]["first_tick"], 2147483648u);
    EXPECT_GT(s[0]["rounds"][1]["end_tick"].get<std::int64_t>(), 2147483648LL);
}

// Both peers' candidates are replaced by the proxy's ports: seat 0 reaches seat 1 through
// pair 0's x port and hears it back from there.
void route_pair_through(E2eMatch& m, int a, int b, const std::pair<int, int>& ports) {
    m.control("candidates map " + std::to_string(b) + " " + std::to_string(a) + " " +
              loopback(ports.first));
    m.control("candidates map " + std::to_string(a) + " " + std::to_string(b) + " " +
              loopback(ports.second));
}

// One settings line applied to every direction of every pair.
const std::vector<std::string> kLossy = {
    "all delay=60 jitter=20 loss=0.02 dup=0.01 reorder=0.05 reorder_ms=40"};

TEST(EndToEnd, TwoPlayersDirectThroughALossyLink) {
    E2eMatch m;
    ASSERT_TRUE(m.ready());
    const auto ports = m.start_proxy(1, kLossy);
    ASSERT_EQ(ports.size(), 1u);
    route_pair_through(m, 0, 1, ports[0]);
    // This --round-seconds 10 comes after the 5 from `common` on each command line.
    ASSERT_NE("", gather(m, 2, {"--round-seconds", "10", "--calm"}));
    const auto s = m.finish();
    EXPECT_EQ(check_agreement(s, "direct"), "");
    std::cout << "proxy " << m.proxy_stats() << "\n";
}

TEST(EndToEnd, FourPlayerStarThroughALossyLink) {
    E2eMatch m;
    ASSERT_TRUE(m.ready());
    const auto ports = m.start_proxy(3, kLossy);
    ASSERT_EQ(ports.size(), 3u);
    // Spoke n goes through pair n-1, so seat 3 uses ports[2]. Only hub-spoke pairs are mapped, not
    // spokes to each other.
    for (int spoke = 1; spoke <= 3; ++spoke) route_pair_through(m, 0, spoke, ports[spoke - 1]);
    ASSERT_NE("", gather(m, 4, {"--round-seconds", "10", "--calm"}));
    const auto s = m.finish();
    EXPECT_EQ(check_agreement(s, "direct", "starhub"), "");
    std::cout << "proxy " << m.proxy_stats() << "\n";
}

// Mid-match failover: the proxy blacks the direct path out once both peers are connected.
struct Blackout {
    const char* name;
    const char* command;
    // Text that must occur in that seat's failover entry. An empty string always matches, as
    // find("") returns 0.
    const char* expect_on_0;
    const char* expect_on_1;
};

class Failover : public ::testing::TestWithParam<Blackout> {};

TEST_P(Failover, ThroughTheProxy) {
    const Blackout& b = GetParam();
    E2eMatch m;
    ASSERT_TRUE(m.ready());
    const auto ports = m.start_proxy(1, {"all delay=5"});
    route_pair_through(m, 0, 1, ports[0]);
    ASSERT_NE("", gather(m, 2, {"--round-seconds", "30", "--calm"}));
    // Well into the match: both ways have carried a few seconds of it.
    ASSERT_TRUE(m.await_proxy_traffic(60));
    // The command goes to the proxy's input at once. The match, with thirty-second rounds, must
    // then finish across the blackout.
    m.proxy().write_line(b.command);
    const auto s = m.finish();
    EXPECT_EQ(check_agreement(s, "direct"), "");
    EXPECT_NE(failover_of(s[0]).find(b.expect_on_0), std::string::npos) << failover_of(s[0]);
    EXPECT_NE(failover_of(s[1]).find(b.expect_on_1), std::string::npos) << failover_of(s[1]);
    std::cout << "failover " << failover_of(s[0]) << " | " << failover_of(s[1]) << "\n";
    std::cout << "proxy " << m.proxy_stats() << "\n";
}

// The name lambda gives each case its test name, e.g. EndToEnd/Failover.ThroughTheProxy/OneWay. In
// ShortOneWay seat 1 expects "", which always matches, so only seat 0 is checked: a 4000 ms
// one-way blackout must heal in place.
INSTANTIATE_TEST_SUITE_P(
    EndToEnd, Failover,
    ::testing::Values(Blackout{"BothWays", "set all blackout=0:60000", "switched(starved-silent",
                               "switched(starved-silent"},
                      // Seat 0 still hears seat 1, and sees its inputs repeated without progress.
                      Blackout{"OneWay", "set 0:xy blackout=0:60000", "switched(starved-with-dups",
                               "switched(starved-silent"},
                      Blackout{"ShortOneWay", "set 0:xy blackout=0:4000", "healed-in-place", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The refused peer ends by itself; the others would wait for players until their limit, so
// they are ended once it has.
TEST(EndToEnd, LobbyFailures) {
    {
        SCOPED_TRACE("build mismatch");
        E2eMatch m;
        ASSERT_TRUE(m.ready());
        m.host({});
        const std::string code = m.code(0);
        ASSERT_NE(code, "");
        // Only the guest carries the other build hash, so its summary, index 1, must hold the
        // version error.
        m.join(code, {"--build-hash", "1"});
        m.peer(1).wait();
        // After kill_now, the host's wait inside finish returns -1 at once.
        m.peer(0).kill_now();
        const auto s = m.finish();
        EXPECT_EQ(s[1].value("error", ""), "VERSION MISMATCH - UPDATE THE GAME");
    }
    {
        SCOPED_TRACE("full lobby");
        E2eMatch m;
        ASSERT_TRUE(m.ready());
        // Two seats for three players: the lobby is full before the third guest asks for a seat.
        m.host({"--max-seats", "2", "--players", "3"});
        const std::string code = m.code(0);
        ASSERT_NE(code, "");
        m.join(code, {});
        ASSERT_TRUE(m.await_members(2));  // the third comes when the lobby is full
        m.join(code, {});
        m.peer(2).wait();
        m.peer(0).kill_now();
        m.peer(1).kill_now();
        const auto s = m.finish();
        EXPECT_EQ(s[2].value("error", ""), "LOBBY IS FULL");
    }
}

TEST(EndToEnd, HostLeavesTheLobbyAndAGuestTakesItOver) {
    E2eMatch m;
    ASSERT_TRUE(m.ready());
    // The host leaves while still in the lobby. The first guest, told --players 2, prints a CODE
    // line of its own, and the second guest joins by that code.
    m.host({"--leave-in-lobby"});
    const std::string first = m.code(0);
    ASSERT_NE(first, "");
    m.join(first, {"--players", "2"});
    const std::string second = m.code(1);
    ASSERT_NE(second, "");
    m.join(second, {});
    const auto s = m.finish();
    EXPECT_EQ(s[0].value("result", ""), "left");
    // Only the two who played are compared; the leaver's summary must say left.
    EXPECT_EQ(check_agreement({s[1], s[2]}, "direct"), "");
}

TEST(EndToEnd, APlayerKilledMidMatch) {
    for (const bool lost_to_ai : {false, true}) {
        SCOPED_TRACE(lost_to_ai);
        E2eMatch m;
        ASSERT_TRUE(m.ready());
        // The two runs differ only in --lost-to-ai: without it peer 0 must end with peer-dropped,
        // with it the match must complete.
        std::vector<std::string> args = {"--silence-limit", "40", "--round-seconds", "10"};
        if (lost_to_ai) args.push_back("--lost-to-ai");
        ASSERT_NE("", gather(m, 2, args));
        // Both peers must have printed a ROUND line, so the kill falls inside the match rather
        // than in the lobby.
        ASSERT_NE(m.peer(0).expect("ROUND "), "");
        ASSERT_NE(m.peer(1).expect("ROUND "), "");
        m.peer(1).kill_now();
        const auto s = m.finish();
        EXPECT_EQ(s[0].value("result", ""), lost_to_ai ? "completed" : "peer-dropped");
        ASSERT_FALSE(s[0]["rounds"].empty());
        // In both runs round 0 must record dropped_seats as 2 after peer 1 is killed.
        EXPECT_EQ(s[0]["rounds"][0]["dropped_seats"], 2);
    }
}

TEST(EndToEnd, StrayServerMessagesMidMatch) {
    E2eMatch m;
    ASSERT_TRUE(m.ready());
    const std::string code = gather(m, 2, {"--round-seconds", "8"});
    ASSERT_NE(code, "");
    // The strays are injected only after both peers are connected and in a round, so they arrive
    // mid-match.
    ASSERT_NE(m.peer(0).expect("CONNECTED "), "");
    ASSERT_NE(m.peer(1).expect("CONNECTED "), "");
    ASSERT_NE(m.peer(0).expect("ROUND "), "");
    ASSERT_NE(m.peer(1).expect("ROUND "), "");
    // Each message is out of place or malformed: wrong field types, an extreme seat number, an odd
    // relay address. Each is sent to both seats, and the match must still agree on the direct
    // path.
    const std::vector<std::string> strays = {
        R"({"type":"StartMatch","seed":7,"seat_assign":[0,1],"local_seats_mask":1,"input_delay":2,"topology":{"hub_seat":0}})",
        R"({"type":"RelayAllocated","relay_addr":"127.0.0.1:9","alloc_id":"00112233445566778899aabbccddeeff"})",
        R"({"type":"RelayAllocated","relay_addr":"nowhere","alloc_id":"12"})",
        R"({"type":"Chat","seat":"one","name":5,"text":[]})",
        R"({"type":"StartMatch","seed":7,"local_seats_mask":1024})",
        R"({"type":"PeerCandidates","seat":2147483647,"list":[{"kind":"host","addr":"127.0.0.1:9"}]})",
    };
    for (int seat = 0; seat < 2; ++seat) {
        for (const std::string& text : strays) {
            const std::string answer =
                m.control("inject " + code + " " + std::to_string(seat) + " " + text);
            EXPECT_EQ(answer.rfind("OK", 0), 0u) << answer;
        }
    }
    const auto s = m.finish();
    EXPECT_EQ(check_agreement(s, "direct"), "");
}

}  // namespace
}  // namespace zephon::net::testing
