#include "net/lobby_client.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "net/lobby_writers.h"
#include "tests/foundation/environment.h"
#include "tests/net_lobby/broken_ws_server.h"
#include "tests/net_lobby/lobby_peer.h"
#include "tests/net_lobby/loopback_tcp.h"
#include "tests/net_lobby/standin_process.h"
#include "tests/net_lobby/system_root_store.h"
#include "tests/net_lobby/test_certificates.h"

namespace zephon::net {
namespace {

using testing::BrokenWsServer;
using testing::eventually;
using testing::frame_header;
using testing::frame_with_first_byte;
using testing::kBuild;
using testing::LobbyPeer;
using testing::StandinProcess;

TEST(LobbyUrl, Parts) {
    LobbyUrl url;
    // The scheme is matched without regard to case; the host keeps its case and the target keeps
    // its query.
    ASSERT_TRUE(parse_lobby_url("WSS://Host.Example:8443/Path?x=1", url));
    EXPECT_TRUE(url.tls);
    EXPECT_EQ(url.host, "Host.Example");
    EXPECT_EQ(url.port, "8443");
    EXPECT_TRUE(url.port_given);
    EXPECT_EQ(url.target, "/Path?x=1");
    // With no port given, a ws URL gets "80" and port_given stays false; an empty path becomes
    // "/".
    ASSERT_TRUE(parse_lobby_url("Ws://127.0.0.1", url));
    EXPECT_FALSE(url.tls);
    EXPECT_EQ(url.port, "80");
    EXPECT_FALSE(url.port_given);
    EXPECT_EQ(url.target, "/");
    // Brackets around an IPv6 host are stripped from host.
    ASSERT_TRUE(parse_lobby_url("wss://[::1]:9000/ws", url));
    EXPECT_EQ(url.host, "::1");
    EXPECT_EQ(url.port, "9000");
    // Rejected: a missing or unknown scheme, an empty host, ports 0 and 65536, an empty or
    // non-numeric port, user info, and an unclosed bracket.
    for (const std::string bad :
         {"", "noscheme", "http://host/ws", "ws://", "ws://:80/", "ws://h:0/", "ws://h:65536/",
          "ws://h:/", "ws://h:x/", "ws://user@h/", "ws://[::1/"}) {
        EXPECT_FALSE(parse_lobby_url(bad, url)) << bad;
    }
    // Any 127.x.y.z address counts as loopback, and so does localhost in any case.
    for (const std::string host : {"localhost", "LocalHost", "127.0.0.1", "127.9.8.7", "::1"}) {
        EXPECT_TRUE(is_loopback_host(host)) << host;
    }
    // A name that only begins with localhost is not loopback, nor is an address outside 127.
    for (const std::string host : {"10.0.0.1", "example.com", "128.0.0.1", "localhost.evil"}) {
        EXPECT_FALSE(is_loopback_host(host)) << host;
    }
}

TEST(LobbyClient, RefusedUrlsAndANeverConnectedClient) {
    LobbyClient client;
    EXPECT_EQ(client.failure(), LobbyLinkFailure::kNone);
    struct Case {
        const char* url;
        bool result;
        LobbyLinkFailure failure;
    };
    // One client serves every case, and each failure() is read right after its connect. A plain ws
    // URL to a host that is not loopback is refused as kInsecureAddress, whatever the case of the
    // scheme.
    for (const Case& c : {Case{"", false, LobbyLinkFailure::kBadAddress},
                          Case{"ws://10.1.2.3:80/ws", false, LobbyLinkFailure::kInsecureAddress},
                          Case{"http://example.com/ws", true, LobbyLinkFailure::kBadAddress},
                          Case{"WS://example.com/ws", false, LobbyLinkFailure::kInsecureAddress}}) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(client.connect(c.url), c.result);
        EXPECT_EQ(client.failure(), c.failure);
    }
    // A client that never connected drops a heartbeat and calls no handler when polled.
    EXPECT_FALSE(client.is_connected());
    client.send_heartbeat();  // dropped
    int calls = 0;
    client.poll_messages([&](const LobbyServerMessage&) { ++calls; });
    EXPECT_EQ(calls, 0);
    // Destroying it returns at once: there is no thread to end.
}

TEST(LobbyClient, CreateJoinListAndChatOverPlainLoopback) {
    StandinProcess standin;
    ASSERT_TRUE(standin.ready());
    LobbyPeer host(standin.ws_url);
    LobbyPeer guest(standin.ws_url);
    ASSERT_TRUE(host.connected && guest.connected);

    // Created first, so the list below holds exactly this lobby, with one of four seats taken.
    host.client.send_create_lobby("public", "Loop", 4, kBuild, "Ann");
    const LobbyServerMessage created = host.expect(kLobbyCreated);
    // The join code has six characters and the host token 32.
    ASSERT_EQ(created.code.size(), 6u);
    EXPECT_EQ(created.your_seat, 0);
    EXPECT_EQ(created.host_token.size(), 32u);

    guest.client.send_list_public(kBuild);
    const LobbyServerMessage listed = guest.expect(kPublicList);
    EXPECT_EQ(listed.lobbies, (std::vector<PublicLobbyEntry>{{created.code, "Loop", 1, 4, true}}));

    guest.client.send_join_by_code(created.code, kBuild, "Bob");
    const LobbyServerMessage joined = guest.expect(kJoinAccepted);
    EXPECT_EQ(joined.lobby_id, created.lobby_id);
    EXPECT_EQ(joined.your_seat, 1);
    EXPECT_EQ(joined.roster, (std::vector<RosterEntry>{{0, "Ann", false, true, -1},
                                                       {1, "Bob", false, false, -1}}));

    guest.client.send_chat("hello there");
    // Both members get the chat, its sender included, with the sender's seat and name.
    for (LobbyPeer* peer : {&host, &guest}) {
        const LobbyServerMessage chat = peer->expect(kLobbyChat);
        EXPECT_EQ(chat.chat_seat, 1);
        EXPECT_EQ(chat.chat_name, "Bob");
        EXPECT_EQ(chat.chat_text, "hello there");
    }
}

TEST(LobbyClient, TextsArriveInOrderAndPollingWithoutHandlerDropsThem) {
    StandinProcess standin;
    ASSERT_TRUE(standin.ready());
    LobbyPeer peer(standin.ws_url);
    ASSERT_TRUE(peer.connected);
    peer.client.send_create_lobby("private", "x", 2, kBuild, "Ann");
    const std::string code = peer.expect(kLobbyCreated).code;
    // The roster update that follows creation is taken so that only the injected texts remain.
    peer.expect(kRosterUpdate);

    // The middle text is not JSON, yet it still reaches the handler as a message of kind 0,
    // between the other two.
    for (const std::string text :
         {R"({"type":"Error","code":"a"})", "not json", R"({"type":"Error","code":"c"})"}) {
        ASSERT_EQ(standin.control("inject " + code + " 0 " + text), "OK inject");
    }
    std::vector<LobbyServerMessage> calls;
    ASSERT_TRUE(eventually([&] {
        peer.client.poll_messages([&](const LobbyServerMessage& m) { calls.push_back(m); });
        return calls.size() >= 3;
    }));
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].error_code, "a");
    EXPECT_EQ(calls[1].kind, 0);
    EXPECT_EQ(calls[2].error_code, "c");

    ASSERT_EQ(standin.control("inject " + code + " 0 {\"type\":\"HeartbeatAck\"}"), "OK inject");
    peer.client.send_heartbeat();
    // Once the stand-in has the heartbeat, its acknowledgement follows the injected one;
    // the close it then sends comes after both, so both are in once the link is down.
    ASSERT_TRUE(eventually(
        [&] { return standin.control("received").find("\"Heartbeat\":1") != std::string::npos; }));
    ASSERT_EQ(standin.control("disconnect " + code + " 0"), "OK disconnect");
    ASSERT_TRUE(eventually([&] { return !peer.client.is_connected(); }));
    // The handler-less poll takes both acknowledgements.
    peer.client.poll_messages({});
    // After the poll without a handler, nothing is left: that poll consumed both acknowledgements
    // instead of keeping them.
    calls.clear();
    peer.client.poll_messages([&](const LobbyServerMessage& m) { calls.push_back(m); });
    EXPECT_TRUE(calls.empty());
}

