/*
 * Drives SessionPacing through its free functions: note_seat_ticks records a seat's newest batch,
 * estimate_lead turns it and the local outstanding count into a PacingEstimate, and
 * step_extra_delay moves extra_delay by the spread the rings have seen. The pump helper makes each
 * step one batch of a set size for seat 1 followed by one estimate, so a case is just a row of
 * sizes and counts. In every case here the lead is the own count minus the remote size.
 */
#include "net/session_pacing.h"

#include <gtest/gtest.h>

#include <vector>

namespace zephon::net {
namespace {

// Bit 1 of the seat mask, seat 1.
constexpr std::uint16_t kSeat1 = 0x002;

// Feeds one pump: the remote batch size, then the decision with the given own count.
PacingEstimate pump(SessionPacing& p, std::int32_t remote, std::int64_t outstanding, Tick first) {
    note_seat_ticks(p, kSeat1, first, remote);
    return estimate_lead(p, true, outstanding, kSeat1);
}

TEST(SessionPacing, ALeadOfTwoHoldsEverySecondPumpAndALeadOfOneNever) {
    struct Case {
        std::int64_t lead;
        std::vector<bool> holds;
        std::uint32_t absorbed;
    };
    const Case cases[] = {
        {2, {true, false, true, false, true, false}, 0},
        {1, {false, false, false, false, false, false}, 0},
    };
    for (const Case& c : cases) {
        SessionPacing p;
        std::uint32_t absorbed = 0;
        for (std::size_t i = 0; i < c.holds.size(); ++i) {
            // With remote size 3, an own count of 3 + lead yields exactly that lead: 5 for lead 2,
            // 4 for lead 1.
            const PacingEstimate e = pump(p, 3, 3 + c.lead, static_cast<Tick>(i));
            EXPECT_EQ(e.hold, c.holds[i]) << "lead " << c.lead << " pump " << i;
            EXPECT_EQ(e.lead, c.lead);
            absorbed += e.absorbed ? 1 : 0;
        }
        EXPECT_EQ(absorbed, c.absorbed) << "lead " << c.lead;
    }
}

TEST(SessionPacing, AJitteringOtherSideAbsorbsALeadOnceTheRingsAreFull) {
    SessionPacing p;
    // Sizes 1 and 5 alternate: spread 4; the lead stays 2 but the smallest of 20 is lower.
    for (int i = 0; i < 20; ++i) pump(p, i % 2 == 0 ? 1 : 5, i % 2 == 0 ? 2 : 6, i);
    // Own count 3 against size 1 gives lead 2, while every earlier pump had lead 1 (2 - 1 and 6 -
    // 5).
    const PacingEstimate e = pump(p, 1, 3, 20);
    EXPECT_EQ(e.spread, 4);
    EXPECT_EQ(e.min_lead, 1);
    EXPECT_EQ(e.lead, 2);
    EXPECT_TRUE(e.absorbed);  // ahead but not settled: lead < spread + 2
    EXPECT_FALSE(e.hold);
}

TEST(SessionPacing, ExtraDelayClimbsWithASpreadOfFourAndFallsWhenItSettles) {
    SessionPacing p;
    // The own count stays 3, so only the sizes 1 and 5 drive the spread.
    for (int i = 0; i < 20; ++i) pump(p, i % 2 == 0 ? 1 : 5, 3, i);
    std::vector<int> delays;
    for (int i = 0; i < 3; ++i) {
        step_extra_delay(p, true);
        delays.push_back(p.extra_delay);
    }
    // Each step moves extra_delay by one, and with spread 4 it stops at 2.
    EXPECT_EQ(delays, (std::vector<int>{1, 2, 2}));
    // The other side settles at size 3: after 20 samples the spread is 0.
    for (int i = 0; i < 20; ++i) pump(p, 3, 3, 20 + i);
    delays.clear();
    for (int i = 0; i < 3; ++i) {
        step_extra_delay(p, true);
        delays.push_back(p.extra_delay);
    }
    // Once the spread settles, extra_delay drops one per step back to 0.
    EXPECT_EQ(delays, (std::vector<int>{1, 0, 0}));
}

TEST(SessionPacing, SpreadThreeGivesOneTickAndTheFlagOffEmptiesTheRings) {
    SessionPacing p;
    // Sizes 2 and 5 give spread 3, which holds extra_delay at 1 after two steps.
    for (int i = 0; i < 20; ++i) pump(p, i % 2 == 0 ? 2 : 5, 3, i);
    step_extra_delay(p, true);
    step_extra_delay(p, true);
    EXPECT_EQ(p.extra_delay, 1);
    // With the flag off the estimate is lead 0 and no hold whatever the count, and ring_count
    // shows the rings were cleared.
    const PacingEstimate off = estimate_lead(p, false, 10, kSeat1);
    EXPECT_EQ(off.lead, 0);
    EXPECT_FALSE(off.hold);
    EXPECT_EQ(p.ring_count, 0);
    step_extra_delay(p, false);
    EXPECT_EQ(p.extra_delay, 0);
}

// note_seat_ticks takes a seat mask, a first tick and a count; 0x006 covers seats 1 and 2.
TEST(SessionPacing, OnlyTheNewestBatchOfASeatCounts) {
    SessionPacing p;
    note_seat_ticks(p, 0x006, 10, 4);
    note_seat_ticks(p, 0x002, 8, 9);  // older: ignored for seat 1
    EXPECT_EQ(max_seat_value(p, 0x002), 4);
    // A newer batch for seat 2 alone raises its value to 6, and a mask's maximum spans its seats;
    // seat 3 was never noted and gives 0.
    note_seat_ticks(p, 0x004, 12, 6);
    EXPECT_EQ(max_seat_value(p, 0x006), 6);
    EXPECT_EQ(max_seat_value(p, 0x008), 0);
}

}  // namespace
}  // namespace zephon::net
