#pragma once
// Pieces shared by the whole-program online tests: event-script fragments that walk the
// NETWORK GAME menu, the stand-in's arguments and records, and the check that no secret the
// server issued reaches a log. The match scripts themselves are in match_scripts.h.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/net_lobby/standin_process.h"
#include "tests/netplay_support/game_process.h"
#include "tests/netplay_support/match_scripts.h"

namespace zephon::test {

// The lobby code the cases fix in the stand-in ("code fixed").
inline constexpr const char* kFixedCode = "K7M2QX";

// From the main menu to a row of the NETWORK GAME menu (0 HOST PRIVATE GAME, 1 HOST PUBLIC
// GAME, 2 JOIN BY CODE, 3 BROWSE PUBLIC GAMES), chosen. `again`: back from a visit before,
// the main menu keeps its cursor on NETWORK GAME.
std::string to_network_row(int row, bool again = false);
// JOIN BY CODE with `code` typed in.
std::string join_by_code(const std::string& code, bool again = false);

// The arguments that point a game at the stand-in, and the stand-in's record of what it
// received (message counts by type, visibility of each created lobby, chat texts).
std::vector<std::string> server_args(const net::testing::StandinProcess& standin);
nlohmann::json received(net::testing::StandinProcess& standin);
// Every code, lobby id, host token and relay allocation id the stand-in handed out.
std::vector<std::string> issued(net::testing::StandinProcess& standin);

// Fails the test when any of `secrets` appears in the process's stderr or netdiag.log.
void expect_no_secrets(const GameProcess& game, const std::vector<std::string>& secrets);

}  // namespace zephon::test