TEST(LobbyClient, ASendBeforeTheOpenIsLostAndOneAfterArrives) {
    StandinProcess standin;
    ASSERT_TRUE(standin.ready());
    LobbyClient client;
    // Sent before connect, with no link yet: the expected kinds below hold no kPublicList, so it
    // was lost.
    client.send_list_public(kBuild);
    client.connect(standin.ws_url);
    // Waits until the attempt settles either way, so the next assertion reports a failed connect
    // instead of timing out.
    eventually(
        [&] { return client.is_connected() || client.failure() != LobbyLinkFailure::kNone; });
    ASSERT_TRUE(client.is_connected());
    client.send_heartbeat();
    std::vector<std::int32_t> kinds;
    ASSERT_TRUE(eventually([&] {
        client.poll_messages([&](const LobbyServerMessage& m) { kinds.push_back(m.kind); });
        return !kinds.empty();
    }));
    // A marker round trip: anything sent before it would have been answered before it.
    client.send_create_lobby("private", "x", 2, kBuild, "Ann");
    ASSERT_TRUE(eventually([&] {
        client.poll_messages([&](const LobbyServerMessage& m) { kinds.push_back(m.kind); });
        // kinds is not empty here, since the previous wait ended only once a message had come.
        return kinds.back() == kRosterUpdate;
    }));
    EXPECT_EQ(kinds, (std::vector<std::int32_t>{kHeartbeatAck, kLobbyCreated, kRosterUpdate}));
}

