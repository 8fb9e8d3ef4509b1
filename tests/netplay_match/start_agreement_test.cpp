// Command-line starts that must agree however the configuration's datagrams travel: a
// lossy, late and reordering link, acknowledgements lost until the guest has left its
// exchange, and a link that never carries the guest's acknowledgement, where neither
// machine may wait for ever.
#include <gtest/gtest.h>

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
    // The proxy shapes each direction by its own sequence of draws, one datagram after the
    // other. Under this seed it loses the second and third datagrams from the guest's
    // side, the first being the byte that teaches it the guest's address: the guest's first
    // two acknowledgements are lost, and the host must hear a later one.
    setup.proxy_seed = 102;
    match.start(setup);
    expect_both_played(match);
}

// Every acknowledgement the guest sends from its exchange is lost; the link carries them
// again only once the guest has left the exchange for its round. The host still waits, and
// only the guest's round can answer its resend.
TEST(CliMatchStart, HostResendAfterTheGuestLeftItsExchangeIsAnswered) {
    ZEPHON_SKIP_WITHOUT_UDP_PROXY();
    DirectMatch match("resend-after-exchange");
    DirectMatchSetup setup = short_match();
    setup.proxy = {"yx loss=1"};
    match.start(setup);
    // The guest logs this after its exchange has ended.
    ASSERT_NE(match.guest().wait_for("netplay: match config agreed (received)"), std::string::npos)
        << match.guest().log();
    // The proxy reads a command before the datagrams that wait for it, so once it has
    // answered this one, everything the guest sent from its exchange has met the loss.
    EXPECT_NE(match.proxy_command("set yx loss=1"), "");
    EXPECT_TRUE(match.host().lines_with("netplay: match config agreed").empty())
        << match.host().log();
    EXPECT_NE(match.proxy_command("set yx loss=0"), "");
    ASSERT_TRUE(while_running({&match.host(), &match.guest()}, [&] {
        return !match.host().lines_with("netplay: match config agreed (sent)").empty();
    })) << "the host's resend went unanswered";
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
