// A whole online match of two programs over the direct path the lobby found: hosted by one,
// joined by code by the other, chat in the room, the host's setup followed by the guest,
// played to the end on both with the same trace.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/net_lobby/lobby_peer.h"
#include "tests/net_lobby/standin_process.h"
#include "tests/netplay_support/game_process.h"
#include "tests/netplay_support/match_trace.h"

namespace zephon::test {
namespace {

constexpr int kRunLimitMs = 280000;  // generous: machines under load are slow

const std::string kToNetworkMenu = "report screen MainMenu => key Down; now => key Return; ";
// Seats 2 and 3 become computer players; the next level, one win less than the options' two.
const std::string kHostSetup =
    "report player setup => key Down; now => key Down; now => key Right; now => key Down; "
    "now => key Right; ms 1500 => key Return; report screen LevelSelect => key Right; "
    "now => key Down; now => key Left; ms 1500 => key Return; ";
std::string end_match() {
    std::string rules =
        "every report screen Results => key Return; every report slide DRAW => key Return; ";
    for (int seat = 0; seat < 10; ++seat)
        rules += "every report slide VICTORY" + std::to_string(seat) + " => key Escape; ";
    return rules;
}
const std::string kQuitAtMenu = "report screen MainMenu => quit";

std::map<std::string, std::string> env(const std::string& script, bool hosting) {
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

// The number of the last numbered step of a script (standing rules are not numbered).
std::string last_step(const std::string& script) {
    int steps = 0;
    for (auto at = script.find("=>"); at != std::string::npos; at = script.find("=>", at + 1))
        ++steps;
    for (auto at = script.find("every "); at != std::string::npos;
         at = script.find("every ", at + 1))
        --steps;
    return "test events: step " + std::to_string(steps) + " fired";
}

// `candidates`: the stand-in's candidate control ("pass", or "silent" for addresses that
// never answer, so that the machines must meet through the relay; "proxy" puts the lossy
// proxy in the direct path and blacks it out in the first round).
void play_online_match(const std::string& candidates, const std::string& path,
                       const std::string& failover = "") {
    net::testing::StandinProcess standin;
    ASSERT_TRUE(standin.ready());
    ASSERT_EQ(standin.control("code fixed K7M2QX"), "OK code");
    std::unique_ptr<HelperProcess> proxy;
    if (candidates == "proxy") {
        proxy = std::make_unique<HelperProcess>(
            std::vector<std::string>{ZEPHON_UDPPROXY_PATH, "--seed", "1", "--duration-s", "300"});
        const std::string ready = proxy->expect("READY ", 10000);
        ASSERT_FALSE(ready.empty());
        const auto ports = nlohmann::json::parse(ready)["pairs"][0];
        // The host sends to x and hears the guest from x; the guest likewise with y.
        const std::string x = "127.0.0.1:" + std::to_string(ports[0].get<int>());
        const std::string y = "127.0.0.1:" + std::to_string(ports[1].get<int>());
        ASSERT_EQ(standin.control("candidates map 1 0 " + x), "OK candidates");
        ASSERT_EQ(standin.control("candidates map 0 1 " + y), "OK candidates");
    } else {
        ASSERT_EQ(standin.control("candidates " + candidates), "OK candidates");
    }
    const std::vector<std::string> args = {
        "--matchmaker", standin.ws_url, "--matchmaker-stun",
        standin.probe_host + ":" + std::to_string(standin.probe_port)};
    TestFolder folder("online-match");
    GameProcess host(folder.path() / "host");
    GameProcess guest(folder.path() / "guest");
    for (GameProcess* p : {&host, &guest}) p->write_options({"num_to_win_match=2"});

    // HOST PUBLIC GAME for two; ready at once, the start once the guest is ready too. With
    // the proxy, a step in the first round tells the test when to black the path out.
    const std::string host_script = end_match() + kToNetworkMenu +
                                    "report screen NetworkGameMenu => key Down; now => key Return; "
                                    "report screen PlayerCountMenu => key Return; "
                                    "log lobby: room lists 1 machines => key Space; "
                                    "log lobby: room lists 2 machines, 2 ready => key Return; " +
                                    kHostSetup +
                                    (proxy ? "round 0 tick 20 => key ScrollLock; " : "");
    host.start(args, env(host_script + kQuitAtMenu, true), kRunLimitMs / 1000);
    ASSERT_TRUE(net::testing::eventually(
        [&] { return standin.control("stats").find("\"members\":1") != std::string::npos; }, 60000))
        << host.log();
    // JOIN BY CODE; in the room a chat line, then ready.
    guest.start(args,
                env(end_match() + kToNetworkMenu +
                        "report screen NetworkGameMenu => key Down; now => key Down; "
                        "now => key Return; report screen JoinCode => text K7M2QX; "
                        "now => key Return; log lobby: room lists 2 machines => key F2; "
                        "now => text HI; now => key Return; now => key Escape; "
                        "now => key Space; " +
                        kQuitAtMenu,
                    false),
                kRunLimitMs / 1000);

    if (proxy) {
        ASSERT_NE(host.wait_for(last_step(host_script), kRunLimitMs), std::string::npos)
            << host.log();
        proxy->write_line("set all blackout=0:60000");
        EXPECT_FALSE(proxy->expect("OK ", 5000).empty());
    }
    EXPECT_EQ(host.wait_exit(kRunLimitMs), 0) << host.log();
    EXPECT_EQ(guest.wait_exit(30000), 0) << guest.log();
    for (GameProcess* p : {&host, &guest}) {
        const auto lines = p->netdiag_lines();
        ASSERT_EQ(lines.size(), 1u) << p->log();
        const auto f = netdiag_fields(lines[0]);
        EXPECT_EQ(f.at("end"), "match-completed") << lines[0];
        if (!path.empty()) EXPECT_EQ(f.at("path"), path) << lines[0];
        EXPECT_EQ(f.at("all_seats"), "0x003") << lines[0];
        if (failover.empty()) {
            EXPECT_EQ(f.count("failover"), 0u) << lines[0];
        } else {
            EXPECT_EQ(f.count("failover") ? f.at("failover").rfind(failover, 0) : 1u, 0u)
                << lines[0];
        }
        EXPECT_EQ(p->log().find("K7M2QX"), std::string::npos);
        EXPECT_EQ(lines[0].find("K7M2QX"), std::string::npos);
    }
    EXPECT_EQ(compare_traces(read_trace(host.log()), read_trace(guest.log())), "");
    EXPECT_FALSE(results_of(host).empty());
    EXPECT_EQ(results_of(host), results_of(guest));

    const std::string line = standin.control("received");
    const nlohmann::json record = nlohmann::json::parse(line.substr(line.find(' ') + 1));
    EXPECT_EQ(record["chat"], nlohmann::json::array({"HI"}));
    EXPECT_EQ(record["visibility"], nlohmann::json::array({"public"}));
    EXPECT_GE(record["types"].value("Heartbeat", 0), 4) << record.dump();
}

TEST(OnlineMatch, HostedAndJoinedByCodePlayedToTheEndOverTheDirectPath) {
    play_online_match("pass", "direct");
}

TEST(OnlineMatch, UnreachableCandidatesMeetThroughTheRelay) {
    play_online_match("silent", "relayed");
}

TEST(OnlineMatch, ADeadDirectPathFailsOverToTheRelay) {
    // The line's path is that of the last round's start: either, by when the match ends.
    play_online_match("proxy", "", "switched(starved-silent@");
}

}  // namespace
}  // namespace zephon::test
