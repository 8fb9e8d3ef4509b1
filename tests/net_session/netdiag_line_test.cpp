/*
 * Checks that format_netdiag_line turns a match report into one text line. It checks the exact
 * field order for an empty and a full report, and that seat sections appear only for present
 * seats. It also checks the leading '-' when no time is set, line breaks in notes turned into
 * spaces, a long failover text being cut, and the names that end reasons and path kinds map to,
 * with unknown for codes out of range.
 */
#include "net/netdiag_line.h"

#include <gtest/gtest.h>

#include <string>

namespace zephon::net {
namespace {

TEST(NetdiagLine, AnEmptyReport) {
    // With no time, the line starts with '-', and clock_seen 0 prints clock=none.
    EXPECT_EQ(format_netdiag_line(NetMatchReport{}),
              "- netdiag end=unknown path=unknown host=0 round=0 local_seats=0x000 all_seats=0x000"
              " elapsed=0s tick=0 confirmed=0 depth=0/0 depth_max=0 stalls=0 rephase=0 absorbed=0"
              " adv=0/0 lead=0t(0) spread=0t rollbacks=0 resim_ticks=0 rx=0 bad=0 clock=none\n");
}

TEST(NetdiagLine, AFullLineWithTwoSeats) {
    NetMatchReport r;
    r.time = "2026-01-02 03:04:05";
    r.end_reason = static_cast<std::uint8_t>(NetOutcome::Desync);
    r.round = 2;
    r.local_seats = 0x001;
    r.all_seats = 0x007;
    r.host = true;
    r.failover = "relay after 3000ms";
    NetStats& s = r.stats;
    // Path kind 3 prints as starhub.
    s.path_kind = 3;
    s.clock_seen = 1;
    // 12,999 ms prints as elapsed=12s: seconds are truncated, not rounded.
    s.elapsed_ms = 12'999;
    s.tick = 250;
    s.confirmed = 247;
    s.depth = 3;
    s.depth_limit = 8;
    s.depth_max = 7;
    s.stalls = 4;
    s.rephase = 5;
    s.absorbed = 6;
    // lead and min_lead print as adv=2/1.
    s.lead = 2;
    s.min_lead = 1;
    // extra_delay and delayed_pumps print as lead=1t(9).
    s.extra_delay = 1;
    s.delayed_pumps = 9;
    s.spread = 3;
    s.rollbacks = 10;
    s.resim_ticks = 40;
    s.rx = 500;
    s.bad = 2;
    // A set desync adds desync_tick to the line, and dropped_seats prints in hex as 0x004.
    s.desync = 1;
    s.desync_tick = 240;
    s.dropped_seats = 0x004;
    SeatStats& a = s.seats[1];
    a.present = 1;
    a.lag = 2;
    a.lag_max = 5;
    a.rtt_last_ms = 120;
    a.rtt_min_ms = 80;
    a.rtt_max_ms = 200;
    // offset_bound appends the OFFSET-BOUND,NOT-PATH tag after the rtt figures.
    a.offset_bound = 1;
    a.jitter_ms = 7;
    a.rx = 240;
    a.rx_per_s = 19;
    a.dup = 3;
    a.loss_pct = 5;
    SeatStats& b = s.seats[2];
    b.present = 1;
    // Fields left at their defaults print as lag=0t and rtt -1/-1/-1, with live shown as set here.
    b.live = 0;
    b.lag_max = 9;
    b.rx = 100;
    s.seats[3].rx = 77;  // not present: never shown
    EXPECT_EQ(format_netdiag_line(r),
              "2026-01-02 03:04:05 netdiag end=desync path=starhub host=1 round=2"
              " local_seats=0x001 all_seats=0x007 elapsed=12s tick=250 confirmed=247 depth=3/8"
              " depth_max=7 stalls=4 rephase=5 absorbed=6 adv=2/1 lead=1t(9) spread=3t"
              " rollbacks=10 resim_ticks=40 rx=500 bad=2 desync_tick=240 dropped_seats=0x004"
              " failover=relay after 3000ms"
              " | seat1 live=1 lag=2t lag_max=5t rtt=120/80/200(last/min/max)ms"
              "[OFFSET-BOUND,NOT-PATH] jitter=7ms rx=240(19/s) dup=3 loss~5%"
              " | seat2 live=0 lag=0t lag_max=9t rtt=-1/-1/-1(last/min/max)ms jitter=0ms"
              " rx=100(0/s) dup=0 loss~0%\n");
}

TEST(NetdiagLine, NotesLosePiecesCutAndNamesOfEveryEnd) {
    NetMatchReport r;
    // The carriage return and line feed become two spaces, and the note is the last field before
    // the newline.
    r.note = "a\r\nb";
    const std::string line = format_netdiag_line(r);
    EXPECT_EQ(line.front(), '-');
    EXPECT_EQ(line.substr(line.size() - 11), " note=a  b\n");

    NetMatchReport longer;
    longer.stats.clock_seen = 1;
    // The 300-character failover is cut to 245 characters before the newline.
    longer.failover = std::string(300, 'x');
    const std::string cut = format_netdiag_line(longer);
    EXPECT_NE(cut.find(" failover=" + std::string(245, 'x') + "\n"), std::string::npos);

    // Codes 0 to 8 have their own names; 9 and 255 fall back to unknown.
    const char* names[] = {"unknown",       "match-completed", "round-abandoned",
                           "desync",        "peer-dropped",    "peer-lost-between-rounds",
                           "window-closed", "left-session",    "left-stalled",
                           "unknown"};
    for (int i = 0; i <= 9; ++i)
        EXPECT_STREQ(end_reason_name(static_cast<std::uint8_t>(i)), names[i]);
    EXPECT_STREQ(end_reason_name(255), "unknown");
    for (std::uint8_t kind : {0, 1, 2, 3, 4, 5}) {
        NetMatchReport p;
        p.stats.path_kind = kind;
        // Path kinds 1 to 4 have names, while 0 and 5 print unknown.
        const char* expected[] = {"unknown", "direct", "relayed", "starhub", "loopback", "unknown"};
        EXPECT_NE(format_netdiag_line(p).find(std::string(" path=") + expected[kind] + " "),
                  std::string::npos);
    }
}

}  // namespace
}  // namespace zephon::net
