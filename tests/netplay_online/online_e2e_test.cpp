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
#include "tests/netplay_online/online_support.h"
#include "tests/netplay_support/game_process.h"

namespace zephon::test {
namespace {

using net::testing::LobbyPeer;
using net::testing::StandinProcess;

constexpr const char* kCode = kFixedCode;

class OnlineE2e : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(standin.ready());
        ASSERT_EQ(standin.control(std::string("code fixed ") + kCode), "OK code");
    }
    void start(GameProcess& game, const std::string& script) {
        game.start(server_args(standin), {{"ZEPHON_TEST_EVENTS", script}}, 150);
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
    StandinProcess standin;
    TestFolder folder{"online"};
    std::string code = kCode;  // the stand-in's fixed code
    net::LobbyServerMessage created;
    net::LobbyServerMessage joined;
};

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
        EXPECT_EQ(game.wait_exit(), 0) << game.log();
        EXPECT_EQ(game.lines_with(std::string("lobby: room shows \"") + c.shown + "\"").size(), 1u)
            << game.log();
        host.reset();  // the lobby goes with its last member
        second.reset();
    }
}

TEST_F(OnlineE2e, PrivateHostRefusedStartAndChat) {
    GameProcess game(folder.path() / "host");
    // Host a private lobby for two and be ready in it. Once the guest's line shows (the
    // guest is in, and never ready): start, refused; answer in the chat, close it and
    // leave. The answer goes out before the close that leaving sends, on one connection.
    start(game, to_network_row(0) +
                    "report screen PlayerCountMenu => key Return; "
                    "log lobby: room lists => key Space; "
                    "log chat: 1 unread => key Return; now => key F2; now => text HELLO; "
                    "now => key Return; now => key Escape; now => key Escape; " +
                    kQuitAtMenu);
    // The lobby exists once the stand-in lists a member; the guest joins by the fixed code.
    ASSERT_TRUE(standin.await_members(1, [&] { return game.over(); })) << game.log();
    auto guest = joiner();
    guest->client.send_chat("HI");
    ASSERT_EQ(guest->expect(net::kLobbyChat).chat_text, "HI");
    EXPECT_EQ(game.wait_exit(), 0) << game.log();
    const nlohmann::json record = received(standin);
    EXPECT_EQ(record["visibility"], nlohmann::json::array({"private"}));
    EXPECT_EQ(record["types"].value("StartMatch", 0), 1) << record.dump();
    EXPECT_EQ(record["chat"], nlohmann::json::array({"HI", "HELLO"}));
    expect_no_secrets(game, {kCode, joined.lobby_id});
}

TEST_F(OnlineE2e, BrowserPicksAPublicLobbyAndJoinsIt) {
    auto host = lobby_by_peer(true, 2);
    GameProcess game(folder.path() / "guest");
    start(game, to_network_row(3) +
                    "log lobby: browser lists 1 lobbies => key Down; now => key Return; "
                    "log lobby: room lists 2 machines, 0 ready => key Space; "
                    "log lobby: room lists 2 machines, 1 ready => key Escape; " +
                    kQuitAtMenu);
    net::LobbyServerMessage roster;
    ASSERT_TRUE(while_running({&game}, [&] {
        host->collect();
        for (const net::LobbyServerMessage& m : host->got) {
            if (m.kind == net::kRosterUpdate && m.roster.size() == 2) roster = m;
        }
        return roster.kind != 0;
    })) << game.log();
    EXPECT_EQ(game.wait_exit(), 0) << game.log();
    const nlohmann::json record = received(standin);
    EXPECT_GE(record["types"].value("ListPublic", 0), 1);
    EXPECT_EQ(record["types"].value("JoinByCode", 0), 1);
    expect_no_secrets(game, {kCode, created.lobby_id, created.host_token});
}

