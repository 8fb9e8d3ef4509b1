// Whole rounds in virtual time whose direct link fails while a PathFailover watches each
// side: the match goes on, over the relay or again over the direct link, without a
// desync, and the replay oracle agrees with what both machines confirmed.

#include <gtest/gtest.h>

#include <limits>

#include "tests/net_failover/failover_bed.h"

namespace zephon::net::testing {
namespace {

// A blackout that ends at the largest int64 value never ends within a round, so the direct link
// stays dead for the rest of it.
constexpr std::int64_t kForever = std::numeric_limits<std::int64_t>::max();

// A round counts as sound when it finished, no machine reports a desync, an end or a dropped seat,
// and the replay oracle's verdict is the empty string.
void expect_sound(const FailoverBedRun& r) {
    EXPECT_TRUE(r.run.finished);
    for (const MachineRun& m : r.run.machines) {
        EXPECT_FALSE(m.desync);
        EXPECT_FALSE(m.ended);
        EXPECT_EQ(m.dropped_seats, 0);
    }
    EXPECT_EQ(check_failover_bed(r), "");
}

TEST(FailoverBed, SilenceBothWaysMovesTheMatchOntoTheRelay) {
    FailoverBedOptions o;
    // Both directions go dark at 3000 ms and stay dark. The outer braces fill the std::array, and
    // each inner list holds one interval.
    o.blackouts = {{{{3000, kForever}}, {{3000, kForever}}}};
    const FailoverBedRun r = run_failover_bed(o);
    expect_sound(r);
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(r.state[k], FailoverState::Switched);
        EXPECT_TRUE(r.on_relay[k]);
        // rfind with position 0 can only match at the start, so this is a prefix test on the
        // description.
        EXPECT_EQ(r.describe[k].rfind("switched(starved-silent@1", 0), 0u) << r.describe[k];
        // The 300 ms is the bed's default alloc_delay_ms.
        EXPECT_NE(r.describe[k].find(",alloc=300ms,"), std::string::npos) << r.describe[k];
        // The confirmed tick moved on after the switch, to the end of the round.
        EXPECT_GT(r.run.machines[k].confirmed_tick, r.confirmed_at_switch[k]);
    }
    EXPECT_GT(r.relay_datagrams, 100u);
}

TEST(FailoverBed, OneWayBlackoutWidensAndHealsOnTheSideThatHears) {
    FailoverBedOptions o;
    o.blackouts[0] = {{3000, 7200}};  // machine 1 hears nothing from machine 0 for a while
    const FailoverBedRun r = run_failover_bed(o);
    expect_sound(r);
    // Machine 0 still receives from machine 1, so it widens and then heals. Machine 1's empty
    // description means its failover has nothing to report.
    EXPECT_EQ(r.describe[0].rfind("healed-in-place(x1@", 0), 0u) << r.describe[0];
    EXPECT_EQ(r.describe[1], "");
    EXPECT_TRUE(r.on_direct[0] && r.on_direct[1]);
    // The relay link carried nothing, so the whole round stayed on the direct link.
    EXPECT_EQ(r.relay_datagrams, 0u);
}

TEST(FailoverBed, OneWayBlackoutForGoodTakesTheStarvedWithDupsRoad) {
    FailoverBedOptions o;
    o.blackouts[0] = {{3000, kForever}};
    const FailoverBedRun r = run_failover_bed(o);
    expect_sound(r);
    // Machine 0 keeps receiving while its confirmed tick stalls, so it takes the with-dups
    // trigger. Machine 1 hears nothing, so it takes the silent one.
    EXPECT_EQ(r.describe[0].rfind("switched(starved-with-dups@", 0), 0u) << r.describe[0];
    EXPECT_EQ(r.describe[1].rfind("switched(starved-silent@", 0), 0u) << r.describe[1];
}

TEST(FailoverBed, FailuresLeaveTheDirectLinkInPlace) {
    // Each row steers the options into one failure. blackout_until bounds both blackouts, so the
    // round can go on over the direct link once the failover has failed back to it. failure is the
    // text expected in the description.
    struct Row {
        const char* name;
        void (*steer)(FailoverBedOptions&);
        std::int64_t blackout_until;
        const char* failure;
    };
    const std::vector<Row> table = {
        {"alloc-timeout", [](FailoverBedOptions& o) { o.alloc_delay_ms = -1; }, 19500,
         "alloc-timeout"},
        {"relay refused", [](FailoverBedOptions& o) { o.refuse = true; }, 14500, "relay-refused"},
        {"peer gone", [](FailoverBedOptions& o) { o.peer_known = false; }, 14500, "peer-gone"},
        {"peer never joined",
         [](FailoverBedOptions& o) {
             // A relay that loses everything, paired with a 3000 ms probe timeout, makes the link
             // check give up.
             o.relay_dead = true;
             o.probe_timeout_ms = 3000;
         },
         18000, "peer-never-joined"},
    };
    for (const Row& row : table) {
        SCOPED_TRACE(row.name);
        FailoverBedOptions o;
        // Both directions are lost from 3000 ms until the row's own end.
        o.blackouts = {{{{3000, row.blackout_until}}, {{3000, row.blackout_until}}}};
        row.steer(o);
        const FailoverBedRun r = run_failover_bed(o);
        expect_sound(r);
        for (int k = 0; k < 2; ++k) {
            EXPECT_EQ(r.state[k], FailoverState::Failed);
            EXPECT_TRUE(r.on_direct[k]);
            EXPECT_EQ(
                r.describe[k].rfind(std::string("failed(") + row.failure + ",starved-silent@1", 0),
                0u)
                << r.describe[k];
        }
    }
}

TEST(FailoverBed, APauseLongerThanASecondIsNotAStall) {
    FailoverBedOptions o;
    // Both machines stop pumping and stepping for 12 s from 4 s; the failover must stay in
    // Monitoring with nothing to report.
    o.pause_at_ms = 4000;
    o.pause_ms = 12000;
    const FailoverBedRun r = run_failover_bed(o);
    expect_sound(r);
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(r.state[k], FailoverState::Monitoring);
        EXPECT_EQ(r.describe[k], "");
    }
}

}  // namespace
}  // namespace zephon::net::testing
