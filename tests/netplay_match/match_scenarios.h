#pragma once
// What the command-line match tests share: the setup of a short two-round match decided by
// scripted seat input, the checks of a cleanly completed match, and the netdiag line.
#include <map>
#include <string>

#include "tests/netplay_support/direct_match.h"
#include "tests/netplay_support/match_trace.h"

namespace zephon::test {

// An event script closing that many scoreboards with Return (a guest's between-round
// scoreboard refuses the key and waits for the host).
std::string results_keys(int count);

// Rounds of 90 s at most; the host's seat bombs itself at round tick `host_bomb_tick` and
// stands still, the guest's seat walks without bombs, so the guest wins every round and
// the match (two wins) ends after round 1. Both close every scoreboard with Return.
DirectMatchSetup two_round_setup(int host_bomb_tick = 30);

// The only netdiag line of a process, as fields ({} when there is not exactly one).
std::map<std::string, std::string> only_netdiag(const GameProcess& process);
// The number of seat blocks of a netdiag line, and whether all of them say live=1.
int seat_blocks(const std::string& line);

// Waits for both processes to end; their exit codes.
std::pair<int, int> finish_both(DirectMatch& match);

// Expects a match completed on both machines with equal traces and a clean netdiag line.
void expect_completed_match(DirectMatch& match);

}  // namespace zephon::test