TEST(LobbyClient, AnOversizedMessageClosesTheConnection) {
    StandinProcess standin;
    ASSERT_TRUE(standin.ready());
    LobbyPeer peer(standin.ws_url);
    ASSERT_TRUE(peer.connected);
    peer.client.send_create_lobby("private", "x", 2, kBuild, "Ann");
    const std::string code = peer.expect(kLobbyCreated).code;
    // A public list of thousands of lobbies is taken; one byte past the limit is not.
    const std::string head = R"({"type":"Chat","text":")";
    // The head is 23 bytes and the tail 2, so the filler is kMessageLimit minus 25 and largest is
    // exactly kMessageLimit bytes.
    const std::string tail = R"("})";
    const std::string largest =
        head + std::string(LobbyClient::kMessageLimit - head.size() - tail.size(), 'x') + tail;
    ASSERT_EQ(standin.control("inject " + code + " 0 " + largest), "OK inject");
    // The whole filler arrives as the chat text, so a message of exactly the limit is neither cut
    // nor refused.
    EXPECT_EQ(peer.expect(kLobbyChat).chat_text.size(), largest.size() - head.size() - tail.size());
    EXPECT_TRUE(peer.client.is_connected());
    // kMessageLimit bytes of filler plus 25 of JSON, past the limit, so the client ends the link
    // as kBadData.
    const std::string big = head + std::string(LobbyClient::kMessageLimit, 'x') + tail;
    ASSERT_EQ(standin.control("inject " + code + " 0 " + big), "OK inject");
    EXPECT_TRUE(eventually([&] { return !peer.client.is_connected(); }));
    EXPECT_EQ(peer.client.failure(), LobbyLinkFailure::kBadData);
    // The stand-in sees the member go.
    EXPECT_TRUE(standin.await_members(0));
}

TEST(LobbyClient, ADroppedConnectionReadsAsNotConnected) {
    StandinProcess standin;
    ASSERT_TRUE(standin.ready());
    LobbyPeer peer(standin.ws_url);
    ASSERT_TRUE(peer.connected);
    peer.client.send_create_lobby("private", "x", 2, kBuild, "Ann");
    const std::string code = peer.expect(kLobbyCreated).code;
    ASSERT_EQ(standin.control("disconnect " + code + " 0"), "OK disconnect");
    EXPECT_TRUE(eventually([&] { return !peer.client.is_connected(); }));
    // A server-side drop reads as kLost, unlike the kBadData of a refused message.
    EXPECT_EQ(peer.client.failure(), LobbyLinkFailure::kLost);
    // There is no second attempt: one under way would read kNone ("may still open").
    EXPECT_TRUE(peer.client.connect(standin.ws_url));
    EXPECT_EQ(peer.client.failure(), LobbyLinkFailure::kLost);
    EXPECT_FALSE(peer.client.is_connected());
}

