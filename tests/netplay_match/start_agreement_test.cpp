// Command-line starts that must agree however the configuration's datagrams travel: a
// lossy, late and reordering link, a host frozen in the middle of the exchange, and a link
// that never carries the guest's acknowledgement, where neither machine may wait for ever.
#include <gtest/gtest.h>

#include <chrono>
#include <iostream>
#include <thread>

#include "tests/netplay_match/match_scenarios.h"

namespace zephon::test {
namespace {

// The shared short match; a summary page closes at once, so a start that went wrong ends
// the run instead of leaving a page open until the program's limit.
DirectMatchSetup short_match() {
    DirectMatchSetup setup = two_round_setup();
    setup.env["ZEPHON_TEST_EVENTS"] =
        "every report screen SessionEnded => key Return;" + setup.env["ZEPHON_TEST_EVENTS"];
    return setup;
}

// Both machines played the whole match and agree on it.
void expect_both_played(DirectMatch& match) {
    EXPECT_EQ(finish_both(match), std::make_pair(0, 0)) << match.host().log() << "\n----\n"
                                                        << match.guest().log();
    expect_completed_match(match);
}

TEST(CliMatchStart, LossyReorderingLinkStartsAndAgrees) {
    ZEPHON_SKIP_WITHOUT_UDP_PROXY();
    DirectMatch match("lossy-start");
    DirectMatchSetup setup = short_match();
    setup.proxy = {"all loss=0.2 delay=120 jitter=60 reorder=0.1"};
    // A seed under which the guest's acknowledgements went astray while it lingered only
    // briefly after the exchange.
    setup.proxy_seed = 102;
    match.start(setup);
    expect_both_played(match);
}

TEST(CliMatchStart, HostFrozenDuringTheExchangeStartsAndAgrees) {
    ZEPHON_SKIP_WITHOUT_UDP_PROXY();
    DirectMatch match("frozen-host");
    DirectMatchSetup setup = short_match();
    // A slow link keeps the exchange going for a while after both programs are in it, so
    // the host stops with its chunks or the guest's acknowledgement still under way, and
    // the guest goes on to the round while the host stands still.
    setup.proxy = {"all delay=400"};
    match.start(setup);
    ASSERT_NE(match.host().wait_for("netplay: HOST  bound_port="), std::string::npos)
        << match.host().log();
    ASSERT_NE(match.guest().wait_for("netplay: GUEST  bound_port="), std::string::npos)
        << match.guest().log();
    match.host().hold();
    // The length of the freeze is the scenario, not a wait for either program.
    std::this_thread::sleep_for(std::chrono::seconds(3));
    std::cout << "the guest had the configuration while the host was frozen: "
              << (match.guest().lines_with("netplay: match config agreed").empty() ? "no" : "yes")
              << "\n";
    match.host().release();
    EXPECT_NE(match.proxy_command("set all delay=0"), "");
    expect_both_played(match);
}

// The guest gets the configuration but nothing it sends reaches the host: the host gives up
// after its time-out, and the guest, alone in its round, drops the silent host, shows the
// summary and ends.
TEST(CliMatchStart, UnacknowledgedStartEndsOnBothMachines) {
    ZEPHON_SKIP_WITHOUT_UDP_PROXY();
    DirectMatch match("no-ack");
    DirectMatchSetup setup = two_round_setup();
    setup.proxy = {"yx loss=1"};
    setup.guest_env["ZEPHON_TEST_EVENTS"] = "report screen SessionEnded => key Return";
    // The host's real time-out is the thing under test. The guest keeps the long one: both
    // are started at once, and on a crowded machine the host may load for longer than 15 s
    // after the guest is already waiting for it.
    setup.host_env[kExchangeTimeoutVariable] = "";
    match.start(setup);
    EXPECT_EQ(match.host().wait_exit(), 1) << match.host().log();
    EXPECT_EQ(
        match.host().lines_with("netplay: match-config exchange timed out after 15000 ms").size(),
        1u)
        << match.host().log();
    EXPECT_TRUE(match.host().netdiag_lines().empty());
    EXPECT_EQ(match.guest().wait_exit(), 0) << match.guest().log();
    EXPECT_EQ(match.guest().lines_with("netplay: a player dropped; match ended").size(), 1u)
        << match.guest().log();
    EXPECT_EQ(match.guest().lines_with("test events: step 1 fired").size(), 1u)
        << "the summary page was shown";
    const auto f = only_netdiag(match.guest());
    EXPECT_EQ(f.at("end"), "peer-dropped");
    EXPECT_EQ(f.at("dropped_seats"), "0x001");
}

}  // namespace
}  // namespace zephon::test