// Names, codes and texts of thousands of bytes with control bytes and UTF-8, fifty roster
// entries, a long public list, a 10 KB error and a start without this machine's seats: the
// program shows them cleaned and cut, refuses the start and leaves by its keys.
TEST_F(OnlineE2e, HostileServerData) {
    // Every message stays under 64 KB, control bytes escaped.
    std::string noise;
    while (noise.size() < 300) noise += "\x01\x1B[2J\xC3\xA9W";
    nlohmann::json list = nlohmann::json::array();
    for (int i = 0; i < 40; ++i) {
        list.push_back({{"code", noise + std::to_string(i)},
                        {"name", noise},
                        {"players", 2147483647},
                        {"max", -5},
                        {"build_ok", i % 3 != 0}});
    }
    const std::string raw = nlohmann::json{{"type", "PublicList"}, {"lobbies", list}}.dump();
    ASSERT_LT(raw.size(), 64u * 1024u);
    ASSERT_EQ(standin.control("list raw " + raw), "OK list");
    GameProcess browser(folder.path() / "browser");
    start(browser, to_network_row(3) +
                       "log lobby: browser lists 40 lobbies => key PageDown; "
                       "now => key End; now => key Return; now => key Home; frames 3 => key "
                       "Escape; " +
                       kQuitAtMenu);

    // Two guests in a lobby for three: the first gets the hostile room data, the second a
    // start that names seats above 9, which its room refuses with a failure.
    auto host = lobby_by_peer(false, 3);
    GameProcess guest(folder.path() / "guest");
    start(guest, join_by_code(kCode) + "log lobby: room shows => key Return; " + kQuitAtMenu);
    ASSERT_TRUE(standin.await_members(2, [&] { return guest.over(); })) << guest.log();
    GameProcess wide(folder.path() / "wide");
    start(wide, join_by_code(kCode) + "log lobby: room shows => key Return; " + kQuitAtMenu);
    net::LobbyServerMessage roster;
    ASSERT_TRUE(while_running({&guest, &wide},
                              [&] {
                                  host->collect();
                                  for (const net::LobbyServerMessage& m : host->got) {
                                      if (m.kind == net::kRosterUpdate && m.roster.size() == 3)
                                          roster = m;
                                  }
                                  return roster.kind != 0;
                              }))
        << guest.log() << wide.log();
    nlohmann::json fifty = nlohmann::json::array();
    for (int s = 0; s < 50; ++s) {
        fifty.push_back({{"seat", s}, {"name", noise}, {"ready", s % 2 == 0}, {"is_host", s == 0}});
    }
    const std::vector<nlohmann::json> hostile = {
        {{"type", "RosterUpdate"}, {"roster", fifty}},
        {{"type", "Chat"}, {"seat", 0}, {"name", noise}, {"text", noise}},
        {{"type", "Error"}, {"code", "odd"}, {"message", std::string(10240, 'E') + noise}},
        {{"type", "RosterUpdate"}, {"roster", {{{"seat", "1"}, {"name", "X"}}}}},  // wrong type
        {{"type", "StartMatch"}, {"seed", 5}, {"seat_assign", {0, 1}}, {"input_delay", 2}},
    };
    for (const nlohmann::json& message : hostile) {
        EXPECT_EQ(standin.control("inject " + std::string(kCode) + " 1 " + message.dump()),
                  "OK inject");
    }
    const nlohmann::json wide_start = {{"type", "StartMatch"},         {"seed", 5},
                                       {"seat_assign", {0, 1, 2, 10}}, {"input_delay", 2},
                                       {"local_seats_mask", 0x404},    {"topology", nullptr}};
    EXPECT_EQ(standin.control("inject " + std::string(kCode) + " 2 " + wide_start.dump()),
              "OK inject");
    EXPECT_EQ(guest.wait_exit(), 0) << guest.log();
    EXPECT_EQ(wide.wait_exit(), 0) << wide.log();
    EXPECT_EQ(wide.lines_with("lobby: room shows").size(), 1u) << wide.log();
    EXPECT_EQ(wide.lines_with("lobby: room shows \"BAD MATCH START FROM SERVER\"").size(), 1u)
        << wide.log();
    EXPECT_TRUE(wide.netdiag_lines().empty());
    EXPECT_EQ(guest.lines_with("lobby: room shows \"BAD MATCH START FROM SERVER\"").size(), 1u)
        << guest.log();
    EXPECT_EQ(browser.wait_exit(), 0) << browser.log();
    EXPECT_EQ(browser.lines_with("test events: step 11 fired").size(), 1u) << browser.log();
}

}  // namespace
}  // namespace zephon::test