// A TCP port that accepts connections and never says a word.
struct MuteServer {
    // Binds a listening loopback socket and stores its port; nothing is ever written to a
    // connection.
    MuteServer() : socket(testing::bind_loopback_tcp(true, port)) {}
    ~MuteServer() {
        testing::close_tcp(connection);
        testing::close_tcp(socket);
    }
    // Takes the next connection and waits for its first bytes (a TLS or an HTTP hello): the
    // client is then in the middle of its handshake. False when none comes.
    bool await_hello() {
        // The hang guard, converted to whole milliseconds, bounds both the accept and the first
        // read.
        constexpr int kGuardMs =
            static_cast<int>(std::chrono::milliseconds(test::kHangGuard).count());
        // Any previous connection is closed first, so each call waits on a new one.
        testing::close_tcp(connection);
        connection = testing::accept_within(socket, kGuardMs);
        char hello[512];
        return connection != testing::kNoTcpSocket &&
               testing::receive_within(connection, hello, sizeof hello, kGuardMs) > 0;
    }
    std::uint16_t port = 0;
    testing::TcpSocket socket;
    testing::TcpSocket connection = testing::kNoTcpSocket;
};

// The mute server never answers, so each client is caught in its plain or TLS handshake.
// Destroying it must still return.
TEST(LobbyClient, DestroyingInTheMiddleOfAConnectOrOfTrafficIsClean) {
    MuteServer mute;
    for (const std::string scheme : {"ws", "wss"}) {
        SCOPED_TRACE(scheme);
        auto client = std::make_unique<LobbyClient>();
        // connect returns true although no answer will ever come; the attempt goes on after the
        // call, as await_hello then sees its first bytes.
        ASSERT_TRUE(client->connect(scheme + "://127.0.0.1:" + std::to_string(mute.port) + "/ws"));
        ASSERT_TRUE(mute.await_hello());
        EXPECT_FALSE(client->is_connected());
        client.reset();
    }

    // The client goes while its texts are still queued, once the answers are coming in, and
    // while both ways are busy.
    StandinProcess standin;
    ASSERT_TRUE(standin.ready());
    // Round 0 destroys the peer with its texts still queued, round 1 after the lobby creation has
    // come back, and round 2 once chat echoes are arriving too.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        auto peer = std::make_unique<LobbyPeer>(standin.ws_url);
        ASSERT_TRUE(peer->connected);
        peer->client.send_create_lobby("private", "x", 2, kBuild, "Ann");
        // 400 texts in all, so the writer is still busy when the peer is destroyed.
        for (int i = 0; i < 200; ++i) {
            peer->client.send_heartbeat();
            peer->client.send_chat("chat " + std::to_string(i));
        }
        if (round >= 1) {
            EXPECT_EQ(peer->expect(kLobbyCreated).kind, kLobbyCreated);
        }
        if (round >= 2) {
            EXPECT_EQ(peer->expect(kLobbyChat).chat_text, "chat 0");
        }
        peer.reset();
    }
    EXPECT_TRUE(standin.await_members(0));
}

// Texts handed over just before the client goes reach the server ahead of its close, even
// while an earlier one is still being written.
TEST(LobbyClient, TextsSentJustBeforeTheEndGoOutAheadOfTheClose) {
    StandinProcess standin;
    ASSERT_TRUE(standin.ready());
    auto peer = std::make_unique<LobbyPeer>(standin.ws_url);
    ASSERT_TRUE(peer->connected);
    peer->client.send_create_lobby("private", "x", 2, kBuild, "Ann");
    peer->expect(kLobbyCreated);
    nlohmann::json sent = nlohmann::json::array();
    // Twenty chats handed over back to back just before destruction; sent keeps their order for
    // the comparison below.
    for (int i = 0; i < 20; ++i) {
        sent.push_back("LINE " + std::to_string(i));
        peer->client.send_chat(sent.back());
    }
    peer.reset();
    // The stand-in reads a connection's texts in order: the member is gone after them.
    ASSERT_TRUE(standin.await_members(0));
    const std::string received = standin.control("received");
    // The reply is a word, a space, then JSON whose "chat" array must equal the sent lines, in
    // order and none missing.
    EXPECT_EQ(nlohmann::json::parse(received.substr(received.find(' ') + 1))["chat"], sent)
        << received;
}

