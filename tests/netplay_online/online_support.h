#pragma once
// Pieces shared by the whole-program online tests: event-script fragments that walk the
// menus, the environment of a scripted player, the stand-in's arguments and records, and
// what a finished match leaves in a process's log.
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/net_lobby/standin_process.h"
#include "tests/netplay_support/game_process.h"

namespace zephon::test {

// Back in the main menu after the session: the window is closed there.
inline constexpr const char* kQuitAtMenu = "report screen MainMenu => quit";

// From the main menu to a row of the NETWORK GAME menu (0 HOST PRIVATE GAME, 1 HOST PUBLIC
// GAME, 2 JOIN BY CODE, 3 BROWSE PUBLIC GAMES), chosen.
std::string to_network_row(int row);
// JOIN BY CODE with `code` typed in.
std::string join_by_code(const std::string& code);

// Standing rules that close every scoreboard and draw page, and press `winner_key` on the
// winner page of whichever seat wins (Escape ends the match there; another key on the
// host's page asks for a rematch; none leaves the winner page to follow the host's).
std::string between_rounds(const std::string& winner_key = "Escape");

// The host's setup of a match of two machines: seats 2 and 3 become computer players, the
// next level is picked, and one win less than the options' two. Both screens take their
// start key only after their first second.
extern const std::string kHostSetupForTwo;

// "test events: step N fired" for the last numbered step of a script (standing rules are
// not numbered): the line that says the script has run to its end.
std::string last_step(const std::string& script);

// The environment of a scripted player of a whole match: the script, 30 s rounds, the
// trace, and the seat input of the host (stands, bombs once) or of a guest (walks about).
std::map<std::string, std::string> match_env(const std::string& script, bool hosting);

// "round=R winner=W wins=..." of every round a process traced.
std::vector<std::string> results_of(const GameProcess& process);

// The arguments that point a game at the stand-in, and the stand-in's record of what it
// received (message counts by type, visibility of each created lobby, chat texts).
std::vector<std::string> server_args(const net::testing::StandinProcess& standin);
nlohmann::json received(net::testing::StandinProcess& standin);
// Every code, lobby id, host token and relay allocation id the stand-in handed out.
std::vector<std::string> issued(net::testing::StandinProcess& standin);

// Fails the test when any of `secrets` appears in the process's stderr or netdiag.log.
void expect_no_secrets(const GameProcess& game, const std::vector<std::string>& secrets);

}  // namespace zephon::test
