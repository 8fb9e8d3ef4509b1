/*
 * Tests the two gates a networked match waits on between rounds: RoundRotationGate over a
 * MatchConfigSync and RematchGate over a RematchVote. They run on a LinkNet with one shared fake
 * clock. Each test builds the sync or vote objects on link endpoints, wraps them in gates, then
 * moves time with GateBed::at and pumps each gate so datagrams travel. Assertions read the gates'
 * locked, ready, sent and aborted state and the sync's received fields. Time must be set before
 * pumping so that the gates and the link see the same moment.
 */
#include <gtest/gtest.h>

#include "netplay/round_gates.h"
#include "tests/net_support/link_net.h"

namespace zephon::game {
namespace {

using net::testing::LinkNet;

// Every sync and vote gets this exchange timeout; the two abort tests below show the rotation gate
// aborting at 30000 ms and the rematch vote only after it.
constexpr std::int32_t kTimeoutMs = 30000;
// Base seed; the tests compare seeds only as offsets from it.
constexpr std::uint32_t kSeed = 0x1000;

// Default configuration with just the seed set, which is what a host hands its gate.
sim::MatchConfig config_for(std::uint32_t seed) {
    sim::MatchConfig config;
    config.seed = seed;
    return config;
}

// Machines over the in-process link, on one fake clock that the link shares.
struct GateBed {
    explicit GateBed(int machines) : link(machines, 7) {}
    // The lambda reads `now` on each call, so a later `at` changes what every gate sees; the bed
    // must outlive the gates built from it.
    GateClock clock() {
        return [this] { return now; };
    }
    // Moves both clocks together, so timeouts in the gates and deliveries on the link agree.
    void at(std::int64_t ms) {
        now = ms;
        link.set_now(ms);
    }
    // Datagrams endpoint `from` put on the wire so far.
    std::size_t sent_by(int from) const {
        std::size_t count = 0;
        // The bool adds 1 or 0; records marked forwarded are left out, so only the endpoint's own
        // sends count.
        for (const auto& record : link.records()) count += record.from == from && !record.forwarded;
        return count;
    }

