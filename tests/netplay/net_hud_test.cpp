/*
 * Tests the pure helpers that turn network statistics into the diagnostics overlay: path names and
 * colours, number and seat-list texts, panel geometry, the status and per-seat lines with their
 * colour thresholds, and the round-trip graph. Each test builds a `net::NetStats` or
 * `net::SeatStats` by hand and checks the helpers' returned strings, colours and rectangles
 * directly, with no drawing.
 */
#include <gtest/gtest.h>

#include "netplay/net_hud.h"

namespace zephon::game {
namespace {

// Only seat 1 is made present, so `hud_seat_count` counts one seat; seat 0 keeps its defaults.
net::NetStats two_player_stats() {
    net::NetStats stats;
    stats.path_kind = 1;
    stats.depth_limit = 8;
    net::SeatStats& peer = stats.seats[1];
    peer.present = 1;
    peer.live = 1;
    peer.rtt_smooth_ms = 40;
    peer.rtt_min_ms = 30;
    return stats;
}

TEST(NetHud, NamesAndTexts) {
    const struct {
        std::uint8_t kind;
        const char* name;
        NetColour colour;
    } paths[] = {{1, "DIRECT P2P", kNetWhite},
                 {2, "RELAYED (SERVER IN PATH)", kNetAmber},
                 {3, "STAR HUB (WE FAN OUT)", kNetAmber},
                 {4, "LOOPBACK", kNetRed},
                 {0, "UNKNOWN PATH", kNetRed},
                 {9, "UNKNOWN PATH", kNetRed}};
    for (const auto& p : paths) {
        EXPECT_STREQ(path_kind_name(p.kind), p.name);
        EXPECT_EQ(path_colour(p.kind), p.colour) << int(p.kind);
    }
    EXPECT_EQ(ms_text(-1), "--");
    EXPECT_EQ(ms_text(0), "0");
    EXPECT_EQ(ms_text(123), "123");
    // Each set bit of the mask adds its seat number after " ME s"; 0x005 has bits 0 and 2, so it
    // gives "0,2", and an empty mask gives an empty string.
    EXPECT_EQ(local_seat_list(0), "");
    EXPECT_EQ(local_seat_list(0x001), " ME s0");
    EXPECT_EQ(local_seat_list(0x005), " ME s0,2");
    EXPECT_EQ(local_seat_list(0x3FF), " ME s0,1,2,3,4,5,6,7,8,9");
    // A 200-character argument comes back as 95 bytes, so every formatted line is cut to that
    // length.
    EXPECT_EQ(net_line_text("%s", std::string(200, 'x').c_str()).size(), 95u);
}

TEST(NetHud, PanelHeightFollowsSeatsAndFootnote) {
    net::NetStats stats = two_player_stats();
    const float step = hud_line_step(10);  // 8
    EXPECT_FLOAT_EQ(step, 8.0f);
    EXPECT_EQ(hud_seat_count(stats), 1);
    EXPECT_FALSE(hud_footnote(stats));
    const SDL_FRect panel = hud_panel_rect(stats, step);
    EXPECT_FLOAT_EQ(panel.x, 3.0f);
    EXPECT_FLOAT_EQ(panel.y, 3.0f);
    EXPECT_FLOAT_EQ(panel.w, 214.0f);
    // With one seat the height is 7 + 2 steps and 8 + 15 pixels; the nine-seat case below keeps
    // that per-seat share and adds one step for the footnote.
    EXPECT_FLOAT_EQ(panel.h, 9 * step + 23.0f);

    // Nine seats, one offset-bound: 7 + 18 + 1 steps, 8 + 135.
    for (int s = 1; s < 10; ++s) stats.seats[s].present = 1;
    stats.seats[4].offset_bound = 1;
    EXPECT_TRUE(hud_footnote(stats));
    EXPECT_FLOAT_EQ(hud_panel_rect(stats, step).h, 26 * step + 143.0f);
    // A row that is not present counts for nothing, its mark included.
    stats.seats[4].present = 0;
    // The offset-bound mark on a seat that is no longer present no longer asks for the footnote.
    EXPECT_FALSE(hud_footnote(stats));
}

TEST(NetHud, StatusLinesAndColours) {
    net::NetStats stats = two_player_stats();
    stats.tick = 120;
    stats.confirmed = 117;
    std::vector<NetLine> lines = hud_status_lines(stats, 0x001);
    ASSERT_EQ(lines.size(), 7u);
    // With local mask 0x001 the path line gains " ME s0"; with mask 0 it is the bare path name.
    EXPECT_EQ(lines[0], (NetLine{"DIRECT P2P ME s0", kNetWhite}));
    EXPECT_EQ(lines[1], (NetLine{"TICK 120  CONF 117", kNetWhite}));
    EXPECT_EQ(lines[2], (NetLine{"PRED 0/8  PEAK 0", kNetWhite}));
    EXPECT_EQ(lines[3], (NetLine{"STALL 0/s  (0)", kNetWhite}));
    EXPECT_EQ(lines[4], (NetLine{"LEAD 0t SPRD 0t HOLD 0 ABS 0", kNetWhite}));
    EXPECT_EQ(lines[5], (NetLine{"RB 0/s  RESIM 0/s  (0)", kNetWhite}));
    EXPECT_EQ(lines[6], (NetLine{"RX 0/s  BAD 0", kNetWhite}));
    EXPECT_EQ(hud_status_lines(stats, 0)[0].text, "DIRECT P2P");

    // The prediction line turns amber one short of the limit.
    stats.depth = 6;
    EXPECT_EQ(hud_status_lines(stats, 0)[2].colour, kNetWhite);
    stats.depth = 7;
    // With a limit of 8 the prediction line stays white at depth 6 and turns amber at 7; a limit
    // of 0 keeps it white.
    EXPECT_EQ(hud_status_lines(stats, 0)[2].colour, kNetAmber);
    stats.depth_limit = 0;
    stats.depth = 0;
    EXPECT_EQ(hud_status_lines(stats, 0)[2].colour, kNetWhite);

    stats.stalls_per_s = 1;
    stats.extra_delay = 1;
    stats.resim_per_s = 21;
    stats.bad = 1;
    lines = hud_status_lines(stats, 0);
    // One stall per second turns the stall line red, any extra delay turns the lead line amber, 21
    // resims per second is amber but 20 is white, and one malformed packet turns the receive line
    // red.
    EXPECT_EQ(lines[3].colour, kNetRed);
    EXPECT_EQ(lines[4].colour, kNetAmber);
    EXPECT_EQ(lines[5].colour, kNetAmber);
    EXPECT_EQ(lines[6].colour, kNetRed);
    stats.resim_per_s = 20;
    EXPECT_EQ(hud_status_lines(stats, 0)[5].colour, kNetWhite);
}

TEST(NetHud, StateLinePrecedence) {
    net::NetStats stats = two_player_stats();
    stats.dropped_seats = 0x002;
    stats.seats[1].live = 0;
    // A dropped seat replaces the second status line with its mask in amber and shrinks that
    // seat's own block to one line.
    EXPECT_EQ(hud_status_lines(stats, 1)[1], (NetLine{"SEAT(S) 0x002 -> AI", kNetAmber}));
    EXPECT_EQ(hud_seat_lines(stats.seats[1], 1, 8),
              (std::vector<NetLine>{{"s1  DROPPED -> AI", kNetAmber}}));
    stats.ended = 1;
    // An ended match overrides the dropped seat, and a desync overrides both.
    EXPECT_EQ(hud_status_lines(stats, 1)[1], (NetLine{"PEER LOST - MATCH ENDING", kNetRed}));
    stats.desync = 1;
    stats.desync_tick = 4321;
    EXPECT_EQ(hud_status_lines(stats, 1)[1], (NetLine{"DESYNC @ TICK 4321", kNetRed}));
}

TEST(NetHud, SeatLinesLagAndLoss) {
    net::SeatStats seat;
    seat.present = 1;
    seat.lag = 3;
    seat.jitter_ms = 5;
    seat.rx_per_s = 20;
    // Not measured yet: "--" twice.
    std::vector<NetLine> lines = hud_seat_lines(seat, 1, 8);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], (NetLine{"s1 LAG 3t  RTT --ms  J5", kNetWhite}));
    EXPECT_EQ(lines[1], (NetLine{"   20/s  ~0% LOSS  MIN --ms", kNetWhite}));
    seat.offset_bound = 1;
    seat.rtt_smooth_ms = 44;
    seat.rtt_min_ms = 31;
    lines = hud_seat_lines(seat, 2, 8);
    // An offset-bound seat marks both round-trip figures with a star.
    EXPECT_EQ(lines[0].text, "s2 LAG 3t  RTT 44ms*  J5");
    EXPECT_EQ(lines[1].text, "   20/s  ~0% LOSS  MIN 31ms*");

