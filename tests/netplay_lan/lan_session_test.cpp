// Whole LAN sessions: two processes through the NETWORK GAME menu (or the main menu's LAN
// join), the host adding two computer players, a match played to the end, rematches, and
// the ways a LAN session fails to start. Keys come from the event script; the seats' play
// from scripted input, so both machines play the same deterministic match.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "net/peer_codec.h"
#include "net/udp_transport.h"
#include "sim/input.h"
#include "tests/netplay_support/game_process.h"
#include "tests/netplay_support/match_scripts.h"
#include "tests/netplay_support/match_trace.h"
#include "tests/netplay_support/own_network.h"

namespace zephon::test {
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::uint16_t kLanPort = 8000;
// Far above a run on a quiet machine (one to two and a half minutes): a loaded one is slow.
// Only a guard against a hung program: every wait is for what the programs report.
constexpr int kRunLimitMs = 240000;
// A LAN host alone, or a joiner nobody answers, gives up after 10 s; a loaded machine may
// take several seconds more to notice and leave.
constexpr auto kGiveUp = std::chrono::seconds(10);
constexpr auto kLoadMargin = std::chrono::seconds(15);

const std::string kToMainMenu =
    "report slide VTLOGO => key Return; report slide RZLOGO => key Return; ";
const std::string kToNetworkMenu =
    kToMainMenu + "report screen MainMenu => key Down; now => key Return; ";
const std::string kHostLan = kToNetworkMenu +
                             "report screen NetworkGameMenu => key Down; now => key Down; "
                             "now => key Down; now => key Down; now => key Return; ";
const std::string kJoinByAddress = kToNetworkMenu +
                                   "report screen NetworkGameMenu => key Down; now => key Down; "
                                   "now => key Down; now => key Down; now => key Down; "
                                   "now => key Return; report screen AddressEntry => key Return; ";
const std::string kEndMatch = between_rounds("Escape");

struct LanPair {
    explicit LanPair(const std::string& name)
        : folder(name), host(folder.path() / "host"), guest(folder.path() / "guest") {
        for (GameProcess* p : {&host, &guest}) p->write_options({"num_to_win_match=2"});
    }
    // `host_waits`, when given, is the last step of a host script that marks its wait on
    // its port; the guest then starts walking the menus only after `first` has run.
    void start(const std::string& host_script, const std::string& guest_script,
               const std::string& host_waits = "", const std::function<void()>& first = {}) {
        host.start({}, match_env(host_script, true), kRunLimitMs / 1000);
        ASSERT_NE(host.wait_for("test events: step"), std::string::npos) << host.log();
        if (guest_script.empty()) return;
        guest.start({}, match_env(guest_script, false), kRunLimitMs / 1000);
        const bool guest_after = !host_waits.empty();
        meet_at_the_main_menu(guest_after);
        if (!guest_after) return;
        const bool waits = host.wait_for(last_step(host_waits)) != std::string::npos;
        if (waits) first();
        guest.release();
        ASSERT_TRUE(waits) << host.log();
    }

