// Command-line matches that cannot start: no host, a port in use, a peer that does not
// resolve (without any name lookup) and a window closed during the exchange. Each gives
// exit code 1, its line (or none) and no netdiag line.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "net/udp_transport.h"
#include "tests/netplay_support/game_process.h"

namespace zephon::test {
namespace {

// A loopback UDP port held open for the test that never answers: nobody else can take it
// while the case runs, so the guest's peer stays silent whatever runs beside it.
struct SilentPort {
    SilentPort() {
        socket.open(0);
        port = std::to_string(socket.local_port());
    }
    net::UdpTransport socket;
    std::string port;
};

TEST(CliMatchStart, GuestWithoutHostTimesOut) {
    const TestFolder folder("no-host");
    GameProcess guest(folder.path() / "guest");
    const SilentPort peer;
    const auto start = std::chrono::steady_clock::now();
    guest.start({"--join", "0", "127.0.0.1", peer.port});  // 0: any free local port
    EXPECT_EQ(guest.wait_exit(), 1) << guest.log();
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::seconds(15));
    EXPECT_EQ(guest
                  .lines_with("netplay: match-config exchange timed out after 15000 ms — the peer "
                              "is gone or is running a build from before the CLI exchanged "
                              "configs.")
                  .size(),
              1u)
        << guest.log();
    EXPECT_TRUE(guest.netdiag_lines().empty());
}

TEST(CliMatchStart, PortInUseFailsToBind) {
    const TestFolder folder("bound");
    auto taken = std::make_unique<net::UdpTransport>();
    ASSERT_TRUE(taken->open(0));
    const int port = taken->local_port();
    GameProcess host(folder.path() / "host");
    host.start({"--host", std::to_string(port), "127.0.0.1", "9"});
    EXPECT_EQ(host.wait_exit(), 1) << host.log();
    taken.reset();
    EXPECT_EQ(
        host.lines_with("netplay: bind failed (local port " + std::to_string(port) + ")").size(),
        1u)
        << host.log();
    EXPECT_TRUE(host.netdiag_lines().empty());
}

TEST(CliMatchStart, EmptyPeerDoesNotResolve) {
    const TestFolder folder("no-peer");
    GameProcess guest(folder.path() / "guest");
    guest.start({"--join", std::to_string(free_udp_port()), "", "4000"});
    EXPECT_EQ(guest.wait_exit(), 1) << guest.log();
    EXPECT_EQ(guest.lines_with("netplay: cannot resolve peer :4000").size(), 1u) << guest.log();
    EXPECT_TRUE(guest.netdiag_lines().empty());
}

TEST(CliMatchStart, ClosingTheWindowDuringTheExchangeFails) {
    if (!GameProcess::can_close_window()) {
        GTEST_SKIP() << GameProcess::kCannotCloseWindow;
    }
    const TestFolder folder("exchange-closed");
    GameProcess guest(folder.path() / "guest");
    const SilentPort peer;
    guest.start({"--join", "0", "127.0.0.1", peer.port});
    // Bound, the guest is in the exchange: the signal closes its window there.
    ASSERT_NE(guest.wait_for("netplay: GUEST  bound_port="), std::string::npos) << guest.log();
    guest.close_window();
    EXPECT_EQ(guest.wait_exit(), 1) << guest.log();
    EXPECT_TRUE(guest.lines_with("timed out").empty());
    EXPECT_TRUE(guest.netdiag_lines().empty());
}

}  // namespace
}  // namespace zephon::test
