// Online play whose matchmaker cannot be reached, refuses this machine, breaks the protocol
// or closes the link: whole programs show "NETWORK ERROR" with the reason on the room (when
// hosting and when joining) and on the browser, and Return leads back. Every wait is on
// what the programs report.
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "net/build_fingerprint.h"
#include "net/lobby_client.h"
#include "tests/net_lobby/broken_ws_server.h"
#include "tests/net_lobby/lobby_peer.h"
#include "tests/net_lobby/loopback_tcp.h"
#include "tests/net_lobby/standin_process.h"
#include "tests/net_lobby/test_certificates.h"
#include "tests/netplay_online/online_support.h"
#include "tests/netplay_support/game_process.h"
#include "tests/netplay_support/own_network.h"

namespace zephon::test {
namespace {

using net::testing::LobbyPeer;
using net::testing::StandinProcess;

constexpr const char* kCode = kFixedCode;
constexpr int kRunMs = 200000;

// Each failure dismissed with Return: the room when hosting, when joining by code, and the
// browser, in turn.
const std::string kRoomFailed = "log lobby: room shows => key Return; ";
const std::string kEveryScreen = to_network_row(0) +
                                 "report screen PlayerCountMenu => key Return; " + kRoomFailed +
                                 join_by_code(kCode, true) + kRoomFailed + to_network_row(3, true) +
                                 "log lobby: browser shows => key Return; " + kQuitAtMenu;

std::string room_shows(const std::string& text) { return "lobby: room shows \"" + text + "\""; }
std::string browser_shows(const std::string& text) {
    return "lobby: browser shows \"" + text + "\"";
}

// A loopback TCP port of the test's own: bound and not listening, connections to it are
// refused; listening, the system takes them and nobody ever says a word.
struct LoopbackPort {
    explicit LoopbackPort(bool listening)
        : socket(net::testing::bind_loopback_tcp(listening, port)) {}
    ~LoopbackPort() { net::testing::close_tcp(socket); }
    std::string url() const { return "ws://127.0.0.1:" + std::to_string(port) + "/ws"; }
    std::uint16_t port = 0;
    net::testing::TcpSocket socket;
};

TEST(OnlineFailures, EveryScreenShowsWhyTheMatchmakerCannotBeUsed) {
    // Only loopback: the default address's name fails at once without a name server.
    if (!own_network()) std::cout << "no network namespace: sharing the machine's\n";
    TestFolder folder("online-failures");
    const std::string pki_folder = net::testing::make_temp_folder();
    net::testing::TestPki trusted(pki_folder, "trusted");
    net::testing::TestPki stranger(pki_folder, "stranger");
    const auto served = stranger.issue("stranger", {"DNS:localhost"});
    StandinProcess untrusted({"--tls", served.cert_file, served.key_file});
    ASSERT_TRUE(untrusted.ready());
    LoopbackPort refusing(false);

    struct Case {
        const char* what;
        std::vector<std::string> args;
        const char* shown;
    };
    const Case cases[] = {
        {"default address", {}, "SERVER NOT FOUND"},
        {"refused", {"--matchmaker", refusing.url()}, "SERVER REFUSED THE CONNECTION"},
        {"untrusted", {"--matchmaker", untrusted.ws_url}, "SERVER CERTIFICATE NOT TRUSTED"},
        {"insecure", {"--matchmaker", "ws://10.1.2.3/ws"}, "INSECURE SERVER ADDRESS REFUSED"},
    };
    std::vector<std::unique_ptr<GameProcess>> games;
    for (const Case& c : cases) {
        games.push_back(std::make_unique<GameProcess>(folder.path() / c.what));
        games.back()->start(
            c.args, {{"ZEPHON_TEST_EVENTS", kEveryScreen}, {"SSL_CERT_FILE", trusted.ca_file()}},
            kRunMs / 1000);
    }
    for (std::size_t i = 0; i < games.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        GameProcess& game = *games[i];
        EXPECT_EQ(game.wait_exit(), 0) << game.log();
        EXPECT_EQ(game.lines_with(room_shows(cases[i].shown)).size(), 2u) << game.log();
        EXPECT_EQ(game.lines_with(browser_shows(cases[i].shown)).size(), 1u) << game.log();
    }
    std::error_code ignored;
    std::filesystem::remove_all(pki_folder, ignored);
}

// A server that takes the connection and never answers: the room contacts it (keys other
// than Escape do nothing there) until the handshake's limit, then shows the failure.
TEST(OnlineFailures, AServerThatNeverAnswersIsShownAfterTheHandshakeLimit) {
    LoopbackPort mute(true);
    TestFolder folder("online-mute");
    GameProcess game(folder.path() / "game");
    game.start(
        {"--matchmaker", mute.url()},
        {{"ZEPHON_TEST_EVENTS", join_by_code(kCode) + "report screen LobbyRoom => key Space; " +
                                    kRoomFailed + kQuitAtMenu}},
        kRunMs / 1000);
    EXPECT_EQ(game.wait_exit(), 0) << game.log();
    EXPECT_EQ(game.lines_with("lobby: room shows").size(), 1u) << game.log();
    EXPECT_EQ(game.lines_with(room_shows("THE SERVER DOES NOT ANSWER")).size(), 1u) << game.log();
}

// Texts nearly as long as a message may be (a lobby name in the public list, a chat line in
// the room) are cut by the server and end no link; the server then closing every connection
// is shown on the room and on the browser.
TEST(OnlineFailures, ALinkTheServerClosesIsShownAndOversizedTextsEndNone) {
    StandinProcess standin;
    ASSERT_TRUE(standin.ready());
    TestFolder folder("online-closed");
    const std::string huge(net::LobbyClient::kMessageLimit - 128, 'N');
    LobbyPeer lister(standin.ws_url);
    lister.client.send_create_lobby("public", huge, 2, net::build_fingerprint(), "BOB");
    ASSERT_EQ(lister.expect(net::kLobbyCreated).kind, net::kLobbyCreated);
    ASSERT_EQ(standin.control(std::string("code fixed ") + kCode), "OK code");

    GameProcess host(folder.path() / "host");
    host.start(server_args(standin),
               {{"ZEPHON_TEST_EVENTS", to_network_row(0) +
                                           "report screen PlayerCountMenu => key Return; " +
                                           kRoomFailed + kQuitAtMenu}},
               kRunMs / 1000);
    GameProcess browser(folder.path() / "browser");
    browser.start(server_args(standin),
                  {{"ZEPHON_TEST_EVENTS",
                    to_network_row(3) + "log lobby: browser shows => key Return; " + kQuitAtMenu}},
                  kRunMs / 1000);
    ASSERT_TRUE(standin.await_members(2, [&] { return host.over() || browser.over(); }))
        << host.log();
    LobbyPeer guest(standin.ws_url);
    guest.client.send_join_by_code(kCode, net::build_fingerprint(), "EVE");
    ASSERT_EQ(guest.expect(net::kJoinAccepted).kind, net::kJoinAccepted);
    guest.client.send_chat(huge);
    EXPECT_EQ(guest.expect(net::kLobbyChat).chat_text, huge.substr(0, 120));
    // A browser asks again only once a list has come and four seconds have passed.
    ASSERT_TRUE(while_running({&browser}, [&] {
        return received(standin)["types"].value("ListPublic", 0) >= 2;
    })) << browser.log();

    EXPECT_EQ(standin.control("disconnect all"), "OK disconnect");
    EXPECT_EQ(host.wait_exit(), 0) << host.log();
    EXPECT_EQ(browser.wait_exit(), 0) << browser.log();
    const std::string lost = "CONNECTION TO THE SERVER LOST";
    EXPECT_EQ(host.lines_with("lobby: room shows").size(), 1u) << host.log();
    EXPECT_EQ(host.lines_with(room_shows(lost)).size(), 1u) << host.log();
    EXPECT_EQ(browser.lines_with("lobby: browser shows").size(), 1u) << browser.log();
    EXPECT_EQ(browser.lines_with(browser_shows(lost)).size(), 1u) << browser.log();
}

// A server that breaks the WebSocket protocol and then stays silent, the connection left
// open: the program ends the link itself and shows the failure, on the room and the browser.
TEST(OnlineFailures, AServerThatBreaksTheProtocolAndFallsSilentIsShown) {
    net::testing::BrokenWsServer server(net::testing::frame_with_first_byte(0xF1, "x"));
    ASSERT_NE(server.port, 0);
    TestFolder folder("online-breach");
    GameProcess game(folder.path() / "game");
    game.start(
        {"--matchmaker", server.url()},
        {{"ZEPHON_TEST_EVENTS", join_by_code(kCode) + kRoomFailed + to_network_row(3, true) +
                                    "log lobby: browser shows => key Return; " + kQuitAtMenu}},
        kRunMs / 1000);
    EXPECT_EQ(game.wait_exit(), 0) << game.log();
    const std::string bad = "BAD DATA FROM THE SERVER";
    EXPECT_EQ(game.lines_with(room_shows(bad)).size(), 1u) << game.log();
    EXPECT_EQ(game.lines_with(browser_shows(bad)).size(), 1u) << game.log();
    EXPECT_EQ(server.closed_by_client(), 2);
}

}  // namespace
}  // namespace zephon::test
