// A lossy match whose round is decided in its last second by an input that reaches the
// other machine late: both machines end the round on the same tick, with the same World,
// and score it alike.
#include <gtest/gtest.h>

#include "tests/netplay_match/match_scenarios.h"
#include "tests/netplay_support/match_scripts.h"

namespace zephon::test {
namespace {

std::string after_marker(const std::string& line, const std::string& marker) {
    const auto at = line.find(marker);
    return at == std::string::npos ? "" : line.substr(at + marker.size());
}

TEST(CliMatchRoundEnd, ALateInputInTheLastSecondLeavesBothMachinesAgreed) {
    DirectMatch match("late-last-input");
    DirectMatchSetup setup = two_round_setup();
    // The host's seat bombs itself at tick 30 and dies at tick 70: one side is left, and
    // the round ends 60 ticks later. The guest's seat bombs itself at tick 84 and dies in
    // that last second; its input reaches the host late (delayed, often lost), so for a
    // while the host's World shows the guest alive.
    setup.guest_env["ZEPHON_TEST_SEAT_INPUT"] =
        "0:L,6:R,12:U,18:D,24:L,30:R,36:U,42:D,48:L,54:R,60:U,66:D,72:-,84:A,85:-";
    setup.proxy = {"xy loss=0.05 delay=20 jitter=10",
                   "yx loss=0.2 delay=120 jitter=60 reorder=0.1"};
    setup.proxy_seed = 23;
    // Every round ends alike, so nobody wins the match: both leave early in round 1.
    const std::string script = between_rounds("") + "round 1 tick 5 => key ctrl+q";
    setup.env["ZEPHON_TEST_EVENTS"] = script;
    match.start(setup);
    EXPECT_EQ(finish_both(match, 90000), std::make_pair(0, 0));

    const std::string marker = "netplay: round 0 over at tick ";
    const auto host_over = match.host().lines_with(marker);
    const auto guest_over = match.guest().lines_with(marker);
    ASSERT_EQ(host_over.size(), 1u) << match.host().log();
    ASSERT_EQ(guest_over.size(), 1u) << match.guest().log();
    EXPECT_EQ(after_marker(host_over[0], marker), after_marker(guest_over[0], marker));

    // The guest's death counted on both machines: a draw, no wins.
    const MatchTrace host = read_trace(match.host().log());
    const MatchTrace guest = read_trace(match.guest().log());
    ASSERT_EQ(host.results.count(0), 1u) << match.host().log();
    EXPECT_EQ(host.results.at(0), "winner=-1 wins=0,0,0,0,0,0,0,0,0,0");
    EXPECT_EQ(compare_traces(host, guest), "");
    // The last confirmed hash of round 0, the state the round was scored on, is the same tick
    // and the same World on both.
    const auto last_of_round_0 = [](const MatchTrace& trace) {
        auto it = trace.hashes.lower_bound({1, 0});
        return it == trace.hashes.begin() ? std::string() : std::prev(it)->second;
    };
    EXPECT_NE(last_of_round_0(host), "");
    EXPECT_EQ(last_of_round_0(host), last_of_round_0(guest));
    EXPECT_EQ(only_netdiag(match.host()).at("end"), "left-session");
    EXPECT_EQ(only_netdiag(match.guest()).at("end"), "left-session");
}

}  // namespace
}  // namespace zephon::test
