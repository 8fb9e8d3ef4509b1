// Matchmakers that take the WebSocket upgrade and then send only what cannot be used (text
// that is not JSON, or messages of types nobody knows): the program gives up on the
// request and shows "NETWORK ERROR" with the reason, on the room while hosting and on the
// browser, instead of "CONTACTING THE SERVER..." or "SEARCHING FOR GAMES..." for good.
// Every wait is on what the program reports.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/net_lobby/broken_ws_server.h"
#include "tests/netplay_online/online_support.h"
#include "tests/netplay_support/game_process.h"

namespace zephon::test {
namespace {

constexpr int kRunS = 200;

std::string frames(const std::string& payload, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += net::testing::frame_with_first_byte(0x81, payload);
    return out;
}

TEST(OnlineBadData, ServersThatSendOnlyWhatCannotBeUsedAreShown) {
    const std::vector<std::string> breaches = {
        frames("not json at all", 1),
        frames(R"({"type":"Welcome"})", 64),
    };
    const std::string script = to_network_row(0) + "report screen PlayerCountMenu => key Return; " +
                               "log lobby: room shows => key Return; " + to_network_row(3, true) +
                               "log lobby: browser shows => key Return; " + kQuitAtMenu;
    TestFolder folder("online-bad-data");
    std::vector<std::unique_ptr<net::testing::BrokenWsServer>> servers;
    std::vector<std::unique_ptr<GameProcess>> games;
    // Side by side: each waits out its requests' answers.
    for (std::size_t k = 0; k < breaches.size(); ++k) {
        servers.push_back(std::make_unique<net::testing::BrokenWsServer>(breaches[k]));
        ASSERT_NE(servers.back()->port, 0);
        games.push_back(
            std::make_unique<GameProcess>(folder.path() / ("game" + std::to_string(k))));
        games.back()->start({"--matchmaker", servers.back()->url()},
                            {{"ZEPHON_TEST_EVENTS", script}}, kRunS);
    }
    const std::string bad = "BAD DATA FROM THE SERVER";
    for (std::size_t k = 0; k < games.size(); ++k) {
        SCOPED_TRACE(k);
        GameProcess& game = *games[k];
        EXPECT_EQ(game.wait_exit(), 0) << game.log();
        EXPECT_EQ(game.lines_with("lobby: room shows").size(), 1u) << game.log();
        EXPECT_EQ(game.lines_with("lobby: room shows \"" + bad + "\"").size(), 1u) << game.log();
        EXPECT_EQ(game.lines_with("lobby: browser shows \"" + bad + "\"").size(), 1u) << game.log();
        EXPECT_EQ(servers[k]->closed_by_client(), 2);
    }
}

}  // namespace
}  // namespace zephon::test
