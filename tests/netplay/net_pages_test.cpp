/*
 * Tests the full-screen network pages and the drawn overlay: the session-ended summary's lines,
 * panel and keys, the message box, the timed pump, golden pictures of the HUD, and what these
 * pages do when the font or the panel image is missing. Pages run on a PageBed whose pushed events
 * they consume. In these tests a dismissing key makes a page return 0 and a quit event makes it
 * return 12, and the Escape path of `show_net_message` returns 1. Statistics are built by hand so
 * every figure on the lines can be checked.
 */
#include <SDL3/SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "app/app_clock.h"
#include "netplay/net_hud.h"
#include "netplay/net_message.h"
#include "netplay/session_summary.h"
#include "presentation/asset_store.h"
#include "presentation/audio/sound_sink.h"
#include "presentation/bitmap_font.h"
#include "tests/netplay/page_bed.h"
#include "tests/presentation_assets/installations.h"
#include "tests/presentation_support/golden_image.h"
#include "tests/presentation_support/software_target.h"

namespace zephon::game {
namespace {

using namespace netplay_test;

// Every round-trip field is derived from the one value; the 40 history samples wrap through rtt +
// (j * 7) % 50, so j = 8 gives rtt + 6.
net::SeatStats live_seat(std::int32_t rtt) {
    net::SeatStats seat;
    seat.present = 1;
    seat.lag = 2;
    seat.lag_max = 5;
    seat.rtt_last_ms = rtt;
    seat.rtt_smooth_ms = rtt;
    seat.rtt_min_ms = rtt - 10;
    seat.rtt_max_ms = rtt + 40;
    seat.rtt_recent_ms = rtt + 20;
    seat.jitter_ms = 4;
    seat.rx_per_s = 20;
    for (int j = 0; j < 40; ++j)
        seat.rtt_history[static_cast<std::size_t>(j)] =
            static_cast<std::uint16_t>(rtt + (j * 7) % 50);
    seat.history_count = 40;
    return seat;
}

// Seat 1 at 48 ms gives the "RTT 48/38/88" figures on the summary: smooth 48, minimum 48 - 10 and
// maximum 48 + 40.
net::NetMatchReport desync_report() {
    net::NetMatchReport report;
    report.end_reason = static_cast<std::uint8_t>(net::NetOutcome::Desync);
    report.stats.path_kind = 1;
    report.stats.desync = 1;
    report.stats.desync_tick = 1234;
    report.stats.tick = 1240;
    report.stats.confirmed = 1236;
    report.stats.rx = 2400;
    report.stats.seats[1] = live_seat(48);
    return report;
}

TEST(SessionSummary, LinesOfADesyncAndOfADroppedSeat) {
    net::NetMatchReport report = desync_report();
    std::vector<NetLine> lines = session_ended_lines(report);
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines[0], (NetLine{"NETWORK SESSION ENDED", kNetRed}));
    EXPECT_EQ(lines[1], (NetLine{"REASON: desync", kNetAmber}));
    EXPECT_EQ(lines[2], (NetLine{"PATH: DIRECT P2P", kNetWhite}));
    EXPECT_EQ(lines[3], (NetLine{"DESYNC AT TICK 1234", kNetRed}));
    EXPECT_EQ(lines[4], (NetLine{"TICK 1240   CONFIRMED 1236", kNetWhite}));
    EXPECT_EQ(lines[5], (NetLine{"STALLS 0   ROLLBACKS 0   RESIM 0", kNetWhite}));
    EXPECT_EQ(lines[6], (NetLine{"HOLDS 0   ABSORBED 0   LEAD 0t PUMPS 0", kNetWhite}));
    EXPECT_EQ(lines[7], (NetLine{"PACKETS 2400   MALFORMED 0", kNetWhite}));
    EXPECT_EQ(lines[8], (NetLine{"SEAT 1  LAG 2t (PEAK 5t)  RTT 48/38/88 MS", kNetWhite}));
    EXPECT_EQ(lines[9], (NetLine{"WRITTEN TO netdiag.log NEXT TO THE GAME", kNetWhite}));

    // The expected panel is 460 wide at x 90 and centred in a 480-high screen. At h = 8, 14 * 8 +
    // 32 = 144 is below the 180 floor, so it is 180 high at y 150; at h = 16 it is 256 high at y
    // 112.
    for (const int h : {8, 10, 16}) {
        const SDL_FRect panel = session_ended_panel(lines.size(), h);
        const int height = std::max(180, 14 * h + 32);
        EXPECT_FLOAT_EQ(panel.h, height) << h;
        EXPECT_FLOAT_EQ(panel.x, 90);
        EXPECT_FLOAT_EQ(panel.w, 460);
        EXPECT_FLOAT_EQ(panel.y, (480 - height) / 2);
    }

