// Whole online matches of two programs: hosted by one, joined by code or from the browser by
// the other, chat in the room, the host's setup followed by the guest, played to the end on
// both with the same trace; over the direct path, through the relay, and failing over when
// the direct path goes dark in mid-round.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/net_lobby/lobby_peer.h"
#include "tests/net_lobby/standin_process.h"
#include "tests/netplay_online/online_support.h"
#include "tests/netplay_support/direct_match.h"
#include "tests/netplay_support/game_process.h"
#include "tests/netplay_support/match_trace.h"

namespace zephon::test {
namespace {

constexpr int kRunLimitMs = 280000;  // generous: machines under load are slow
constexpr const char* kCode = "K7M2QX";

struct MatchPlan {
    // The stand-in's candidate control: "pass", or "silent" for addresses that never answer,
    // so that the machines must meet through the relay; "proxy" puts the lossy proxy in the
    // direct path and blacks it out for `blackout_ms` in the first round.
    std::string candidates = "pass";
    int blackout_ms = 60000;
    bool refuse_relay = false;
    bool join_from_browser = false;
    // The host's winner page asks for a rematch; the host leaves in the third setup.
    bool rematch = false;
    std::string path;      // every match line's path ("" when either may stand)
    std::string failover;  // how the first line's failover field starts ("" for none)
};

void play_online_match(const MatchPlan& plan) {
    net::testing::StandinProcess standin;
    ASSERT_TRUE(standin.ready());
    ASSERT_EQ(standin.control(std::string("code fixed ") + kCode), "OK code");
    if (plan.refuse_relay) {
        ASSERT_EQ(standin.control("relay refuse"), "OK relay");
    }
    std::unique_ptr<ChildProcess> proxy;
    if (plan.candidates == "proxy") {
#ifndef ZEPHON_UDPPROXY_PATH
        ZEPHON_SKIP_WITHOUT_UDP_PROXY();
#else
        proxy = std::make_unique<ChildProcess>(
            std::vector<std::string>{ZEPHON_UDPPROXY_PATH, "--seed", "1", "--duration-s", "300"});
        const std::string ready = proxy->expect("READY ");
        ASSERT_FALSE(ready.empty());
        const auto ports = nlohmann::json::parse(ready)["pairs"][0];
        // The host sends to x and hears the guest from x; the guest likewise with y.
        const std::string x = "127.0.0.1:" + std::to_string(ports[0].get<int>());
        const std::string y = "127.0.0.1:" + std::to_string(ports[1].get<int>());
        ASSERT_EQ(standin.control("candidates map 1 0 " + x), "OK candidates");
        ASSERT_EQ(standin.control("candidates map 0 1 " + y), "OK candidates");
#endif
    } else {
        ASSERT_EQ(standin.control("candidates " + plan.candidates), "OK candidates");
    }
    TestFolder folder("online-match");
    GameProcess host(folder.path() / "host");
    GameProcess guest(folder.path() / "guest");
    for (GameProcess* p : {&host, &guest}) p->write_options({"num_to_win_match=2"});

    // HOST PUBLIC GAME for two; ready at once, the start once the guest is ready too. With
    // the proxy, a step in the first round tells the test when to black the path out.
    const std::string winner_key = plan.rematch ? "Return" : "Escape";
    std::string host_script = between_rounds(winner_key) + to_network_row(1) +
                              "report screen PlayerCountMenu => key Return; "
                              "log lobby: room lists => key Space; "
                              "log lobby: room lists 2 machines, 2 ready => key Return; " +
                              kHostSetupForTwo;
    if (proxy) host_script += "round 0 tick 20 => key ScrollLock; ";
    // After a rematch the host stays in its third setup until the test closes its window.
    if (plan.rematch) host_script += kHostSetupForTwo + "report player setup => key Down; ";
    host.start(server_args(standin), match_env(host_script + kQuitAtMenu, true),
               kRunLimitMs / 1000);
    ASSERT_TRUE(standin.await_members(1, [&] { return host.over(); })) << host.log();
    // In the room a chat line, then ready. After a rematch the host leaves in its third
    // setup: the guest's link times out and it acknowledges the message.
    const std::string join = plan.join_from_browser
                                 ? to_network_row(3) +
                                       "log lobby: browser lists 1 lobbies => key Down; "
                                       "now => key Return; "
                                 : join_by_code(kCode);
    guest.start(server_args(standin),
                match_env(between_rounds(plan.rematch ? "" : "Escape") + join +
                              "log lobby: room lists 2 machines => key F2; now => text HI; "
                              "now => key Return; now => key Escape; now => key Space; " +
                              (plan.rematch ? "report screen NetMessage => key Return; " : "") +
                              kQuitAtMenu,
                          false),
                kRunLimitMs / 1000);

    if (proxy) {
        ASSERT_NE(host.wait_for(last_step(host_script)), std::string::npos) << host.log();
        proxy->write_line("set all blackout=0:" + std::to_string(plan.blackout_ms));
        EXPECT_FALSE(proxy->expect("OK ").empty());
    }
    if (plan.rematch) leave_the_third_setup(host, guest);
    EXPECT_EQ(host.wait_exit(), 0) << host.log();
    EXPECT_EQ(guest.wait_exit(), 0) << guest.log();

    const std::size_t matches = plan.rematch ? 2 : 1;
    for (GameProcess* p : {&host, &guest}) {
        const auto lines = p->netdiag_lines();
        ASSERT_EQ(lines.size(), matches) << p->log();
        for (std::size_t m = 0; m < matches; ++m) {
            const auto f = netdiag_fields(lines[m]);
            EXPECT_EQ(f.at("end"), "match-completed") << lines[m];
            if (!plan.path.empty()) {
                EXPECT_EQ(f.at("path"), plan.path) << lines[m];
            }
            EXPECT_EQ(f.at("all_seats"), "0x003") << lines[m];
            const std::string failover = f.count("failover") ? f.at("failover") : "";
            if (m == 0 && !plan.failover.empty()) {
                EXPECT_EQ(failover.rfind(plan.failover, 0), 0u) << lines[m];
            } else {
                EXPECT_EQ(failover, "") << lines[m];
            }
        }
        if (plan.rematch) {
            EXPECT_EQ(p->lines_with("netplay: rematch seed").size(), 2u) << p->log();
        }
    }
    EXPECT_EQ(compare_traces(read_trace(host.log()), read_trace(guest.log())), "");
    EXPECT_FALSE(results_of(host).empty());
    EXPECT_EQ(results_of(host), results_of(guest));
    // The guest's line reached the host's room, whose badge counted it.
    EXPECT_EQ(host.lines_with("chat: 1 unread").size(), 1u) << host.log();

    const nlohmann::json record = received(standin);
    EXPECT_EQ(record["chat"], nlohmann::json::array({"HI"}));
    EXPECT_EQ(record["visibility"], nlohmann::json::array({"public"}));
    EXPECT_GE(record["types"].value("Heartbeat", 0), 4) << record.dump();
    if (plan.join_from_browser) {
        EXPECT_GE(record["types"].value("ListPublic", 0), 1) << record.dump();
    }
    // Neither the lobby's code nor its id, host token or relay allocation reaches a log.
    const std::vector<std::string> secrets = issued(standin);
    EXPECT_GE(secrets.size(), plan.candidates == "silent" ? 4u : 3u);
    for (GameProcess* p : {&host, &guest}) expect_no_secrets(*p, secrets);
}

TEST(OnlineMatch, HostedAndJoinedByCodePlayedToTheEndOverTheDirectPath) {
    MatchPlan plan;
    plan.path = "direct";
    play_online_match(plan);
}

TEST(OnlineMatch, JoinedFromTheBrowserWithARematchOverTheSameLink) {
    if (!GameProcess::can_close_window()) {
        GTEST_SKIP() << GameProcess::kCannotCloseWindow;
    }
    MatchPlan plan;
    plan.join_from_browser = true;
    plan.rematch = true;
    plan.path = "direct";
    play_online_match(plan);
}

TEST(OnlineMatch, UnreachableCandidatesMeetThroughTheRelay) {
    MatchPlan plan;
    plan.candidates = "silent";
    plan.path = "relayed";
    play_online_match(plan);
}

TEST(OnlineMatch, ADeadDirectPathFailsOverToTheRelay) {
    // The line's path is that of the last round's start: either, by when the match ends.
    MatchPlan plan;
    plan.candidates = "proxy";
    plan.failover = "switched(starved-silent@";
    play_online_match(plan);
}

TEST(OnlineMatch, WithTheRelayRefusedPlayResumesOnTheHealedDirectPath) {
    MatchPlan plan;
    plan.candidates = "proxy";
    plan.blackout_ms = 14000;
    plan.refuse_relay = true;
    plan.path = "direct";
    plan.failover = "failed(relay-refused,starved-silent@";
    play_online_match(plan);
}

}  // namespace
}  // namespace zephon::test
