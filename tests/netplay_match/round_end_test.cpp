// A lossy match in which the input that decides each round reaches the other machine late:
// both machines end every round on the same tick, with the same World, and score it alike.
#include <gtest/gtest.h>

#include "tests/netplay_match/match_scenarios.h"

namespace zephon::test {
namespace {

// Per round, the last tick traced (the last one confirmed) and its state hash.
std::map<int, std::pair<std::int64_t, std::string>> last_traced(const MatchTrace& trace) {
    std::map<int, std::pair<std::int64_t, std::string>> last;
    for (const auto& [key, hash] : trace.hashes) last[key.first] = {key.second, hash};
    return last;
}

TEST(CliMatchRoundEnd, ALateDecidingInputLeavesBothMachinesAgreed) {
    ZEPHON_SKIP_WITHOUT_UDP_PROXY();
    DirectMatch match("late-deciding-input");
    DirectMatchSetup setup = two_round_setup();
    // The host's seat bombs itself at about tick 30 and dies about 40 ticks later, which
    // decides the round: the guest's is the only side left. That input reaches the guest
    // late (delayed, jittered, often lost), so the guest's World shows the host alive for a
    // while, and the link's pacing holds and stalls both machines now and then. The bomb
    // button is held a few ticks: a changing input delay may skip a single tick's input.
    setup.host_env["ZEPHON_TEST_SEAT_INPUT"] = "0:-,30:A,34:-";
    setup.proxy = {"xy loss=0.2 delay=120 jitter=60 reorder=0.1",
                   "yx loss=0.05 delay=20 jitter=10"};
    setup.proxy_seed = 23;
    match.start(setup);
    EXPECT_EQ(finish_both(match), std::make_pair(0, 0));
    // The same "round 0 over at tick" line, the same traces.
    expect_completed_match(match);

    const MatchTrace host = read_trace(match.host().log());
    const MatchTrace guest = read_trace(match.guest().log());
    EXPECT_EQ(host.results.at(0), "winner=1 wins=0,1,0,0,0,0,0,0,0,0");
    EXPECT_EQ(host.results.at(1), "winner=1 wins=0,2,0,0,0,0,0,0,0,0");
    // Every round, the last one too, was scored on the same confirmed tick and World.
    const auto host_last = last_traced(host);
    EXPECT_EQ(host_last.size(), 2u);
    EXPECT_EQ(host_last, last_traced(guest));
}

}  // namespace
}  // namespace zephon::test