    // Without the desync line the summary has nine lines. Path 2 is shown amber, delayed pumps
    // turn the pump line amber, a malformed packet turns the packet line red, and the offset-bound
    // seat gets the amber suffix.
    report.end_reason = static_cast<std::uint8_t>(net::NetOutcome::PeerDropped);
    report.stats.desync = 0;
    report.stats.path_kind = 2;
    report.stats.delayed_pumps = 3;
    report.stats.bad = 1;
    report.stats.seats[1].live = 0;
    report.stats.seats[1].offset_bound = 1;
    lines = session_ended_lines(report);
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[1].text, "REASON: peer-dropped");
    EXPECT_EQ(lines[2].colour, kNetAmber);
    EXPECT_EQ(lines[5].colour, kNetAmber);
    EXPECT_EQ(lines[6].colour, kNetRed);
    EXPECT_EQ(
        lines[7],
        (NetLine{"SEAT 1  LAG 2t (PEAK 5t)  RTT 48/38/88 MS (TICK OFFSET, NOT PATH)", kNetAmber}));
}

TEST(SessionSummary, OnlyAFreshDismissKeyEndsThePage) {
    PageBed bed;
    const net::NetMatchReport report = desync_report();
    // Each of the four keys, pushed fresh, ends the page with 0.
    for (const SDL_Keycode key : {SDLK_RETURN, SDLK_ESCAPE, SDLK_SPACE, SDLK_KP_ENTER}) {
        bed.push(test::key_down(key));
        EXPECT_EQ(show_session_ended(bed.context, report), 0) << key;
    }
    // A repeat and other keys do nothing; the closing window ends the page.
    bed.push(test::key_down(SDLK_RETURN, SDL_KMOD_NONE, true));
    bed.push(test::key_down(SDLK_A));
    bed.push(test::key_down(SDLK_F1));
    bed.push(test::quit_event());
    EXPECT_EQ(show_session_ended(bed.context, report), 12);
}

TEST(SessionSummary, GoldenTwoPlayerDesync) {
    PageBed bed;
    bed.golden_then_dismiss("session_ended_desync.png");
    EXPECT_EQ(show_session_ended(bed.context, desync_report()), 0);
    EXPECT_TRUE(bed.golden);
}

TEST(NetMessage, MessageBoxKeysAndSound) {
    PageBed bed;
    // The letter plays sound 20 without ending the box, the repeated Space is ignored, and the
    // fresh Space ends it with 0 and no sound of its own.
    bed.push(test::key_down(SDLK_A));
    bed.push(test::key_down(SDLK_SPACE, SDL_KMOD_NONE, true));  // a held Space repeats nothing
    bed.push(test::key_down(SDLK_SPACE));
    EXPECT_EQ(message_box(bed.context, "NETWORK ERROR", "THE OTHER PLAYER LEFT"), 0);
    EXPECT_EQ(bed.sink.played, std::vector<int>{20});

    // The letter's click does not end the page: only the closing window does here.
    bed.sink.played.clear();
    bed.push(test::key_down(SDLK_B));
    bed.push(test::quit_event());
    EXPECT_EQ(message_box(bed.context, "A", ""), 12);
    EXPECT_EQ(bed.sink.played, std::vector<int>{20});

    bed.push(test::key_down(SDLK_ESCAPE));
    // `show_net_message` returns 1 on Escape and 12 on a quit event.
    EXPECT_EQ(show_net_message(bed.context, "NETWORK ERROR", "THE HOST LEFT THE GAME"), 1);
    bed.push(test::quit_event());
    EXPECT_EQ(show_net_message(bed.context, "NETWORK ERROR", "THE HOST LEFT THE GAME"), 12);
}

TEST(NetMessage, GoldenMessageBox) {
    PageBed bed;
    bed.golden_then_dismiss("message_box.png");
    EXPECT_EQ(message_box(bed.context, "NETWORK ERROR", "THE OTHER PLAYER LEFT"), 0);
    EXPECT_TRUE(bed.golden);
}

TEST(NetMessage, PumpForMs) {
    PageBed bed;
    int pumps = 0;
    // The callback runs at least once and no more than ten times over 20 ms.
    EXPECT_TRUE(pump_for_ms(20, [&] { ++pumps; }));
    EXPECT_GE(pumps, 1);
    EXPECT_LE(pumps, 10);  // one pump per 2 ms sleep on the virtual clock
    const std::uint64_t before = app_ticks_ms();
    // The pushed key is drained without ending the wait, and the virtual clock must have moved at
    // least 6 ms.
    bed.push(test::key_down(SDLK_A));  // dropped
    EXPECT_TRUE(pump_for_ms(6, [] {}));
    EXPECT_GE(app_ticks_ms(), before + 6);

    pumps = 0;
    bed.push(test::quit_event());
    // A quit event ends the wait with false before the callback runs even once.
    EXPECT_FALSE(pump_for_ms(1000, [&] { ++pumps; }));
    EXPECT_EQ(pumps, 0);
}