    // The host waits 10 s for a joiner and a joiner 10 s for a host, while a loaded machine
    // may take far longer than that to boot one sanitized program and not the other. The
    // first to leave the title pages is held until the other has left them too, so that
    // both walk the menus into their waits together; or, with `hold_guest`, the guest is
    // held there and the host goes on alone. The host is then held, or still on its title
    // pages, until the guest is held: whatever the guest sent before its hold went to a
    // port the host had not opened yet.
    void meet_at_the_main_menu(bool hold_guest) {
        const std::string left_titles = last_step(kToMainMenu);
        GameProcess* held = nullptr;
        for (;;) {
            const bool host_there = host.log().find(left_titles) != std::string::npos;
            const bool guest_there = guest.log().find(left_titles) != std::string::npos;
            if (held == nullptr && (host_there || guest_there)) {
                held = host_there ? &host : &guest;
                held->hold();
            }
            if (host_there && guest_there) break;
            if (!host.running() || !guest.running()) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        if (hold_guest && held != &guest) guest.hold();
        if (held != nullptr && !(hold_guest && held == &guest)) held->release();
    }

    TestFolder folder;
    GameProcess host;
    GameProcess guest;
};

std::map<std::string, std::string> netdiag(const GameProcess& process, std::size_t index) {
    const auto lines = process.netdiag_lines();
    return index < lines.size() ? netdiag_fields(lines[index])
                                : std::map<std::string, std::string>{};
}

void expect_match_line(const std::map<std::string, std::string>& f, bool host) {
    EXPECT_EQ(f.count("end") ? f.at("end") : "", "match-completed");
    EXPECT_EQ(f.count("path") ? f.at("path") : "", "direct");
    EXPECT_EQ(f.count("host") ? f.at("host") : "", host ? "1" : "0");
    EXPECT_EQ(f.count("local_seats") ? f.at("local_seats") : "", host ? "0x001" : "0x002");
    EXPECT_EQ(f.count("all_seats") ? f.at("all_seats") : "", "0x003");
}

void expect_same_matches(const GameProcess& host, const GameProcess& guest) {
    EXPECT_EQ(compare_traces(read_trace(host.log()), read_trace(guest.log())), "")
        << host.log() << "\n----\n"
        << guest.log();
    EXPECT_FALSE(results_of(host).empty());
    EXPECT_EQ(results_of(host), results_of(guest));
}

// A socket of the test's own: the stranger that sends to the host's port.
struct Stranger {
    Stranger() { socket.open(0); }
    void send(const std::vector<std::uint8_t>& bytes) {
        socket.send_to("127.0.0.1", kLanPort, bytes.data(), bytes.size());
    }
    void send_all() {
        send({0xFF, 0x13, 0x37});
        send(net::encode_direct_hello(0x5555, 0));
        send(net::encode_input_batch(0, 0x002, {sim::InputFrame{}}));
    }
    net::UdpTransport socket;
};

// Each case runs in a network namespace of its own with only its loopback, so the fixed
// port is free whatever else runs on the machine (other test runs included); the processes
// it starts inherit it. Where the system refuses, the cases share the machine's network and
// rely on the CTest resource lock.
class LanSession : public ::testing::Test {
protected:
    void SetUp() override {
        if (!own_network()) std::cout << "no network namespace: sharing the machine's\n";
    }
};

TEST_F(LanSession, HostedGameThroughTheMenusIsPlayedToTheEnd) {
    LanPair pair("lan-menus");
    pair.start(kHostLan + kHostSetupForTwo + kEndMatch + kQuitAtMenu,
               kJoinByAddress + kEndMatch + kQuitAtMenu);
    EXPECT_EQ(pair.host.wait_exit(), 0) << pair.host.log();
    EXPECT_EQ(pair.guest.wait_exit(), 0) << pair.guest.log();
    ASSERT_EQ(pair.host.netdiag_lines().size(), 1u);
    ASSERT_EQ(pair.guest.netdiag_lines().size(), 1u);
    expect_match_line(netdiag(pair.host, 0), true);
    expect_match_line(netdiag(pair.guest, 0), false);
    expect_same_matches(pair.host, pair.guest);
    // Two computer players took part besides the two people.
    const std::vector<std::string> results = results_of(pair.host);
    ASSERT_FALSE(results.empty());
    EXPECT_NE(results.back().find("wins="), std::string::npos);
}

TEST_F(LanSession, StrangersDoNotCaptureTheHostAndTheLanJoinScreenConnects) {
    LanPair pair("lan-strangers");
    // The joiner goes through the main menu's third entry (the LAN join screen). It boots
    // with the host (a later start could miss the host's 10 s) but walks on from the main
    // menu only once the host waits on its port and a stranger has spoken there.
    const std::string join = kToMainMenu +
                             "report screen MainMenu => key Down; now => key Down; "
                             "now => key Return; report screen AddressEntry => key End; "
                             "now => key Return; ";
    const std::string host_waits = kHostLan + "report screen LanHostWait => mark; ";
    Stranger stranger;
    pair.start(host_waits + kHostSetupForTwo + kEndMatch + kQuitAtMenu,
               join + kEndMatch + kQuitAtMenu, host_waits, [&] { stranger.send_all(); });
    if (HasFatalFailure()) return;
    // The stranger speaks again during the match.
    ASSERT_NE(pair.host.wait_for("netplay: trace round=0 tick=10 "), std::string::npos)
        << pair.host.log() << "\n----\n"
        << pair.guest.log();
    for (int i = 0; i < 20; ++i) stranger.send_all();
    EXPECT_EQ(pair.host.wait_exit(), 0) << pair.host.log();
    EXPECT_EQ(pair.guest.wait_exit(), 0) << pair.guest.log();
    expect_match_line(netdiag(pair.host, 0), true);
    expect_match_line(netdiag(pair.guest, 0), false);
    EXPECT_EQ(netdiag(pair.host, 0).at("bad"), "0");
    expect_same_matches(pair.host, pair.guest);
}

TEST_F(LanSession, RematchesThenTheHostLeavesTheThirdSetup) {
    if (!GameProcess::can_close_window()) {
        GTEST_SKIP() << GameProcess::kCannotCloseWindow;
    }
    LanPair pair("lan-rematch");
    // A key on the host's winner page asks for a rematch; the guest's page follows it, on
    // the one vote datagram or on the setup headers after it. The host stays in its third
    // player setup until the guest has followed it there.
    pair.start(between_rounds("Return") + kHostLan + kHostSetupForTwo + kHostSetupForTwo +
                   "report player setup => key Down; ",
               between_rounds("") + kJoinByAddress + "report screen NetMessage => key Return; " +
                   kQuitAtMenu);
    leave_the_third_setup(pair.host, pair.guest);
    EXPECT_EQ(pair.host.wait_exit(), 0) << pair.host.log();
    const auto host_left = Clock::now();
    EXPECT_EQ(pair.guest.wait_exit(), 0) << pair.guest.log();
    // The guest hears nothing more and gives up after the exchange's 30 s.
    EXPECT_GE(Clock::now() - host_left, std::chrono::seconds(25));

    for (GameProcess* p : {&pair.host, &pair.guest}) {
        const bool hosting = p == &pair.host;
        ASSERT_EQ(p->netdiag_lines().size(), 2u) << p->log();
        expect_match_line(netdiag(*p, 0), hosting);
        expect_match_line(netdiag(*p, 1), hosting);
        // Two rematch setups. The second match's seed, and its first tick: its round numbers
        // go on from the first match's last round (rounds 0 to n - 1), n << 22.
        const std::string log = p->log();
        const auto second = log.find("netplay: rematch seed");
        ASSERT_NE(second, std::string::npos) << log;
        std::size_t rounds = 0;
        for (auto at = log.find(" winner="); at < second; at = log.find(" winner=", at + 1))
            ++rounds;
        const auto rematches = p->lines_with("netplay: rematch seed");
        ASSERT_EQ(rematches.size(), 2u) << log;
        EXPECT_NE(rematches[0].find("seed 0x9E378BED first tick " + std::to_string(rounds << 22)),
                  std::string::npos)
            << rematches[0];
    }
    expect_same_matches(pair.host, pair.guest);
}

TEST_F(LanSession, WaysALanSessionFailsToStart) {
    // Nobody joins: the host is back in the menu after 10 s, with no netdiag line.
    {
        LanPair pair("lan-alone");
        pair.start(kHostLan + kQuitAtMenu, "");
        ASSERT_NE(pair.host.wait_for(last_step(kHostLan)), std::string::npos);
        const auto start = Clock::now();
        EXPECT_EQ(pair.host.wait_exit(), 0) << pair.host.log();
        EXPECT_GE(Clock::now() - start, kGiveUp - std::chrono::seconds(1));
        EXPECT_LT(Clock::now() - start, kGiveUp + kLoadMargin);
        EXPECT_TRUE(pair.host.netdiag_lines().empty());
    }
    // Joining where nobody answers gives up after 10 s.
    {
        LanPair pair("lan-nobody");
        pair.start(kJoinByAddress + kQuitAtMenu, "");
        ASSERT_NE(pair.host.wait_for(last_step(kJoinByAddress)), std::string::npos);
        const auto start = Clock::now();
        EXPECT_EQ(pair.host.wait_exit(), 0) << pair.host.log();
        EXPECT_GE(Clock::now() - start, kGiveUp - std::chrono::seconds(1));
        EXPECT_LT(Clock::now() - start, kGiveUp + kLoadMargin);
    }
    // The port is taken: the notice, then the menu within 10 s.
    {
        net::UdpTransport holder;
        ASSERT_TRUE(holder.open(kLanPort));
        LanPair pair("lan-port-taken");
        pair.start(kHostLan + kQuitAtMenu, "");
        ASSERT_NE(pair.host.wait_for(last_step(kHostLan)), std::string::npos);
        const auto start = Clock::now();
        EXPECT_EQ(pair.host.wait_exit(), 0) << pair.host.log();
        EXPECT_LT(Clock::now() - start, kGiveUp + kLoadMargin);
    }
}

TEST_F(LanSession, EscapeOnTheHostsWaitForTheGuestReturnsToTheMenu) {
    LanPair pair("lan-escape-wait");
    // The guest joins and closes its window in the player setup, so no acknowledgement
    // ever comes; the host finishes its setup and leaves its wait with Escape.
    const std::string leave =
        kHostLan + kHostSetupForTwo + "report screen AwaitGuests => key Escape; ";
    pair.start(leave + kQuitAtMenu, kJoinByAddress + "report player setup => quit");
    EXPECT_EQ(pair.guest.wait_exit(), 0) << pair.guest.log();
    EXPECT_EQ(pair.host.wait_exit(), 0) << pair.host.log();
    EXPECT_NE(pair.host.log().find(last_step(leave)), std::string::npos) << pair.host.log();
    EXPECT_TRUE(pair.host.netdiag_lines().empty());
}

}  // namespace
}  // namespace zephon::test
