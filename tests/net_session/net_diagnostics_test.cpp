/*
 * Drives NetDiagnostics directly, without a session, and checks the NetStats it fills. The tests
 * cover the seat rows after reset, receive rates over a clock window, the loss estimate from other
 * machines' state hashes, and round trips timed from a table of local input times. They also cover
 * the 100 ms history grid, lag and the offset bound, and plain counters. Time enters only through
 * clock(), so each test sets the time before and after the call it measures. The helpers fresh,
 * report and round_trip build the common starting points, with seat 1 as the only remote seat
 * unless a case sets another mask.
 */
#include "net/net_diagnostics.h"

#include <gtest/gtest.h>

namespace zephon::net {
namespace {

// Bit 1 set: the seat mask is used both as the remote seats in reset and as the dropped mask in
// reports.
constexpr std::uint16_t kRemote = 0x002;  // seat 1

NetDiagnostics fresh(Tick first_tick = 0) {
    NetDiagnostics d;
    // The last argument becomes stats.depth_limit, and the given first tick becomes stats.tick, as
    // the reset test checks.
    d.reset(1, kRemote, first_tick, 8);
    return d;
}

// Confirmed equals tick, so the reported depth is 0. The lag of seat 1 is tick minus
// newest_end_of_seat1, for example 20 - 17 = 3. Dropped is a seat mask.
SessionReport report(Tick tick, Tick newest_end_of_seat1, std::uint16_t dropped = 0) {
    SessionReport r;
    r.tick = tick;
    r.confirmed = tick;
    r.newest_tick_end.fill(0);
    r.newest_tick_end[1] = newest_end_of_seat1;
    r.dropped_seats = dropped;
    return r;
}

TEST(NetDiagnostics, ResetMarksTheRemoteRowsOnly) {
    const NetDiagnostics d = fresh(4096);
    EXPECT_EQ(d.stats.tick, 4096u);
    EXPECT_EQ(d.stats.depth_limit, 8);
    EXPECT_EQ(d.stats.seats[1].present, 1);
    EXPECT_EQ(d.stats.seats[0].present, 0);
    EXPECT_EQ(d.stats.seats[1].live, 1);
    EXPECT_EQ(d.stats.seats[1].rtt_last_ms, -1);
    EXPECT_EQ(d.stats.clock_seen, 0);
}

TEST(NetDiagnostics, RatesOverAWindow) {
    struct Case {
        std::int64_t window_ms;
        int datagrams;
        bool dropped;
        std::int32_t rate;
    };
    // Rates are per second over the window, rounded: 31 datagrams over 1500 ms are 20.67 a second,
    // shown as 21. A dropped seat still counts its datagrams.
    const Case cases[] = {
        {1000, 20, false, 20}, {1000, 10, false, 10}, {1000, 0, false, 0},
        {1500, 31, false, 21}, {1000, 10, true, 10},  {1000, 25, false, 25},
    };
    for (const Case& c : cases) {
        NetDiagnostics d = fresh();
        d.clock(0);
        if (c.dropped) d.update(report(0, 0, kRemote));
        for (int i = 0; i < c.datagrams; ++i) {
            d.count_packet(true);
            d.note_seat_packet(1, 0);
        }
        // Time 999 is still inside the first window, so no rate is published yet.
        d.clock(999);
        EXPECT_EQ(d.stats.seats[1].rx_per_s, 0) << "no rates before the window closes";
        d.clock(c.window_ms);
        EXPECT_EQ(d.stats.rx_per_s, c.rate) << c.window_ms << " " << c.datagrams;
        EXPECT_EQ(d.stats.seats[1].rx_per_s, c.rate);
        EXPECT_EQ(d.stats.seats[1].loss_pct, 0) << "no state hash, no estimate";
    }
}

// The loss estimate counts the other machines' state hashes, one per tick from each, sent
// once: heard against expected up to the newest tick heard, over the whole session.
TEST(NetDiagnostics, LossFromTheStateHashesOfEveryOtherMachine) {
    // Bits 1 and 2: two remote seats, each with its own loss row.
    constexpr std::uint16_t kTwoRemote = 0x006;  // seats 1 and 2
    struct Hash {
        std::uint16_t machine;  // the seats whose inputs were heard just before; 0 none
        Tick tick;
    };
    // Yields hashes for ticks from to to - 1, leaving out each tick whose offset from `from` is a
    // multiple of skip_every. Over 100 to 199 with skip 5, this drops 20 of 100 ticks, which is
    // the 20% case.
    const auto ticks = [](Tick from, Tick to, std::uint16_t machine = 0, int skip_every = 0) {
        std::vector<Hash> out;
        for (Tick t = from; t < to; ++t)
            if (skip_every == 0 || (t - from) % skip_every != 0) out.push_back({machine, t});
        return out;
    };
    const auto joined = [](std::vector<std::vector<Hash>> parts) {
        std::vector<Hash> out;
        for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
        return out;
    };
    std::vector<Hash> shuffled = ticks(100, 200);
    // Reverses the hashes of ticks 110 to 119 in place, so they arrive out of order.
    std::reverse(shuffled.begin() + 10, shuffled.begin() + 20);
    struct Case {
        const char* name;
        std::uint16_t remote;
        std::vector<Hash> hashes;
        std::uint16_t dropped;
        std::int32_t loss;
    };
    // Ticks below the session's first tick, 100, are not counted. In the older-rounds case, odd
    // ticks 101 to 399 give 150 heard of 300 expected, and the even ticks that come after don't
    // lower the 50%. With two machines, the counts are pooled: 100 plus 50 heard of 200 expected
    // reads 25% on both rows.
    const Case cases[] = {
        {"every tick", kRemote, ticks(100, 200), 0, 0},
        {"every fifth lost", kRemote, ticks(100, 200, 0, 5), 0, 20},
        {"the first ten lost", kRemote, ticks(110, 200), 0, 10},
        {"reordered and duplicated", kRemote, joined({shuffled, ticks(150, 200)}), 0, 0},
        {"older rounds and too late", kRemote,
         joined({ticks(0, 100), ticks(100, 400, 0, 2), ticks(100, 140)}), 0, 50},
        {"two machines, each every tick", kTwoRemote,
         joined({ticks(100, 200, 0x002), ticks(100, 200, 0x004)}), 0, 0},
        {"two machines, one every other tick", kTwoRemote,
         joined({ticks(100, 200, 0x002), ticks(100, 200, 0x004, 2)}), 0, 25},
        {"more copies than machines", kTwoRemote,
         joined({ticks(100, 200, 0x002), ticks(100, 200, 0x004), ticks(100, 200)}), 0, 0},
        {"a dropped machine is not expected", kTwoRemote,
         joined({ticks(99, 100, 0x004), ticks(100, 200, 0x002)}), 0x004, 0},
        {"a dropped row reads nothing", kRemote, ticks(100, 200, 0, 2), kRemote, 0},
    };
    for (const Case& c : cases) {
        NetDiagnostics d;
        d.reset(1, c.remote, 100, 8);
        d.clock(0);
        SessionReport r;
        r.dropped_seats = c.dropped;
        // Only the dropped mask matters in this report; dropped seats' machines are not expected
        // to send hashes.
        d.update(r);
        for (const Hash& h : c.hashes) {
            // note_machine_seats names the seats of the machine whose hash follows. Machine 0
            // means the case sends none.
            if (h.machine != 0) d.note_machine_seats(h.machine);
            d.note_state_hash(h.tick);
        }
        d.clock(1000);
        for (int seat = 0; seat < 10; ++seat) {
            // Only remote seats that are not dropped are checked against the case's loss.
            if ((c.remote >> seat & 1) == 0 || (c.dropped >> seat & 1) != 0) continue;
            EXPECT_EQ(d.stats.seats[seat].loss_pct, c.loss) << c.name << " seat " << seat;
        }
        // With the only remote seat dropped, its row reads 0 although half the hashes were
        // missing.
        if (c.dropped == c.remote) {
            EXPECT_EQ(d.stats.seats[1].loss_pct, 0) << c.name;
        }
    }
}

// Schedules the local input of tick F - 1 at time 0 and takes a batch starting at F at the
// given time.
NetDiagnostics round_trip(std::int64_t arrival_ms, Tick first_tick = 0, Tick batch = 10) {
    NetDiagnostics d = fresh(first_tick);
    d.clock(0);
    // Stamps tick batch - 1's local input with the current time, 0. A batch from seat 1 starting
    // at `batch` then closes the round trip, so an arrival at 120 gives 120 ms.
    d.note_local_input_tick(batch - 1);
    d.clock(arrival_ms);
    d.note_seat_packet(1, batch);
    return d;
}

TEST(NetDiagnostics, RoundTripFromTheInputTimeTable) {
    const NetDiagnostics d = round_trip(120);
    EXPECT_EQ(d.stats.seats[1].rtt_last_ms, 120);
    EXPECT_EQ(d.stats.seats[1].rtt_smooth_ms, 120);
    EXPECT_EQ(d.stats.seats[1].rtt_min_ms, 120);
    EXPECT_EQ(d.stats.seats[1].rtt_max_ms, 120);
    EXPECT_EQ(d.stats.seats[1].rtt_recent_ms, 120);

    // No sample: a batch at the session's first tick, a sample over 10 s, and a slot
    // overwritten by the tick 512 later.
    EXPECT_EQ(round_trip(120, 10, 10).stats.seats[1].rtt_last_ms, -1);
    // A round trip of 10001 ms is over the 10 s limit and gives no sample.
    EXPECT_EQ(round_trip(10001).stats.seats[1].rtt_last_ms, -1);
    NetDiagnostics over = fresh();
    over.clock(0);
    over.note_local_input_tick(9);
    // Tick 9 + 512 takes tick 9's slot in the input time table and overwrites its time, so the
    // batch at tick 10 finds no stamp.
    over.note_local_input_tick(9 + 512);
    over.clock(50);
    over.note_seat_packet(1, 10);
    EXPECT_EQ(over.stats.seats[1].rtt_last_ms, -1);
}

TEST(NetDiagnostics, SmoothingAndJitterTruncate) {
    NetDiagnostics d = fresh();
    // Three separate round trips, 1000 ms apart, for batches starting at ticks 11, 12 and 13.
    const std::int64_t samples[] = {100, 103, 90};
    std::int64_t now = 0;
    for (int i = 0; i < 3; ++i) {
        d.clock(now);
        d.note_local_input_tick(10 + i);
        d.clock(now + samples[i]);
        d.note_seat_packet(1, 11 + i);
        now += 1000;
    }
    const SeatStats& row = d.stats.seats[1];
    // smooth: 100, (103 + 300) / 4 = 100, (90 + 300) / 4 = 97
    EXPECT_EQ(row.rtt_smooth_ms, 97);
    // jitter: (3 + 0) / 4 = 0, (13 + 0) / 4 = 3
    EXPECT_EQ(row.jitter_ms, 3);
    EXPECT_EQ(row.rtt_min_ms, 90);
    EXPECT_EQ(row.rtt_max_ms, 103);
    // An older or equal batch start gives no sample.
    d.note_seat_packet(1, 12);
    // The refused batch leaves rtt_last_ms at the third sample, 90.
    EXPECT_EQ(row.rtt_last_ms, 90);
}

TEST(NetDiagnostics, HistorySlotsEmptyAndCatchUp) {
    NetDiagnostics d = round_trip(40);
    // Time 100 closes the first 100 ms slot, which holds the 40 ms sample.
    d.clock(100);  // the slot with the 40 ms sample
    EXPECT_EQ(d.stats.seats[1].history_count, 1);
    EXPECT_EQ(d.stats.seats[1].rtt_history[0], 40);
    d.clock(600);  // five empty slots
    EXPECT_EQ(d.stats.seats[1].history_count, 6);
    EXPECT_EQ(d.stats.seats[1].rtt_recent_ms, 40);
    d.clock(4800);  // 48 slots in all
    EXPECT_EQ(d.stats.seats[1].history_count, 48);
    EXPECT_EQ(d.stats.seats[1].rtt_recent_ms, 40);
    d.clock(4900);
    // At 4900 a 49th slot pushes the sample's slot out of the 48, so rtt_recent_ms reads -1,
    // meaning no sample.
    EXPECT_EQ(d.stats.seats[1].rtt_recent_ms, -1);

    // An hour's pause pushes no more than the 48 slots and keeps the 100 ms grid.
    NetDiagnostics paused = round_trip(40);
    paused.clock(3'600'000 + 30);
    EXPECT_EQ(paused.stats.seats[1].history_count, 48);
    EXPECT_EQ(paused.stats.seats[1].rtt_recent_ms, -1);
    // The slots stay on the 100 ms grid: a sample taken now shows at 3,600,100.
    paused.note_local_input_tick(20);
    // The input was stamped at the last clock, 3,600,030, so the batch arriving at 3,600,050 gives
    // a 20 ms sample.
    paused.clock(3'600'050);
    paused.note_seat_packet(1, 21);
    paused.clock(3'600'099);
    // rtt_history[47] is the newest closed slot. It reads 0 here, as an empty slot, until the open
    // slot closes on the grid line.
    EXPECT_EQ(paused.stats.seats[1].rtt_history[47], 0);
    paused.clock(3'600'100);
    EXPECT_EQ(paused.stats.seats[1].rtt_history[47], 20);

    // A pause of fewer slots than the history keeps the slot that was open.
    NetDiagnostics short_pause = round_trip(40);
    // Fewer than 48 slots pass here, so slot 0 still holds the 40 ms sample and rtt_recent_ms
    // still reads it.
    short_pause.clock(4700);
    EXPECT_EQ(short_pause.stats.seats[1].rtt_history[0], 40);
    EXPECT_EQ(short_pause.stats.seats[1].rtt_recent_ms, 40);
}

TEST(NetDiagnostics, UpdateLagAndOffsetBound) {
    struct Case {
        std::int32_t rtt;
        std::int32_t extra_delay;
        bool bound;
    };
    // Whether the offset bound is set depends on rtt and extra delay together. At 200 ms it is set
    // with no extra delay, and at 230 ms it is not. An extra delay of 1 sets it again at 230 ms.
    const Case cases[] = {{200, 0, true}, {230, 0, false}, {230, 1, true}};
    for (const Case& c : cases) {
        NetDiagnostics d = round_trip(c.rtt);
        d.note_pacing({0, 0, 0, c.extra_delay, false});
        d.update(report(20, 17));  // lag 3
        EXPECT_EQ(d.stats.seats[1].lag, 3);
        EXPECT_EQ(d.stats.seats[1].offset_bound != 0, c.bound) << c.rtt << " " << c.extra_delay;
    }
    NetDiagnostics d = fresh();
    // lag_max keeps the 10 from this first report, although the next report's lag is 1.
    d.update(report(20, 10));
    // This report drops seat 1, which clears live and copies the mask into stats.dropped_seats.
    d.update(report(21, 20, kRemote));
    EXPECT_EQ(d.stats.seats[1].lag_max, 10);
    EXPECT_EQ(d.stats.seats[1].live, 0);
    EXPECT_EQ(d.stats.dropped_seats, kRemote);
    EXPECT_EQ(d.stats.depth, 0);
}

TEST(NetDiagnostics, CountersAndRollbacks) {
    NetDiagnostics d = fresh();
    d.count_packet(true);
    d.count_packet(false);
    d.count_duplicate(1);
    // Only the call with 1 shows in seats[1].dup; the one with 12 adds nothing there.
    d.count_duplicate(12);
    d.note_rollback(5, 9);
    // Both calls count as rollbacks, and together they give 4 resimulated ticks.
    d.note_rollback(9, 5);
    d.count_stall();
    d.count_rephase();
    // One pacing note adds one delayed pump and one absorbed, and its third field, 4, becomes
    // spread.
    d.note_pacing({2, 1, 4, 2, true});
    EXPECT_EQ(d.stats.rx, 2u);
    // count_packet(false) adds to bad, while rx counts both packets.
    EXPECT_EQ(d.stats.bad, 1u);
    EXPECT_EQ(d.stats.seats[1].dup, 1u);
    EXPECT_EQ(d.stats.rollbacks, 2u);
    EXPECT_EQ(d.stats.resim_ticks, 4u);
    EXPECT_EQ(d.stats.stalls, 1u);
    EXPECT_EQ(d.stats.rephase, 1u);
    EXPECT_EQ(d.stats.delayed_pumps, 1u);
    EXPECT_EQ(d.stats.absorbed, 1u);
    EXPECT_EQ(d.stats.spread, 4);
}

}  // namespace
}  // namespace zephon::net