net::NetStats ten_machine_stats() {
    net::NetStats stats;
    // A star-hub session of ten machines in which seats 1 to 9 run from 45 to 165 ms. Seat 4 is
    // dropped, which is bit 4 of the mask, and not live. Seat 7 is offset-bound, seat 9 has a 300
    // ms spike, and seat 2 is left unmeasured.
    stats.path_kind = 3;
    stats.tick = 5000;
    stats.confirmed = 4996;
    stats.depth = 3;
    stats.depth_limit = 8;
    stats.depth_max = 6;
    stats.rx_per_s = 180;
    stats.dropped_seats = 0x010;
    for (int s = 1; s < 10; ++s) stats.seats[static_cast<std::size_t>(s)] = live_seat(30 + 15 * s);
    stats.seats[4].live = 0;
    stats.seats[7].offset_bound = 1;
    stats.seats[9].rtt_recent_ms = 300;
    stats.seats[9].rtt_history[3] = 300;
    stats.seats[2].rtt_smooth_ms = -1;
    stats.seats[2].rtt_min_ms = -1;
    stats.seats[2].history_count = 0;
    return stats;
}

TEST(NetHudGolden, TwoPlayerAndTenMachineSessions) {
    PageBed bed;
    net::NetDiagnostics two;
    two.stats.path_kind = 1;
    two.stats.tick = 812;
    two.stats.confirmed = 809;
    two.stats.depth_limit = 8;
    two.stats.seats[1] = live_seat(48);
    bed.target.clear(30, 60, 30);
    // Each picture starts from the same flat clear so the golden compares only the overlay drawn
    // over it.
    draw_net_hud(bed.target.renderer(), &bed.font, two, 0x001);
    EXPECT_TRUE(test::matches_golden(bed.target.renderer(),
                                     std::string(kGoldenFolder) + "net_hud_two_players.png", 2));

    net::NetDiagnostics ten;
    ten.stats = ten_machine_stats();
    bed.target.clear(30, 60, 30);
    draw_net_hud(bed.target.renderer(), &bed.font, ten, 0x001);
    EXPECT_TRUE(test::matches_golden(bed.target.renderer(),
                                     std::string(kGoldenFolder) + "net_hud_ten_machines.png", 2));
}

TEST(NetplayBadFiles, TruncatedFontAndMissingPanel) {
    // A copy of the installation with the font file named here and the panel image removed, so the
    // bed's font ends up with no glyphs.
    test::InstallCopy install(false, "", "FONT6.FON");
    install.remove("DATA/RES/WINZ.PCX");
    PageBed bed(install.path());
    EXPECT_TRUE(bed.font.glyphs.empty());

    // The overlay draws nothing without glyphs.
    bed.target.clear(1, 2, 3);
    net::NetDiagnostics diagnostics;
    diagnostics.stats = ten_machine_stats();
    // The HUD is drawn with empty glyphs, a null font and a null renderer; each call must leave
    // the cleared pixels as they were.
    draw_net_hud(bed.target.renderer(), &bed.font, diagnostics, 0x001);
    draw_net_hud(bed.target.renderer(), nullptr, diagnostics, 0x001);
    draw_net_hud(nullptr, &bed.font, diagnostics, 0x001);
    EXPECT_EQ(bed.target.pixel(10, 10), 0x010203FFu);
    EXPECT_EQ(bed.target.pixel(100, 100), 0x010203FFu);

    // The summary still runs and ends on a key; its panel is the flat fill.
    std::uint32_t centre = 0;
    // The frame hook samples the centre pixel of the drawn frame, then pushes Escape so the
    // summary ends after that frame.
    set_frame_hook([&](std::uint64_t) {
        centre = bed.target.pixel(320, 240);
        bed.push(test::key_down(SDLK_ESCAPE));
    });
    EXPECT_EQ(show_session_ended(bed.context, desync_report()), 0);
    EXPECT_EQ(centre, 0x585450FFu);
    // So does the message box.
    bed.push(test::key_down(SDLK_RETURN));
    EXPECT_EQ(message_box(bed.context, "NETWORK ERROR", "THE OTHER PLAYER LEFT"), 0);
}

}  // namespace
}  // namespace zephon::game
