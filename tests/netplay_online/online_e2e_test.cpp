// Online sessions of whole programs against the stand-in matchmaker: the game's menus,
// lobby room, chat and browser driven by event scripts, the other machines played by
// scripted lobby clients. Each case ends by itself within its limits.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "net/build_fingerprint.h"
#include "tests/net_lobby/lobby_peer.h"
#include "tests/net_lobby/standin_process.h"
#include "tests/netplay_support/game_process.h"

namespace zephon::test {
namespace {

using net::testing::LobbyPeer;
using net::testing::StandinProcess;

constexpr const char* kCode = "K7M2QX";
constexpr int kStartMs = 60000;  // a loaded machine may take long to boot a sanitized build

// From the main menu to a row of the NETWORK GAME menu (0 HOST PRIVATE GAME, 1 HOST PUBLIC
// GAME, 2 JOIN BY CODE, 3 BROWSE PUBLIC GAMES), chosen.
std::string to_network_row(int row) {
    std::string script = "report screen MainMenu => key Down; now => key Return; ";
    script += "report screen NetworkGameMenu => key Return";
    for (int i = 0; i < row; ++i) script.insert(script.size() - 6, "Down; now => key ");
    return script + "; ";
}

std::string join_by_code(const std::string& code) {
    return to_network_row(2) + "report screen JoinCode => text " + code + "; now => key Return; ";
}

// Back in the main menu after the session: the window is closed there.
constexpr const char* kQuitAtMenu = "report screen MainMenu => quit";

class OnlineE2e : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(standin.ready());
        ASSERT_EQ(standin.control(std::string("code fixed ") + kCode), "OK code");
    }
    std::vector<std::string> server_args() const {
        return {"--matchmaker", standin.ws_url, "--matchmaker-stun",
                standin.probe_host + ":" + std::to_string(standin.probe_port)};
    }
    void start(GameProcess& game, const std::string& script) {
        game.start(server_args(), {{"ZEPHON_TEST_EVENTS", script}}, 150);
    }
    // A lobby made by a scripted client of this build (or of another one).
    std::unique_ptr<LobbyPeer> lobby_by_peer(bool is_public, int seats,
                                             std::uint32_t build = net::build_fingerprint()) {
        auto peer = std::make_unique<LobbyPeer>(standin.ws_url);
        EXPECT_TRUE(peer->connected);
        peer->client.send_create_lobby(is_public ? "public" : "private", "FRIDAY", seats, build,
                                       "BOB");
        created = peer->expect(net::kLobbyCreated);
        EXPECT_EQ(created.code, code);
        return peer;
    }
    std::unique_ptr<LobbyPeer> joiner() {
        auto peer = std::make_unique<LobbyPeer>(standin.ws_url);
        peer->client.send_join_by_code(code, net::build_fingerprint(), "EVE");
        joined = peer->expect(net::kJoinAccepted);
        EXPECT_EQ(joined.kind, net::kJoinAccepted);
        return peer;
    }
    nlohmann::json received() {
        const std::string line = standin.control("received");
        return nlohmann::json::parse(line.substr(line.find(' ') + 1));
    }
    // Secrets the server issued never reach a game's log.
    void expect_no_secrets(const GameProcess& game, const std::vector<std::string>& secrets) {
        const std::string log = game.log();
        for (const std::string& secret : secrets) {
            if (!secret.empty()) EXPECT_EQ(log.find(secret), std::string::npos) << secret;
        }
    }

    StandinProcess standin;
    TestFolder folder{"online"};
    std::string code = kCode;  // the stand-in's fixed code
    net::LobbyServerMessage created;
    net::LobbyServerMessage joined;
};

TEST_F(OnlineE2e, AnUnansweredServerLeavesTheRoomContactingUntilEscape) {
    GameProcess game(folder.path() / "game");
    // A port nobody listens on: the flow waits in "requesting" without an error.
    const std::string dead = "ws://127.0.0.1:" + std::to_string(free_udp_port()) + "/ws";
    game.start({"--matchmaker", dead},
               {{"ZEPHON_TEST_EVENTS", join_by_code(kCode) +
                                           "report screen LobbyRoom => key Space; ms 3000 => "
                                           "key Escape; " +
                                           kQuitAtMenu}},
               150);
    EXPECT_EQ(game.wait_exit(120000), 0) << game.log();
    EXPECT_EQ(game.lines_with("test events: step 8 fired").size(), 1u) << game.log();
    EXPECT_TRUE(game.lines_with("lobby: room shows").empty()) << game.log();
}

TEST_F(OnlineE2e, JoinRejectionsAreShownAndLeadBack) {
    struct Case {
        const char* what;
        const char* code;
        bool other_build;
        const char* shown;
    };
    for (const Case& c : {Case{"other build", "P3RT9W", true, "VERSION MISMATCH - UPDATE THE GAME"},
                          Case{"full", "ZZ4HJN", false, "LOBBY IS FULL"}}) {
        SCOPED_TRACE(c.what);
        code = c.code;
        ASSERT_EQ(standin.control("code fixed " + code), "OK code");
        auto host = lobby_by_peer(false, 2, c.other_build ? 0x00C0FFEE : net::build_fingerprint());
        std::unique_ptr<LobbyPeer> second;
        if (!c.other_build) second = joiner();
        GameProcess game(folder.path() / c.what);
        start(game, join_by_code(code) + "log lobby: room shows => key Return; " + kQuitAtMenu);
        EXPECT_EQ(game.wait_exit(120000), 0) << game.log();
        EXPECT_EQ(game.lines_with(std::string("lobby: room shows \"") + c.shown + "\"").size(), 1u)
            << game.log();
        host.reset();  // the lobby goes with its last member
        second.reset();
    }
}

TEST_F(OnlineE2e, PrivateHostRefusedStartAndChat) {
    GameProcess game(folder.path() / "host");
    // Host a private lobby for two, wait for the guest, start too early, then chat.
    start(game, to_network_row(0) +
                    "report screen PlayerCountMenu => key Return; "
                    "report screen LobbyRoom => key Space; ms 6000 => key Return; "
                    "ms 1500 => key F2; now => text HELLO; now => key Return; "
                    "ms 1500 => key Escape; now => key Escape; " +
                    kQuitAtMenu);
    // The lobby exists once the stand-in lists a member; the guest joins by the fixed code.
    ASSERT_TRUE(net::testing::eventually(
        [&] { return standin.control("stats").find("\"members\":1") != std::string::npos; },
        kStartMs))
        << game.log();
    auto guest = joiner();
    guest->client.send_chat("HI");
    ASSERT_EQ(guest->expect(net::kLobbyChat).chat_text, "HI");
    EXPECT_EQ(game.wait_exit(120000), 0) << game.log();
    const nlohmann::json record = received();
    EXPECT_EQ(record["visibility"], nlohmann::json::array({"private"}));
    EXPECT_EQ(record["types"].value("StartMatch", 0), 1) << record.dump();
    EXPECT_EQ(record["chat"], nlohmann::json::array({"HI", "HELLO"}));
    expect_no_secrets(game, {kCode, joined.lobby_id});
}

}  // namespace
}  // namespace zephon::test
