#include "tests/netplay_online/online_support.h"

#include <gtest/gtest.h>

namespace zephon::test {

std::string to_network_row(int row) {
    std::string script = "report screen MainMenu => key Down; now => key Return; ";
    script += "report screen NetworkGameMenu => ";
    for (int i = 0; i < row; ++i) script += "key Down; now => ";
    return script + "key Return; ";
}

std::string join_by_code(const std::string& code) {
    return to_network_row(2) + "report screen JoinCode => text " + code + "; now => key Return; ";
}

std::string between_rounds(const std::string& winner_key) {
    std::string rules =
        "every report screen Results => key Return; every report slide DRAW => key Return; ";
    if (winner_key.empty()) return rules;
    for (int seat = 0; seat < 10; ++seat)
        rules +=
            "every report slide VICTORY" + std::to_string(seat) + " => key " + winner_key + "; ";
    return rules;
}

const std::string kHostSetupForTwo =
    "report player setup => key Down; now => key Down; now => key Right; now => key Down; "
    "now => key Right; ms 1500 => key Return; report screen LevelSelect => key Right; "
    "now => key Down; now => key Left; ms 1500 => key Return; ";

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

std::vector<std::string> results_of(const GameProcess& process) {
    std::vector<std::string> results;
    for (const std::string& line : process.lines_with("netplay: trace round="))
        if (line.find("winner=") != std::string::npos)
            results.push_back(line.substr(line.find("round=")));
    return results;
}

std::vector<std::string> server_args(const net::testing::StandinProcess& standin) {
    return {"--matchmaker", standin.ws_url, "--matchmaker-stun",
            standin.probe_host + ":" + std::to_string(standin.probe_port)};
}

nlohmann::json received(net::testing::StandinProcess& standin) {
    const std::string line = standin.control("received");
    const auto space = line.find(' ');
    if (space == std::string::npos) return nlohmann::json::object();
    return nlohmann::json::parse(line.substr(space + 1), nullptr, false);
}

std::vector<std::string> issued(net::testing::StandinProcess& standin) {
    const std::string line = standin.control("issued");
    const auto space = line.find(' ');
    std::vector<std::string> secrets;
    if (space == std::string::npos) return secrets;
    const nlohmann::json list = nlohmann::json::parse(line.substr(space + 1), nullptr, false);
    if (!list.is_array()) return secrets;
    for (const nlohmann::json& item : list) {
        if (item.is_string()) secrets.push_back(item.get<std::string>());
    }
    return secrets;
}

void expect_no_secrets(const GameProcess& game, const std::vector<std::string>& secrets) {
    const std::string log = game.log();
    std::string netdiag;
    for (const std::string& line : game.netdiag_lines()) netdiag += line + "\n";
    for (const std::string& secret : secrets) {
        if (secret.empty()) continue;
        EXPECT_EQ(log.find(secret), std::string::npos) << "stderr holds " << secret;
        EXPECT_EQ(netdiag.find(secret), std::string::npos) << "netdiag.log holds " << secret;
    }
}

}  // namespace zephon::test
