#include "tests/netplay_online/online_support.h"

#include <gtest/gtest.h>

namespace zephon::test {

// The main menu needs Down then Return unless `again` already leaves it on NETWORK GAME. Each row
// adds one "key Down; now =>" step: row 2 gives two Downs before the final Return.
std::string to_network_row(int row, bool again) {
    std::string script = again ? "report screen MainMenu => key Return; "
                               : "report screen MainMenu => key Down; now => key Return; ";
    script += "report screen NetworkGameMenu => ";
    for (int i = 0; i < row; ++i) script += "key Down; now => ";
    return script + "key Return; ";
}

std::string join_by_code(const std::string& code, bool again) {
    return to_network_row(2, again) + "report screen JoinCode => text " + code +
           "; now => key Return; ";
}

std::vector<std::string> server_args(const net::testing::StandinProcess& standin) {
    return {"--matchmaker", standin.ws_url, "--matchmaker-stun",
            standin.probe_host + ":" + std::to_string(standin.probe_port)};
}

nlohmann::json received(net::testing::StandinProcess& standin) {
    const std::string line = standin.control("received");
    const auto space = line.find(' ');
    // An answer with no space has no JSON and yields an empty object. Because parse is called with
    // exceptions off, malformed JSON yields a discarded value rather than throwing.
    if (space == std::string::npos) return nlohmann::json::object();
    return nlohmann::json::parse(line.substr(space + 1), nullptr, false);
}

std::vector<std::string> issued(net::testing::StandinProcess& standin) {
    const std::string line = standin.control("issued");
    const auto space = line.find(' ');
    std::vector<std::string> secrets;
    if (space == std::string::npos) return secrets;
    const nlohmann::json list = nlohmann::json::parse(line.substr(space + 1), nullptr, false);
    // An unparsable or non-array answer yields no secrets, and non-string items are skipped.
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
        // An empty secret is skipped, since find("") matches at position 0 of any log and would
        // fail every case.
        if (secret.empty()) continue;
        EXPECT_EQ(log.find(secret), std::string::npos) << "stderr holds " << secret;
        EXPECT_EQ(netdiag.find(secret), std::string::npos) << "netdiag.log holds " << secret;
    }
}

}  // namespace zephon::test