// A server that breaks the protocol and then says nothing, not even the end of the
// connection: the client closes it itself a short while after its close frame, with the
// reason. Each breach is one Beast refuses with a close of its own.
TEST(LobbyClient, AProtocolBreachEndsTheConnectionWithoutTheServersHelp) {
    struct Case {
        const char* what;
        std::string breach;
    };
    // 0xF1 sets FIN, all three reserved bits and the text opcode; 0x81 is a final text frame, 0x88
    // a final close frame and 0x83 a final frame with opcode 3. The two length cases send only
    // headers, the second followed by 1000 bytes of the announced body.
    const Case cases[] = {
        {"reserved bits", frame_with_first_byte(0xF1, "x")},
        {"length 2^63-1", frame_header(0x7FFFFFFFFFFFFFFFull)},
        {"past the limit, then a part",
         frame_header(2 * LobbyClient::kMessageLimit) + std::string(1000, 'x')},
        {"invalid UTF-8", frame_with_first_byte(0x81, "\xC3\x28")},
        {"a close frame of one byte", frame_with_first_byte(0x88, "\x03")},
        {"an unknown opcode", frame_with_first_byte(0x83, "x")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new server for each case, so closed_by_client counts only this client's connection.
        BrokenWsServer server(c.breach);
        ASSERT_NE(server.port, 0);
        LobbyClient client;
        ASSERT_TRUE(client.connect(server.url()));
        // The failure appears although the server never closes anything.
        ASSERT_TRUE(eventually([&] { return client.failure() != LobbyLinkFailure::kNone; }));
        EXPECT_EQ(client.failure(), LobbyLinkFailure::kBadData);
        EXPECT_FALSE(client.is_connected());
        // Exactly one close: the server never ends a connection, so the client closed it.
        EXPECT_TRUE(eventually([&] { return server.closed_by_client() == 1; }));
    }
}

// A failed attempt says why: nothing listens there; the listener is not a WebSocket server.
TEST(LobbyClient, AFailedAttemptSaysWhy) {
    std::uint16_t refusing_port = 0;  // bound, never listening: refused
    const testing::TcpSocket closed = testing::bind_loopback_tcp(false, refusing_port);
    ASSERT_NE(closed, testing::kNoTcpSocket);
    StandinProcess standin;
    ASSERT_TRUE(standin.ready());
    const std::string wrong_path = standin.ws_url.substr(0, standin.ws_url.rfind('/')) + "/other";
    struct Case {
        std::string url;
        LobbyLinkFailure failure;
    };
    for (const Case& c : {Case{"ws://127.0.0.1:" + std::to_string(refusing_port) + "/ws",
                               LobbyLinkFailure::kRefused},
                          Case{wrong_path, LobbyLinkFailure::kHandshakeRefused}}) {
        SCOPED_TRACE(c.url);
        LobbyClient client;
        // connect's result is not checked; the reason appears later through failure().
        client.connect(c.url);
        ASSERT_TRUE(eventually([&] { return client.failure() != LobbyLinkFailure::kNone; }));
        EXPECT_EQ(client.failure(), c.failure);
    }
    // Closed only after both cases, so the port stayed bound and nothing else could listen on it.
    testing::close_tcp(closed);
}

// TLS: a certificate authority made here, trusted through SSL_CERT_FILE.
class LobbyClientTls : public ::testing::Test {
protected:
    void SetUp() override {
        // Each test gets a new folder, with two independent authorities in it.
        folder = testing::make_temp_folder();
        trusted = std::make_unique<testing::TestPki>(folder, "trusted");
        untrusted = std::make_unique<testing::TestPki>(folder, "untrusted");
        // Only the trusted authority's file is named, so certificates from the untrusted one fail
        // verification.
        setenv("SSL_CERT_FILE", trusted->ca_file().c_str(), 1);
    }
    void TearDown() override {
        // Errors on removal are ignored, so cleanup never fails a test.
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    // Connects to a stand-in serving the certificate: kNone when the link opens, else
    // the reason it did not.
    LobbyLinkFailure connects(const testing::TestCertificate& served, const std::string& host) {
        StandinProcess standin({"--tls", served.cert_file, served.key_file});
        EXPECT_TRUE(standin.ready());
        const std::string port = standin.ws_url.substr(standin.ws_url.rfind(':'));
        LobbyClient client;
        client.connect("wss://" + host + port);
        // If neither state is reached, the failed expectation marks the case; failure() then still
        // reads kNone.
        EXPECT_TRUE(eventually(
            [&] { return client.is_connected() || client.failure() != LobbyLinkFailure::kNone; }));
        return client.failure();
    }

    std::string folder;
    std::unique_ptr<testing::TestPki> trusted;
    std::unique_ptr<testing::TestPki> untrusted;
};

TEST_F(LobbyClientTls, VerifiedServerRoundTrips) {
    const auto served = trusted->issue("localhost", {"DNS:localhost"});
    StandinProcess standin({"--tls", served.cert_file, served.key_file});
    ASSERT_TRUE(standin.ready());
    ASSERT_EQ(standin.ws_url.rfind("wss://localhost:", 0), 0u);
    LobbyPeer host(standin.ws_url);
    LobbyPeer guest(standin.ws_url);
    ASSERT_TRUE(host.connected && guest.connected);
    host.client.send_create_lobby("public", "Secure", 2, kBuild, "Ann");
    const LobbyServerMessage created = host.expect(kLobbyCreated);
    ASSERT_FALSE(created.code.empty());
    guest.client.send_join_by_code(created.code, kBuild, "Bob");
    EXPECT_EQ(guest.expect(kJoinAccepted).your_seat, 1);
    guest.client.send_list_public(kBuild);
    const auto listed = guest.expect(kPublicList).lobbies;
    ASSERT_EQ(listed.size(), 1u);
    // The listed lobby now counts both members.
    EXPECT_EQ(listed[0].players, 2);
    host.client.send_chat("over tls");
    EXPECT_EQ(guest.expect(kLobbyChat).chat_text, "over tls");
}

TEST_F(LobbyClientTls, UntrustedMisnamedOrOutdatedCertificatesNeverConnect) {
    // Two days in seconds; as the expected results show, a negative shift of the certificate's
    // validity gives kCertificateExpired and a positive one kCertificateNotYetValid.
    constexpr long kTwoDays = 2 * 24 * 3600;
    struct Case {
        const char* what;
        testing::TestCertificate served;
        const char* host;
        LobbyLinkFailure failure;
    };
    // The first argument to issue differs from the host in "good", yet it connects, while "other
    // name" fails: the name check goes by the DNS or IP entries.
    const Case cases[] = {
        {"good", trusted->issue("good", {"DNS:localhost"}), "localhost", LobbyLinkFailure::kNone},
        {"stranger", untrusted->issue("stranger", {"DNS:localhost"}), "localhost",
         LobbyLinkFailure::kCertificateUntrusted},
        {"other name", trusted->issue("other", {"DNS:other.example"}), "localhost",
         LobbyLinkFailure::kCertificateWrongName},
        // The certificate names the host, not its address.
        {"named", trusted->issue("named", {"DNS:localhost"}), "127.0.0.1",
         LobbyLinkFailure::kCertificateWrongName},
        {"address", trusted->issue("address", {"IP:127.0.0.1"}), "127.0.0.1",
         LobbyLinkFailure::kNone},
        {"expired", trusted->issue("expired", {"DNS:localhost"}, -kTwoDays), "localhost",
         LobbyLinkFailure::kCertificateExpired},
        {"not yet valid", trusted->issue("early", {"DNS:localhost"}, kTwoDays), "localhost",
         LobbyLinkFailure::kCertificateNotYetValid},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(connects(c.served, c.host), c.failure);
    }
}

// Without a certificate file named, the program trusts what the system trusts: on Windows an
// authority in the system's root store, and no other.
TEST_F(LobbyClientTls, WithoutACertificateFileTheSystemsRootStoreDecides) {
    // Both variables are cleared so that neither a file nor a directory stands in for the system's
    // store.
    unsetenv("SSL_CERT_FILE");
    unsetenv("SSL_CERT_DIR");
    // Skipped, with the reason, where no system root entry can be added.
    if (const std::string why = testing::SystemRootEntry::why_not_here(); !why.empty())
        GTEST_SKIP() << why;
    const testing::SystemRootEntry root(trusted->ca_file());
    ASSERT_TRUE(root.added()) << root.failure;
    // The authority added to the root store is trusted; the other authority, never added, is not.
    EXPECT_EQ(connects(trusted->issue("rooted", {"DNS:localhost"}), "localhost"),
              LobbyLinkFailure::kNone);
    EXPECT_EQ(connects(untrusted->issue("stranger", {"DNS:localhost"}), "localhost"),
              LobbyLinkFailure::kCertificateUntrusted);
}

}  // namespace
}  // namespace zephon::net
