/*
 * Shared helpers for the two-machine match tests. two_round_setup and results_keys build the
 * options, environment and scripted inputs of a short two-round match, and each case adjusts that
 * setup before DirectMatch starts it. finish_both waits for the host and then the guest.
 * expect_completed_match compares the two logs (the agreed config, the end of round 0 and the
 * traces) and then checks the single netdiag line of each side.
 */
#include "tests/netplay_match/match_scenarios.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace zephon::test {

std::string results_keys(int count) {
    std::string script;
    // Each step ends in ';', so the result can be joined with further steps, and a count of 0
    // gives "".
    for (int i = 0; i < count; ++i) script += "report screen Results => key Return;";
    return script;
}

DirectMatchSetup two_round_setup(int host_bomb_tick) {
    DirectMatchSetup setup;
    // Rounds longer than the hurry-up time (60 s), so no wall falls at the start.
    setup.options = {"num_to_win_match=2", "playtime=90"};
    // ZEPHON_TEST_EVENTS keys away four Results pages on each machine.
    setup.env = {{"ZEPHON_GAME_SECONDS", "90"},
                 {"ZEPHON_TEST_TRACE", "10"},
                 {"ZEPHON_TEST_EVENTS", results_keys(4)}};
    // With host_bomb_tick 150 this gives "0:-,150:A,151:-": A is held for one tick only.
    setup.host_env = {{"ZEPHON_TEST_SEAT_INPUT", "0:-," + std::to_string(host_bomb_tick) + ":A," +
                                                     std::to_string(host_bomb_tick + 1) + ":-"}};
    // The guest moves left, right, up and down in turn every 6 ticks, and stands still from tick
    // 72.
    setup.guest_env = {{"ZEPHON_TEST_SEAT_INPUT",
                        "0:L,6:R,12:U,18:D,24:L,30:R,36:U,42:D,48:L,54:R,60:U,66:D,72:-"}};
    return setup;
}

std::map<std::string, std::string> only_netdiag(const GameProcess& process) {
    const auto lines = process.netdiag_lines();
    // Zero or several lines give an empty map, so a caller's .at() throws and the test fails.
    if (lines.size() != 1) return {};
    return netdiag_fields(lines[0]);
}

int seat_blocks(const std::string& line) {
    int blocks = 0;
    // Searching on from at + 1 counts each "| seat" once.
    for (auto at = line.find("| seat"); at != std::string::npos; at = line.find("| seat", at + 1))
        ++blocks;
    return blocks;
}

std::pair<int, int> finish_both(DirectMatch& match) {
    // The host is always waited for first, and the guest is waited for even when the host fails.
    const int host = match.host().wait_exit();
    return {host, match.guest().wait_exit()};
}

namespace {

// The text after `marker` up to the end of its line, "" without one.
std::string after(const std::string& log, const std::string& marker) {
    const auto at = log.find(marker);
    if (at == std::string::npos) return "";
    const auto start = at + marker.size();
    // Without a newline, find returns npos and substr takes the rest of the log.
    return log.substr(start, log.find('\n', start) - start);
}

void expect_netdiag(const GameProcess& process, bool host) {
    const auto lines = process.netdiag_lines();
    ASSERT_EQ(lines.size(), 1u) << process.log();
    const auto f = netdiag_fields(lines[0]);
    EXPECT_EQ(f.at("end"), "match-completed") << lines[0];
    EXPECT_EQ(f.at("path"), "direct");
    EXPECT_EQ(f.at("host"), host ? "1" : "0");
    // The host owns seat 0 and the guest seat 1; all_seats is their union, 0x003.
    EXPECT_EQ(f.at("local_seats"), host ? "0x001" : "0x002");
    EXPECT_EQ(f.at("all_seats"), "0x003");
    EXPECT_EQ(f.count("desync_tick"), 0u) << lines[0];
    EXPECT_EQ(f.count("dropped_seats"), 0u) << lines[0];
    EXPECT_EQ(f.count("clock"), 0u) << lines[0];
    EXPECT_EQ(seat_blocks(lines[0]), 1) << lines[0];
    // Each side reports one block, for the peer's seat, and it must be live.
    EXPECT_NE(lines[0].find(host ? "| seat1 live=1" : "| seat0 live=1"), std::string::npos);
}

}  // namespace

void expect_completed_match(DirectMatch& match) {
    GameProcess& host = match.host();
    GameProcess& guest = match.guest();
    const std::string host_log = host.log();
    const std::string guest_log = guest.log();
    // The host must have logged the config it sent, and the stage text after the marker must equal
    // what the guest logged as received.
    const std::string sent = after(host_log, "netplay: match config agreed (sent), stage ");
    EXPECT_NE(sent, "") << host_log;
    EXPECT_EQ(sent, after(guest_log, "netplay: match config agreed (received), stage "));
    // Both machines end round 0 on the same tick.
    const std::string next = after(host_log, "netplay: round 0 over at tick ");
    // The host's line must carry this fixed next-round seed, and the guest's text must match it
    // exactly.
    EXPECT_NE(next.find("; next round seed 0x00001235 stage "), std::string::npos) << host_log;
    EXPECT_EQ(next, after(guest_log, "netplay: round 0 over at tick "));
    // compare_traces returns "" when the traces agree.
    EXPECT_EQ(compare_traces(read_trace(host_log), read_trace(guest_log)), "")
        << host_log << "\n----\n"
        << guest_log;
    expect_netdiag(host, true);
    expect_netdiag(guest, false);
}

}  // namespace zephon::test
