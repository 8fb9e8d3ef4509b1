// Matches that end early: a player who leaves, a machine that is killed (with and without
// lost players turned into computer players), a closed window and a forced desync. Every
// case ends within its limit with the messages and the netdiag line of its end.
#include <gtest/gtest.h>

#include "tests/netplay_match/match_scenarios.h"

namespace zephon::test {
namespace {

// The exact text the surviving machine logs when a peer drops with the revert-to-AI option off;
// cases count it with lines_with, so it must match the log word for word, and the revert-to-AI
// case expects it absent.
constexpr const char* kDropLine =
    "netplay: a player dropped; match ended (turn on \"Lost net players revert to AIs\" to "
    "play on)";

// A match in which nobody dies by itself: only a leave or a loss ends round 0.
DirectMatchSetup quiet_setup() {
    DirectMatchSetup setup = two_round_setup();
    // Replaces the 90 given by two_round_setup in the environment both machines share.
    setup.env["ZEPHON_GAME_SECONDS"] = "120";
    // Replaces two_round_setup's host script, which presses A for one tick, with no input at all
    // from tick 0; the guest keeps its scripted moves.
    setup.host_env["ZEPHON_TEST_SEAT_INPUT"] = "0:-";
    // Any summary page is closed with Return.
    setup.env["ZEPHON_TEST_EVENTS"] = "report screen SessionEnded => key Return";
    return setup;
}

// A script that marks the moment its process is well into round 0, and the wait for it.
constexpr const char* kInRound = "round 0 tick 60 => mark";
// A failed ASSERT here returns only from this helper, so the caller still goes on to kill or close
// the process.
void wait_in_round(GameProcess& process) {
    ASSERT_NE(process.wait_for("test events: step 1 fired"), std::string::npos) << process.log();
}

// The host must end on its own with exit 0 and log the drop once, and its single netdiag line must
// name the guest's seat, the silence timeout and a dead seat1 block.
void expect_host_dropped_guest(DirectMatch& match) {
    EXPECT_EQ(match.host().wait_exit(), 0) << match.host().log();
    EXPECT_EQ(match.host().lines_with(kDropLine).size(), 1u) << match.host().log();
    // The host's script here is only quiet_setup's SessionEnded event, so step 1 firing means that
    // page appeared.
    EXPECT_EQ(match.host().lines_with("test events: step 1 fired").size(), 1u)
        << "the summary page was shown";
    const auto lines = match.host().netdiag_lines();
    ASSERT_EQ(lines.size(), 1u);
    const auto f = netdiag_fields(lines[0]);
    EXPECT_EQ(f.at("end"), "peer-dropped");
    // Bit 1, the guest's seat; the host's own seat is 0x001, as expect_netdiag checks.
    EXPECT_EQ(f.at("dropped_seats"), "0x002");
    EXPECT_NE(lines[0].find("note=silence past the 600-pump timeout with Options row 12 off"),
              std::string::npos)
        << lines[0];
    EXPECT_NE(lines[0].find("| seat1 live=0"), std::string::npos) << lines[0];
}

TEST(CliMatchLeaving, CtrlQOnTheGuestForfeitsAtOnce) {
    DirectMatch match("ctrl-q");
    DirectMatchSetup setup = quiet_setup();
    // "tick 60" has no round, unlike kInRound.
    setup.guest_env["ZEPHON_TEST_EVENTS"] = "tick 60 => key ctrl+q";
    match.start(setup);
    EXPECT_EQ(match.guest().wait_exit(), 0) << match.guest().log();
    const auto guest = match.guest().netdiag_lines();
    ASSERT_EQ(guest.size(), 1u);
    const auto f = netdiag_fields(guest[0]);
    EXPECT_EQ(f.at("end"), "left-session");
    EXPECT_NE(guest[0].find("note=Ctrl+Q forfeit; depth="), std::string::npos) << guest[0];
    EXPECT_NE(guest[0].find(" stalls="), std::string::npos);
    // A forfeit ends the guest without ever reaching the SessionEnded page.
    EXPECT_EQ(match.guest().log().find("SessionEnded"), std::string::npos);
    expect_host_dropped_guest(match);
}

TEST(CliMatchLeaving, KilledGuestIsDropped) {
    DirectMatch match("guest-killed");
    DirectMatchSetup setup = quiet_setup();
    setup.guest_env["ZEPHON_TEST_EVENTS"] = kInRound;
    match.start(setup);
    // The config wait comes first, so a match that never starts fails here rather than in the
    // round wait.
    ASSERT_NE(match.guest().wait_for("netplay: match config agreed"), std::string::npos);
    wait_in_round(match.guest());
    // A killed process sends nothing more, so the host sees only silence; hence the silence note
    // that expect_host_dropped_guest looks for.
    match.guest().kill();
    expect_host_dropped_guest(match);
}

TEST(CliMatchLeaving, KilledGuestPlaysOnAsComputerUntilTheRotation) {
    DirectMatch match("guest-to-ai");
    DirectMatchSetup setup = quiet_setup();
    // Puts back a single press of A at tick 200, which quiet_setup's "0:-" removed.
    setup.host_env["ZEPHON_TEST_SEAT_INPUT"] = "0:-,200:A,201:-";
    setup.host_env["ZEPHON_TEST_EVENTS"] =
        "report screen Results => key Return; report screen SessionEnded => key Return";
    // Only the host turns the lost seat into a computer player, so it plays on and logs no drop
    // line.
    setup.host_options = {"lost_net_revert_ai=1"};
    setup.guest_env["ZEPHON_TEST_EVENTS"] = kInRound;
    match.start(setup);
    ASSERT_NE(match.guest().wait_for("netplay: match config agreed"), std::string::npos);
    wait_in_round(match.guest());
    match.guest().kill();
    // 30 s of silence, the rest of the round, then 30 s until the rotation gives up.
    EXPECT_EQ(match.host().wait_exit(), 0) << match.host().log();
    // With the seat taken over, the match ends between rounds instead, once the peer cannot be
    // found for the next one.
    EXPECT_EQ(match.host().lines_with("netplay: lost the peer between rounds; match ended").size(),
              1u)
        << match.host().log();
    EXPECT_TRUE(match.host().lines_with(kDropLine).empty());
    const auto f = only_netdiag(match.host());
    EXPECT_EQ(f.at("end"), "peer-lost-between-rounds");
}

TEST(CliMatchLeaving, GuestDropsAKilledHost) {
    DirectMatch match("host-killed");
    DirectMatchSetup setup = quiet_setup();
    setup.host_env["ZEPHON_TEST_EVENTS"] = kInRound;
    match.start(setup);
    ASSERT_NE(match.host().wait_for("netplay: match config agreed"), std::string::npos);
    // Both sides must have agreed before the kill, so the guest is inside the match when the host
    // goes silent.
    ASSERT_NE(match.guest().wait_for("netplay: match config agreed"), std::string::npos);
    wait_in_round(match.host());
    match.host().kill();
    EXPECT_EQ(match.guest().wait_exit(), 0) << match.guest().log();
    EXPECT_EQ(match.guest().lines_with(kDropLine).size(), 1u) << match.guest().log();
    const auto f = only_netdiag(match.guest());
    EXPECT_EQ(f.at("end"), "peer-dropped");
    // Bit 0, the host's seat.
    EXPECT_EQ(f.at("dropped_seats"), "0x001");
}

TEST(CliMatchLeaving, StalledGuestBailsOutWithTwoEscapes) {
    DirectMatch match("host-killed-ai");
    DirectMatchSetup setup = quiet_setup();
    // The guest, with the overlay up, leaves once its round waits on the dead host.
    setup.guest_env["ZEPHON_TEST_EVENTS"] =
        "log match config agreed => key F3; log silent past the time-out => key Escape; "
        "now => key Escape";
    // With revert-to-AI on, the guest does not end on the silence by itself, as the check for no
    // drop line below shows; the two Escapes in its script are what take it out.
    setup.guest_options = {"lost_net_revert_ai=1"};
    setup.host_env["ZEPHON_TEST_EVENTS"] = kInRound;
    match.start(setup);
    ASSERT_NE(match.host().wait_for("netplay: match config agreed"), std::string::npos);
    wait_in_round(match.host());
    match.host().kill();
    EXPECT_EQ(match.guest().wait_exit(), 0) << match.guest().log();
    const auto lines = match.guest().netdiag_lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(netdiag_fields(lines[0]).at("end"), "left-stalled");
    EXPECT_NE(lines[0].find("note=double-Esc bail-out; depth="), std::string::npos) << lines[0];
    EXPECT_TRUE(match.guest().lines_with("a player dropped").empty());
    // Exactly one silence line naming the host's seat 0x001.
    EXPECT_EQ(match.guest().lines_with("netplay: seats 0x001 silent past the time-out").size(), 1u)
        << match.guest().log();
}

TEST(CliMatchLeaving, ClosedWindowStillWritesItsLine) {
    // Skips on platforms where the harness cannot close a window.
    if (!GameProcess::can_close_window()) {
        GTEST_SKIP() << GameProcess::kCannotCloseWindow;
    }
    DirectMatch match("sigterm");
    DirectMatchSetup setup = quiet_setup();
    setup.guest_env["ZEPHON_TEST_EVENTS"] = kInRound;
    match.start(setup);
    ASSERT_NE(match.guest().wait_for("netplay: match config agreed"), std::string::npos);
    wait_in_round(match.guest());
    match.guest().close_window();
    EXPECT_EQ(match.guest().wait_exit(), 0) << match.guest().log();
    EXPECT_EQ(only_netdiag(match.guest()).at("end"), "window-closed");
    // The host is closed right after the guest exits, and it is expected to end as window-closed
    // rather than peer-dropped.
    match.host().close_window();
    EXPECT_EQ(match.host().wait_exit(), 0);
    EXPECT_EQ(only_netdiag(match.host()).at("end"), "window-closed");
}

TEST(CliMatchLeaving, ForcedDesyncIsDetected) {
    DirectMatch match("desync");
    DirectMatchSetup setup = quiet_setup();
    setup.guest_env["ZEPHON_TEST_DESYNC"] = "40";
    match.start(setup);
    EXPECT_EQ(finish_both(match), std::make_pair(0, 0));
    const std::string marker = "netplay: DESYNC at tick ";
    const auto host = match.host().lines_with(marker);
    const auto guest = match.guest().lines_with(marker);
    // At least one side must see the desync; a side whose peer caught it first may end another
    // way, so the loop below checks only the sides that logged it.
    ASSERT_FALSE(host.empty() && guest.empty()) << match.host().log() << match.guest().log();
    // The message is checked on the host's lines when it has any, otherwise on the guest's.
    for (const auto& line : host.empty() ? guest : host)
        EXPECT_NE(line.find(" — peers diverged (config/seed mismatch?)"), std::string::npos);
    for (GameProcess* process : {&match.host(), &match.guest()}) {
        if (process->lines_with(marker).empty()) continue;
        const auto f = only_netdiag(*process);
        EXPECT_EQ(f.at("end"), "desync");
        // Detection cannot come before the tick passed in ZEPHON_TEST_DESYNC.
        EXPECT_GE(std::stoll(f.at("desync_tick")), 40);
        EXPECT_FALSE(process->lines_with("test events: step 1 fired").empty())
            << "the summary page was shown";
    }
}

}  // namespace
}  // namespace zephon::test