    const struct {
        int lag;
        NetColour colour;
    } lags[] = {{4, kNetWhite}, {5, kNetAmber}, {7, kNetAmber}, {8, kNetRed}, {12, kNetRed}};
    for (const auto& l : lags) {
        seat.lag = l.lag;
        EXPECT_EQ(hud_seat_lines(seat, 1, 8)[0].colour, l.colour) << l.lag;
    }
    // Without a depth limit any lag above 0 is amber, never red.
    seat.lag = 1;
    EXPECT_EQ(hud_seat_lines(seat, 1, 0)[0].colour, kNetAmber);

    const struct {
        int loss;
        NetColour colour;
    } losses[] = {{4, kNetWhite}, {5, kNetAmber}, {19, kNetAmber}, {20, kNetRed}};
    for (const auto& l : losses) {
        seat.loss_pct = l.loss;
        EXPECT_EQ(hud_seat_lines(seat, 1, 8)[1].colour, l.colour) << l.loss;
    }
}

TEST(NetHud, RoundTripGraph) {
    net::SeatStats seat;
    seat.present = 1;
    // Unmeasured: only the baseline.
    RttGraph graph = hud_rtt_graph(seat, 7, 100);
    EXPECT_TRUE(graph.bars.empty());
    EXPECT_FLOAT_EQ(graph.baseline.x, 7);
    // The baseline lies 12 below the given y and is 206 wide, the full plotting area.
    EXPECT_FLOAT_EQ(graph.baseline.y, 112);
    EXPECT_FLOAT_EQ(graph.baseline.w, 206);
    EXPECT_FLOAT_EQ(graph.baseline.h, 1);

    seat.rtt_recent_ms = 120;
    seat.rtt_history[0] = 300;
    seat.rtt_history[1] = 0;  // no sample: no bar
    seat.rtt_history[2] = 75;
    seat.rtt_history[3] = 1;
    seat.history_count = 4;
    graph = hud_rtt_graph(seat, 7, 100);
    ASSERT_EQ(graph.bars.size(), 3u);
    for (const HudBar& bar : graph.bars) EXPECT_FALSE(bar.red);  // the scale stays at 150
    // The scale stays at 150 ms while the recent figure is under it; 300 ms would be twice full
    // height, so the bar is capped at 12 and starts at y 100.
    EXPECT_FLOAT_EQ(graph.bars[0].rect.h, 12);                   // capped at full height
    EXPECT_FLOAT_EQ(graph.bars[0].rect.y, 100);
    // Bars are placed by history slot: the empty slot 1 is skipped, yet slot 2 still sits at two
    // slot widths of 206/48 from x 7, one pixel narrower than the slot; 75/150 of 12 gives a
    // height of 6.
    EXPECT_FLOAT_EQ(graph.bars[1].rect.x, 7 + 2 * 206.0f / 48);
    EXPECT_FLOAT_EQ(graph.bars[1].rect.w, 206.0f / 48 - 1);
    EXPECT_FLOAT_EQ(graph.bars[1].rect.h, 6);
    EXPECT_FLOAT_EQ(graph.bars[2].rect.h, 1);  // never thinner than a pixel
    // A 1 ms sample is 1/150 of 12, that is 0.08 high; the rectangle is raised to 1 pixel high but
    // its top stays at 112 - 0.08.
    EXPECT_FLOAT_EQ(graph.bars[2].rect.y, 112 - 0.08f);

    seat.rtt_recent_ms = 300;
    seat.rtt_history[2] = 150;
    // With the recent figure at 300 the scale grows to 300, so the 150 ms sample is half of 12,
    // and only the 300 ms bar is red.
    graph = hud_rtt_graph(seat, 7, 100);
    EXPECT_TRUE(graph.bars[0].red);
    EXPECT_FLOAT_EQ(graph.bars[0].rect.h, 12);
    EXPECT_FALSE(graph.bars[1].red);
    EXPECT_FLOAT_EQ(graph.bars[1].rect.h, 6);  // half height

    // A count beyond the history is held to it.
    seat.history_count = 1000;
    EXPECT_EQ(hud_rtt_graph(seat, 0, 0).bars.size(), 3u);
}

}  // namespace
}  // namespace zephon::game
