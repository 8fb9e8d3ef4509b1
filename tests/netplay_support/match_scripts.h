#pragma once
// Event-script pieces and trace readers shared by the whole-program match tests (LAN and
// online): the pages between rounds, the host's setup of a two-machine match, the scripted
// seat input of a host and a guest, and the round results a process traced.
#include <map>
#include <string>
#include <vector>

#include "tests/netplay_support/game_process.h"

namespace zephon::test {

// The wait before a start key on player setup and the level selection. Both refuse their
// start key for a second after they open, and the level selection again for a second after
// every change it has handled; the program starts that second before it reports the screen
// (or before the frame after the change), so a step this long after that report (or after
// a few more frames) is past the lock on any machine. A wait on the program's own lock, not
// on another program.
inline const std::string kPastStartLock = "ms 1500";

// Back in the main menu after the session: the window is closed there.
inline constexpr const char* kQuitAtMenu = "report screen MainMenu => quit";

// Standing rules that close every scoreboard and draw page, and press `winner_key` on the
// winner page of whichever seat wins (Escape ends the match there; another key on the
// host's page asks for a rematch; none leaves the winner page to follow the host's).
std::string between_rounds(const std::string& winner_key = "Escape");

// The host's setup of a match of two machines: seats 2 and 3 become computer players, the
// next level is picked, and one win less than the options' two. Both screens take their
// start key only a second after they open; the level select also a second after every
// change, counted from when it handles the key, which on a loaded machine may be long after
// the key was pushed: the wait for its start key begins once a few frames have been shown
// (Tab there changes nothing).
extern const std::string kHostSetupForTwo;

// "test events: step N fired" for the last numbered step of a script (standing rules are
// not numbered): the line that says the script has run to its end.
std::string last_step(const std::string& script);

// The environment of a scripted player of a whole match: the script, 30 s rounds, the
// trace, and the seat input of the host (stands, bombs once) or of a guest (walks about).
std::map<std::string, std::string> match_env(const std::string& script, bool hosting);

// The host leaves its third setup once the guest has followed it there (the guest's second
// rematch line): its window is closed, as a player leaving the game would. The host cannot
// see the guest follow, since a guest sends nothing while it waits for the setup; a key of
// its own would leave on a guess of how long the guest takes.
void leave_the_third_setup(GameProcess& host, GameProcess& guest);

// "round=R winner=W wins=..." of every round a process traced.
std::vector<std::string> results_of(const GameProcess& process);

}  // namespace zephon::test
