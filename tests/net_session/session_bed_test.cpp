// Networked rounds played in-process over impaired links, checked against a replay of the
// recorded datagrams.

#include <gtest/gtest.h>

#include <string>

#include "net/netdiag_line.h"
#include "tests/net_support/session_bed.h"

namespace zephon::net::testing {
namespace {

// Runs whole rounds through run_bed with chosen machine counts, link impairments, seeds and
// faults, then checks each machine's MachineRun against the others and against check_with_oracle,
// which passes when it returns an empty string. expect_clean_round is the shared check: every
// machine but the cut one must be free of desync and bad datagrams, must have confirmed machine
// 0's end tick, and must have rolled back when the delay is large. Each test varies one thing:
// every profile and size, the end rule, start ticks near the 32-bit boundaries, a machine cut off
// for good, and a World altered under one session.
void expect_clean_round(const BedRun& run, const BedOptions& o, const std::string& label) {
    ASSERT_TRUE(run.finished) << label;
    // Machine 0's end tick is the reference that every other checked machine must have confirmed
    // up to.
    ASSERT_TRUE(run.machines[0].end_tick) << label;
    const Tick end = *run.machines[0].end_tick;
    for (int k = 0; k < o.machines; ++k) {
        // The cut machine is left out: it is not expected to confirm the end tick.
        if (k == o.cut_machine) continue;
        const MachineRun& m = run.machines[static_cast<std::size_t>(k)];
        EXPECT_FALSE(m.desync) << label << " machine " << k;
        EXPECT_EQ(m.stats.bad, 0u) << label << " machine " << k;
        EXPECT_EQ(m.confirmed_tick, end) << label << " machine " << k;
        // The rollback check only applies from 50 ms of delay upward; rounds on faster links may
        // see none.
        if (o.impairment.delay_ms >= 50) {
            EXPECT_GT(m.stats.rollbacks, 0u) << label << " machine " << k;
        }
    }
    EXPECT_EQ(check_with_oracle(run, o), "") << label;
}

TEST(SessionBed, EveryProfileAndSizeAgreesWithTheReplay) {
    // Seeds start at 11 and rise by one per run, so each profile and size pair gets its own seed
    // and a failing label names a reproducible run.
    std::uint64_t seed = 11;
    for (const BedProfile& profile : bed_profiles()) {
        for (int machines : {2, 3, 4, 10}) {
            BedOptions o;
            o.machines = machines;
            o.impairment = profile.impairment;
            o.seed = seed++;
            // scheme is machines % 5, which gives 2, 3, 4 and 0 for the four sizes.
            o.scheme = machines % 5;
            o.round_ticks = machines == 10 ? 100 : 160;
            const BedRun run = run_bed(o);
            expect_clean_round(run, o, std::string(profile.name) + " x" + std::to_string(machines));
            // Only the small rounds run a second time: the same options and seed must give equal
            // stats on every machine.
            if (machines <= 3) {
                const BedRun again = run_bed(o);
                for (int k = 0; k < machines; ++k) {
                    EXPECT_TRUE(again.machines[static_cast<std::size_t>(k)].stats ==
                                run.machines[static_cast<std::size_t>(k)].stats)
                        << profile.name << " x" << machines << ": the same seed, other figures";
                }
            }
        }
    }
}

TEST(SessionBed, EveryMachineEndsWhereTheConfirmedStatesDecided) {
    std::uint64_t seed = 301;
    int misled = 0;
    for (const BedProfile& profile : bed_profiles()) {
        for (int machines : {2, 3}) {
            BedOptions o;
            o.machines = machines;
            o.impairment = profile.impairment;
            o.seed = seed++;
            // With end_rule set, no machine may take an end tick, and first_shown_end is compared
            // with decided_end instead.
            o.end_rule = true;
            const BedRun run = run_bed(o);
            const std::string label = std::string(profile.name) + " x" + std::to_string(machines);
            ASSERT_TRUE(run.finished) << label;
            EXPECT_EQ(check_with_oracle(run, o), "") << label;
            for (const MachineRun& m : run.machines) {
                EXPECT_FALSE(m.desync) << label;
                EXPECT_FALSE(m.end_tick) << label;
                // misled counts machines whose World first met the rule at a tick other than
                // decided_end minus kBedEndDelay; with a delay of 10, a rule first shown at 90 but
                // decided at 105 counts.
                if (m.first_shown_end && m.decided_end &&
                    *m.first_shown_end + kBedEndDelay != *m.decided_end)
                    ++misled;
            }
        }
    }
    // The World on screen met the rule first at another tick somewhere: ending on it would
    // have split the machines.
    EXPECT_GT(misled, 0);
}

TEST(SessionBed, TicksAcrossTheSignAndWrapBoundaries) {
    // 511 << 22 and 512 << 22 sit either side of 2^31, 1023 << 22 is 0xFFC00000, and the last
    // start is 300 below 2^32, so a 400-tick round from it wraps past zero.
    const std::uint32_t firsts[] = {0u, 511u << 22, 512u << 22, 1023u << 22, 0xFFFFFFFFu - 299};
    for (std::uint32_t first : firsts) {
        BedOptions o;
        o.machines = 3;
        o.impairment.delay_ms = 60;
        o.impairment.jitter_ms = 15;
        // Tying the seed to the start tick gives each start its own run.
        o.seed = first ^ 0x77;
        o.first_tick = first;
        o.round_ticks = 400;
        o.lost_to_ai = true;
        o.silence_limit = 20;
        // Machine 2 is cut at 4000 ms; with lost_to_ai set, the other two are expected to carry
        // on.
        o.cut_machine = 2;
        o.cut_at_ms = 4000;
        const BedRun run = run_bed(o);
        const std::string label = "first tick " + std::to_string(first);
        expect_clean_round(run, o, label);
        for (int k = 0; k < 2; ++k) {
            const MachineRun& m = run.machines[static_cast<std::size_t>(k)];
            // 0x004 is bit 2, the cut machine's seat.
            EXPECT_EQ(m.dropped_seats, 0x004) << label << " machine " << k;
            // The expected tick is first + 400 + 20, round_ticks plus silence_limit, cast to 32
            // bits so it wraps: 0xFFFFFFFF - 299 + 420 gives 120.
            EXPECT_EQ(m.stats.tick, static_cast<std::uint32_t>(first + 400 + 20)) << label;
        }
    }
}

TEST(SessionBed, ASpokeCutForGoodIsDroppedOrEndsTheSession) {
    for (bool lost_to_ai : {true, false}) {
        for (int machines : {2, 4}) {
            BedOptions o;
            o.machines = machines;
            o.impairment = bed_profile("clean").impairment;
            o.seed = 500 + static_cast<std::uint64_t>(machines);
            o.lost_to_ai = lost_to_ai;
            o.silence_limit = 30;
            // The last machine is cut, so the survivors are machines 0 up to machines - 2, which
            // the loop below walks.
            o.cut_machine = machines - 1;
            o.cut_at_ms = 3000;
            o.round_ticks = 200;
            const BedRun run = run_bed(o);
            const std::string label = std::string(lost_to_ai ? "lost to ai" : "no option") + " x" +
                                      std::to_string(machines);
            // With four machines cut_machine is 3, giving bit 0x0008.
            const auto cut_bit = static_cast<std::uint16_t>(1u << o.cut_machine);
            for (int k = 0; k + 1 < machines; ++k) {
                const MachineRun& m = run.machines[static_cast<std::size_t>(k)];
                EXPECT_EQ(m.dropped_seats, cut_bit) << label << " machine " << k;
                // Without lost_to_ai, dropping the seat ends the session on every survivor; with
                // it, the round goes on and must end clean.
                EXPECT_EQ(m.ended, !lost_to_ai) << label << " machine " << k;
            }
            if (lost_to_ai) expect_clean_round(run, o, label);
        }
    }
}

TEST(SessionBed, AWorldChangedBehindTheSessionsBackIsADesyncEverywhere) {
    for (int machines : {2, 10}) {
        BedOptions o;
        o.machines = machines;
        o.impairment = bed_profile("typical").impairment;
        o.seed = 900 + static_cast<std::uint64_t>(machines);
        o.round_ticks = 120;
        // The last machine's World is altered at tick 40, and every machine, the altered one
        // included, must report a desync no earlier than that tick.
        o.tamper_machine = machines - 1;
        o.tamper_tick = 40;
        const BedRun run = run_bed(o);
        ASSERT_TRUE(run.tampered_at);
        for (int k = 0; k < machines; ++k) {
            const MachineRun& m = run.machines[static_cast<std::size_t>(k)];
            EXPECT_TRUE(m.desync) << machines << " machine " << k;
            EXPECT_GE(m.desync_tick, 40) << machines << " machine " << k;
            // Only stats is filled in, and the formatted line must still carry " desync_tick="
            // followed by the machine's number.
            NetMatchReport report;
            report.stats = m.stats;
            EXPECT_NE(
                format_netdiag_line(report).find(" desync_tick=" + std::to_string(m.desync_tick)),
                std::string::npos);
        }
    }
}

}  // namespace
}  // namespace zephon::net::testing