    LinkNet link;
    std::int64_t now = 0;
};

TEST(RoundRotationGate, HostConfirmsOnceAndGuestTakesOnlyTheExpectedSeed) {
    GateBed bed(2);
    // Seat masks: the host's local seat 0 (0x001), and all seats 0 and 1 (0x001 | 0x002 = 0x003).
    net::MatchConfigSync host_sync(&bed.link.endpoint(0), true, 0x001, 0x003, kTimeoutMs);
    net::MatchConfigSync guest_sync(&bed.link.endpoint(1), false, 0x002, 0x003, kTimeoutMs);
    // The host gate holds the configuration it will send; the guest gate gets a default one and
    // only the seed it expects.
    RoundRotationGate host(&host_sync, nullptr, config_for(kSeed + 1), kSeed + 1, true,
                           bed.clock());
    RoundRotationGate guest(&guest_sync, nullptr, sim::MatchConfig(), kSeed + 1, false,
                            bed.clock());
    // An empty header is enough for the guest's `header_valid` to turn true after the pumps below.
    host_sync.set_header(net::RoundHeader{});

    EXPECT_FALSE(host.locked());
    EXPECT_TRUE(guest.locked());
    guest.press();  // a page never calls it while locked; it is harmless anyway
    // Pumps at 0, 50 and 100 deliver the header, but with no host press neither side becomes
    // ready.
    for (std::int64_t t = 0; t <= 100; t += 50) {
        bed.at(t);
        host.pump();
        guest.pump();
    }
    EXPECT_FALSE(host.ready());
    EXPECT_FALSE(guest.ready());
    EXPECT_TRUE(guest_sync.header_valid);

    // Two presses at one moment: one generation, sent once.
    const std::uint32_t generation = host_sync.generation();
    host.press();
    const std::size_t before = bed.sent_by(0);
    host.pump();
    // Datagrams from the first pump after the press; the second press and pump must add none.
    const std::size_t one_send = bed.sent_by(0) - before;
    EXPECT_GT(one_send, 0u);
    host.press();
    host.pump();
    EXPECT_EQ(host_sync.generation(), generation + 1);
    EXPECT_EQ(bed.sent_by(0) - before, one_send);
    EXPECT_TRUE(host.sent());
    EXPECT_FALSE(host.ready()) << "no acknowledgement yet";

    // Stops as soon as both are ready, with 400 ms as the bound.
    for (std::int64_t t = 150; t <= 400 && !(host.ready() && guest.ready()); t += 50) {
        bed.at(t);
        guest.pump();
        host.pump();
    }
    EXPECT_TRUE(guest.ready());
    EXPECT_TRUE(host.ready());
    // The guest holds the host's seed, kSeed + 1, which is the one it expected.
    EXPECT_EQ(guest_sync.config.seed, kSeed + 1);
    EXPECT_FALSE(host.aborted());
    EXPECT_FALSE(guest.aborted());
}

TEST(RoundRotationGate, HostWaitsForEveryAcknowledgement) {
    GateBed bed(3);  // endpoint 0 is the star's hub
    // All seats 0x007 = 0x001 | 0x002 | 0x004, one bit per machine.
    net::MatchConfigSync host_sync(&bed.link.endpoint(0), true, 0x001, 0x007, kTimeoutMs);
    net::MatchConfigSync a_sync(&bed.link.endpoint(1), false, 0x002, 0x007, kTimeoutMs);
    net::MatchConfigSync b_sync(&bed.link.endpoint(2), false, 0x004, 0x007, kTimeoutMs);
    RoundRotationGate host(&host_sync, nullptr, config_for(kSeed), kSeed, true, bed.clock());
    RoundRotationGate a(&a_sync, nullptr, sim::MatchConfig(), kSeed, false, bed.clock());
    RoundRotationGate b(&b_sync, nullptr, sim::MatchConfig(), kSeed, false, bed.clock());
    host.press();
    // Only `a` answers, so the host has a's bit 0x002 in its acknowledgement mask but stays
    // unready.
    for (std::int64_t t = 0; t <= 1000; t += 50) {
        bed.at(t);
        host.pump();
        a.pump();  // b stands still
    }
    EXPECT_TRUE(a.ready());
    EXPECT_EQ(host_sync.ack_mask & 0x002, 0x002);
    EXPECT_FALSE(host.ready());
    // Once `b` is pumped its acknowledgement arrives and the host becomes ready.
    for (std::int64_t t = 1050; t <= 1500; t += 50) {
        bed.at(t);
        host.pump();
        b.pump();
    }
    EXPECT_TRUE(b.ready());
    EXPECT_TRUE(host.ready());
}

TEST(RoundRotationGate, GuestRefusesAnEarlierRoundsConfiguration) {
    GateBed bed(2);
    net::MatchConfigSync host_sync(&bed.link.endpoint(0), true, 0x001, 0x003, kTimeoutMs);
    net::MatchConfigSync guest_sync(&bed.link.endpoint(1), false, 0x002, 0x003, kTimeoutMs);
    RoundRotationGate host(&host_sync, nullptr, config_for(kSeed + 1), kSeed + 1, true,
                           bed.clock());
    // The guest expects kSeed + 2, while the host sends kSeed + 1.
    RoundRotationGate guest(&guest_sync, nullptr, sim::MatchConfig(), kSeed + 2, false,
                            bed.clock());
    host.press();
    for (std::int64_t t = 0; t <= 500; t += 50) {
        bed.at(t);
        host.pump();
        guest.pump();
    }
    // The configuration is received and kept, yet the wrong seed leaves the gate unready.
    EXPECT_TRUE(guest_sync.config_valid);
    EXPECT_EQ(guest_sync.config.seed, kSeed + 1);
    EXPECT_FALSE(guest.ready());
    // The host's next generation carries the expected seed.
    host_sync.set_config(config_for(kSeed + 2));
    // No new press: pumping alone carries the new configuration.
    for (std::int64_t t = 550; t <= 1000 && !guest.ready(); t += 50) {
        bed.at(t);
        host.pump();
        guest.pump();
    }
    EXPECT_TRUE(guest.ready());
}

TEST(RoundRotationGate, AbortsWhenTheExchangeTimesOut) {
    GateBed bed(2);
    net::MatchConfigSync guest_sync(&bed.link.endpoint(1), false, 0x002, 0x003, kTimeoutMs);
    RoundRotationGate guest(&guest_sync, nullptr, sim::MatchConfig(), kSeed, false, bed.clock());
    const struct {
        std::int64_t at;
        bool aborted;
    } steps[] = {{0, false}, {29999, false}, {30000, true}, {40000, true}};
    for (const auto& step : steps) {
        bed.at(step.at);
        guest.pump();
        EXPECT_EQ(guest.aborted(), step.aborted) << step.at;
        EXPECT_FALSE(guest.ready());
    }
}

// Scoreboard mode readies each page on its own press with no vote; vote mode locks the guest until
// the host's vote arrives.
TEST(RematchGate, ScoreboardThenVote) {
    GateBed bed(2);
    net::RematchVote host_vote(&bed.link.endpoint(0), true, kTimeoutMs);
    net::RematchVote guest_vote(&bed.link.endpoint(1), false, kTimeoutMs);
    RematchGate host(&host_vote, nullptr, bed.clock());
    RematchGate guest(&guest_vote, nullptr, bed.clock());

    // Scoreboard: each machine's own press readies its own page.
    EXPECT_FALSE(host.locked());
    EXPECT_FALSE(guest.locked());
    guest.press();
    EXPECT_TRUE(guest.ready());
    EXPECT_FALSE(host.ready());
    host.press();
    EXPECT_TRUE(host.ready());
    EXPECT_FALSE(host_vote.voted) << "a scoreboard press is no vote";

    // Winner page: the guest is locked and waits for the host's vote; the host is at once.
    host.set_vote_mode(true);
    guest.set_vote_mode(true);
    EXPECT_FALSE(host.locked());
    EXPECT_TRUE(guest.locked());
    EXPECT_FALSE(host.ready());
    EXPECT_FALSE(guest.ready());
    // A pump before the host's press leaves the guest waiting.
    bed.at(10);
    host.pump();
    guest.pump();
    EXPECT_FALSE(guest.ready());
    host.press();
    EXPECT_TRUE(host.ready());
    bed.at(20);
    host.pump();
    guest.pump();
    // The vote sent by the host's pump at 20 ms reaches the guest in the same step.
    EXPECT_TRUE(guest.ready());
    EXPECT_FALSE(guest.aborted());
}

TEST(RematchGate, VoteAbortsAfterSilence) {
    GateBed bed(2);
    net::RematchVote guest_vote(&bed.link.endpoint(1), false, kTimeoutMs);
    RematchGate guest(&guest_vote, nullptr, bed.clock());
    guest.set_vote_mode(true);
    const struct {
        std::int64_t at;
        bool aborted;
    } steps[] = {{0, false}, {30000, false}, {30001, true}};
    for (const auto& step : steps) {
        bed.at(step.at);
        guest.pump();
        EXPECT_EQ(guest.aborted(), step.aborted) << step.at;
    }
    EXPECT_FALSE(guest.ready());
}

}  // namespace
}  // namespace zephon::game
