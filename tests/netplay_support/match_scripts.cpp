/*
 * Builds the event-script text and environment that drive the scripted players of a whole-program
 * match, and reads the round results back from a process's stderr. The rule strings from
 * between_rounds and kHostSetupForTwo are joined into one script. last_step counts that script's
 * numbered steps to name the log line that marks its end. leave_the_third_setup waits on the
 * guest's log before closing the host's window.
 */
#include "tests/netplay_support/match_scripts.h"

namespace zephon::test {

std::string between_rounds(const std::string& winner_key) {
    std::string rules =
        "every report screen Results => key Return; every report slide DRAW => key Return; ";
    if (winner_key.empty()) return rules;
    // One rule per seat 0 to 9, so whichever seat wins, its VICTORY slide gets the key; with an
    // empty key only the scoreboard and draw rules are returned.
    for (int seat = 0; seat < 10; ++seat) {
        rules += "every report slide VICTORY" + std::to_string(seat) + " => key " + winner_key;
        rules += "; ";
    }
    return rules;
}

const std::string kHostSetupForTwo =
    "report player setup => key Down; now => key Down; now => key Right; now => key Down; "
    "now => key Right; " +
    kPastStartLock +
    " => key Return; report screen LevelSelect => key Right; "
    "now => key Down; now => key Left; frames 3 => key Tab; " +
    kPastStartLock + " => key Return; ";

// Every "=>" is one rule and every "every " a standing rule that takes no number. kHostSetupForTwo
// has 11 arrows and no standing rules, giving "step 11 fired". The default between_rounds adds 12
// of each, so appending it leaves the count unchanged.
std::string last_step(const std::string& script) {
    int steps = 0;
    for (auto at = script.find("=>"); at != std::string::npos; at = script.find("=>", at + 1))
        ++steps;
    for (auto at = script.find("every "); at != std::string::npos;
         at = script.find("every ", at + 1))
        --steps;
    return "test events: step " + std::to_string(steps) + " fired";
}

std::map<std::string, std::string> match_env(const std::string& script, bool hosting) {
    return {{"ZEPHON_TEST_EVENTS", script},
            {"ZEPHON_GAME_SECONDS", "30"},
            {"ZEPHON_TEST_TRACE", "10"},
            {"ZEPHON_TEST_SEAT_INPUT",
             hosting ? "0:-,30:A,31:-"
                     : "0:L,6:R,12:U,18:D,24:L,30:R,36:U,42:D,48:L,54:R,60:U,66:D,72:-"}};
}

void leave_the_third_setup(GameProcess& host, GameProcess& guest) {
    const std::string rematch = "netplay: rematch seed";
    const std::size_t first = guest.wait_for(rematch);
    // The second search starts just after the first match, so it needs a second rematch line;
    // without a first one the host closes at once.
    if (first != std::string::npos) guest.wait_for(rematch, first);
    host.close_window();
}

std::vector<std::string> results_of(const GameProcess& process) {
    std::vector<std::string> results;
    // Trace lines holding "winner=" are round results, the others tick hashes; each kept line is
    // cut to start at "round=".
    for (const std::string& line : process.lines_with("netplay: trace round="))
        if (line.find("winner=") != std::string::npos)
            results.push_back(line.substr(line.find("round=")));
    return results;
}

}  // namespace zephon::test
