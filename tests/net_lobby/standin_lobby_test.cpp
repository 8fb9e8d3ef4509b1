// The stand-in matchmaker's behaviour that the lobby flow relies on, through real clients.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "net/lobby_client.h"
#include "tests/net_lobby/lobby_peer.h"
#include "tests/net_lobby/standin_process.h"

namespace zephon::net {
namespace {

using testing::kBuild;
using testing::LobbyPeer;
using testing::StandinProcess;

// What the stand-in keeps of names and chat lines, in characters.
constexpr std::size_t kShownName = 20;
// Both limits count characters, not bytes: a name of two-byte characters keeps 20 characters (40
// bytes) and a chat line keeps 120 characters (240 bytes), as
// OversizedNamesChatAndMessagesEndNoLink checks.
constexpr std::size_t kShownChat = 120;

class StandinLobby : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(standin.ready()); }

    // EXPECT rather than ASSERT, because gtest's fatal assertions can only be used in functions
    // returning void; a peer that failed to connect is still returned and its later expectations
    // fail.
    std::unique_ptr<LobbyPeer> peer() {
        auto made = std::make_unique<LobbyPeer>(standin.ws_url);
        EXPECT_TRUE(made->connected);
        return made;
    }

    // A lobby created by `host`; every later member joins with join().
    LobbyServerMessage create(LobbyPeer& host, int max_seats = 4, bool is_public = true) {
        // Defaults give a public lobby named "room" with four seats, built for kBuild, whose
        // creator is seated as "P0"; callers read its code, lobby_id and host_token from the
        // returned message.
        host.client.send_create_lobby(is_public ? "public" : "private", "room", max_seats, kBuild,
                                      "P0");
        return host.expect(kLobbyCreated);
    }
    LobbyServerMessage join(LobbyPeer& guest, const std::string& code, const std::string& name,
                            std::uint32_t build = kBuild) {
        // Any build other than kBuild is expected to be refused, so this default keeps joins
        // accepted unless a test asks otherwise.
        guest.client.send_join_by_code(code, build, name);
        return guest.expect(kJoinAccepted);
    }
    // The reply is a single line; tests search it for a field with its punctuation rather than
    // parsing it.
    std::string stats() { return standin.control("stats"); }

    // Requests on two connections may be served in either order: the start waits until
    // the host has seen the guest ready.
    void make_ready(LobbyPeer& guest, int seat, LobbyPeer& host) {
        // The host may see several roster updates before the one showing this seat ready, so they
        // are read until it appears; when no roster update arrives, expect yields another kind and
        // the helper fails instead of waiting forever.
        guest.client.send_set_ready(true);
        for (;;) {
            const LobbyServerMessage roster = host.expect(kRosterUpdate);
            if (roster.kind != kRosterUpdate) return ADD_FAILURE() << "never seen ready";
            for (const RosterEntry& entry : roster.roster) {
                if (entry.seat == seat && entry.ready) return;
            }
        }
    }

    StandinProcess standin;
};

TEST_F(StandinLobby, CodesUseTheLobbyCodeAlphabetAndAreUnique) {
    auto a = peer();
    auto b = peer();
    const std::string first = create(*a).code;
    const std::string second = create(*b).code;
    for (const std::string& code : {first, second}) {
        ASSERT_EQ(code.size(), 6u);
        // The alphabet has 32 symbols, without I, L, O and U.
        EXPECT_EQ(code.find_first_not_of("0123456789ABCDEFGHJKMNPQRSTVWXYZ"), std::string::npos);
    }
    EXPECT_NE(first, second);
}

TEST_F(StandinLobby, JoinRejections) {
    auto host = peer();
    // Two seats: the host and one joiner fill the lobby.
    const std::string code = create(*host, 2).code;
    auto other = peer();
    other->client.send_join_by_code("ZZZZZZ", kBuild, "x");
    EXPECT_EQ(other->expect(kJoinRejected).reason, "not_found");
    // The code exists now, so the refusal is for the build alone.
    other->client.send_join_by_code(code, kBuild + 1, "x");
    EXPECT_EQ(other->expect(kJoinRejected).reason, "build_mismatch");
    // This join takes the second seat, so the third peer is refused as full.
    join(*other, code, "P1");
    auto third = peer();
    third->client.send_join_by_code(code, kBuild, "x");
    EXPECT_EQ(third->expect(kJoinRejected).reason, "full");

    // Public listing: build_ok by build hash; a started lobby leaves the list and refuses.
    auto bigger_host = peer();
    const LobbyServerMessage bigger = create(*bigger_host, 20);
    // Asking with a build one past kBuild makes every listed lobby's build_ok false; the full
    // two-seat lobby is still listed, so both appear.
    third->client.send_list_public(kBuild + 1);
    auto listed = third->expect(kPublicList).lobbies;
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_FALSE(listed[0].build_ok || listed[1].build_ok);
    // The lobby created with 20 seats is expected to be listed with a maximum of 10.
    EXPECT_EQ(listed[0].code == bigger.code ? listed[0].max : listed[1].max, 10);
}

TEST_F(StandinLobby, StartMatchChecksAndAnswersEveryMember) {
    auto host = peer();
    const LobbyServerMessage created = create(*host, 4);
    // Checks are taken in this order: too few players, then not everyone ready, then who asks; the
    // guest is refused as not_host even when it sends the host's own token.
    host->client.send_start_match(created.lobby_id, created.host_token, 2, 0x1234);
    EXPECT_EQ(host->error(), "not_enough_players");
    auto guest = peer();
    join(*guest, created.code, "P1");
    host->client.send_start_match(created.lobby_id, created.host_token, 2, 0x1234);
    EXPECT_EQ(host->error(), "not_all_ready");
    guest->client.send_start_match(created.lobby_id, created.host_token, 2, 0x1234);
    EXPECT_EQ(guest->error(), "not_host");
    host->client.send_start_match(created.lobby_id, "not-the-token", 2, 0);
    EXPECT_EQ(host->error(), "not_host");

    make_ready(*guest, 1, *host);
    host->client.send_start_match(created.lobby_id, created.host_token, 5, 0x1234);
    const LobbyServerMessage to_host = host->expect(kStartMatch);
    const LobbyServerMessage to_guest = guest->expect(kStartMatch);
    ASSERT_EQ(to_host.kind, kStartMatch);
    EXPECT_EQ(to_host.seed, to_guest.seed);
    // local_seats_mask has one bit per seat a connection holds: seat 0 gives 1, seat 1 gives 2.
    EXPECT_EQ(to_host.seat_assign, (std::vector<std::int32_t>{0, 1}));
    EXPECT_EQ(to_guest.seat_assign, to_host.seat_assign);
    EXPECT_EQ(to_host.local_seats_mask, 1);
    EXPECT_EQ(to_guest.local_seats_mask, 2);
    EXPECT_EQ(to_host.hub_seat, 0);
    EXPECT_EQ(to_guest.hub_seat, 0);
    EXPECT_EQ(to_guest.input_delay, 2);
    // The digest 0x1234 is sent as a number and comes back as text of eight zero-padded hex
    // digits.
    EXPECT_EQ(to_guest.match_config_digest, "0x00001234");

    auto late = peer();
    // A started lobby has left the public list and refuses joins as in_progress, even with the
    // right code and build.
    late->client.send_list_public(kBuild);
    EXPECT_TRUE(late->expect(kPublicList).lobbies.empty());
    late->client.send_join_by_code(created.code, kBuild, "late");
    EXPECT_EQ(late->expect(kJoinRejected).reason, "in_progress");
}

TEST_F(StandinLobby, AHostLeavingBeforeTheStartHandsTheLobbyToTheLowestSeat) {
    auto host = peer();
    const LobbyServerMessage created = create(*host, 4);
    auto second = peer();
    auto third = peer();
    join(*second, created.code, "P1");
    join(*third, created.code, "P2");
    // Destroying the host's peer ends its connection before the start, which should hand the lobby
    // to seat 1, the lowest remaining.
    host.reset();

    const LobbyServerMessage anchor = second->expect(kReanchorAccepted);
    EXPECT_EQ(anchor.code, created.code);
    EXPECT_EQ(anchor.lobby_id, created.lobby_id);
    EXPECT_EQ(anchor.host_token.size(), 32u);
    // The new host gets a fresh 32-character token for the same lobby and code; the old token
    // stops working (checked below).
    EXPECT_NE(anchor.host_token, created.host_token);
    // The guest learns the new host only from the roster.
    for (LobbyPeer* member : {second.get(), third.get()}) {
        LobbyServerMessage roster;
        // Roster updates sent before the host left are skipped until one begins with seat 1; a
        // non-roster message ends the loop so a missing update fails instead of hanging.
        do {
            roster = member->expect(kRosterUpdate);
        } while (roster.kind == kRosterUpdate && roster.roster.front().seat != 1);
        EXPECT_EQ(roster.roster, (std::vector<RosterEntry>{{1, "P1", false, true, -1},
                                                           {2, "P2", false, false, -1}}));
    }
    make_ready(*third, 2, *second);
    second->client.send_start_match(anchor.lobby_id, created.host_token, 2, 0);
    EXPECT_EQ(second->error(), "not_host");
    second->client.send_start_match(anchor.lobby_id, anchor.host_token, 2, 0);
    const LobbyServerMessage start = third->expect(kStartMatch);
    EXPECT_EQ(start.hub_seat, 1);
    EXPECT_EQ(start.seat_assign, (std::vector<std::int32_t>{1, 2}));
    // The third member holds seat 2, so its mask is 4; the hub is the new host's seat 1.
    EXPECT_EQ(start.local_seats_mask, 4);
}

TEST_F(StandinLobby, CandidatesReachTheOthersAndAreReplayedToLateJoiners) {
    auto host = peer();
    const LobbyServerMessage created = create(*host, 4);
    const std::vector<PeerCandidate> host_list = {{"host", "127.0.0.1:4000", ""},
                                                  {"reflexive", "127.0.0.1:4001", ""}};
    host->client.send_candidates(created.lobby_id, 0, host_list);
    // The stand-in answers in order: once the heartbeat sent after them is acknowledged,
    // it holds the candidates.
    host->client.send_heartbeat();
    ASSERT_EQ(host->expect(kHeartbeatAck).kind, kHeartbeatAck);

    auto second = peer();
    const LobbyServerMessage joined = join(*second, created.code, "P1");
    // A late joiner receives the stored lists twice: inside its JoinAccepted and as a
    // PeerCandidates message per seat.
    EXPECT_EQ(joined.host_candidates, host_list);
    LobbyServerMessage replay = second->expect(kPeerCandidates);
    EXPECT_EQ(replay.candidates_seat, 0);
    EXPECT_EQ(replay.candidates, host_list);

    const std::vector<PeerCandidate> second_list = {{"host", "127.0.0.1:5000", ""}};
    second->client.send_candidates(created.lobby_id, 1, second_list);
    const LobbyServerMessage to_host = host->expect(kPeerCandidates);
    EXPECT_EQ(to_host.candidates_seat, 1);
    EXPECT_EQ(to_host.candidates, second_list);

    auto third = peer();
    join(*third, created.code, "P2");
    // Replays come in seat order, 0 then 1.
    std::vector<LobbyServerMessage> replays = {third->expect(kPeerCandidates),
                                               third->expect(kPeerCandidates)};
    EXPECT_EQ(replays[0].candidates_seat, 0);
    EXPECT_EQ(replays[0].candidates, host_list);
    EXPECT_EQ(replays[1].candidates_seat, 1);
    EXPECT_EQ(replays[1].candidates, second_list);
    // A list for another seat or lobby is refused.
    third->client.send_candidates(created.lobby_id, 0, second_list);
    EXPECT_EQ(third->error(), "bad_request");
}

TEST_F(StandinLobby, CandidateControlsSilenceOrMapAddresses) {
    auto host = peer();
    const LobbyServerMessage created = create(*host, 4);
    auto guest = peer();
    join(*guest, created.code, "P1");
    const std::vector<PeerCandidate> list = {{"host", "127.0.0.1:4000", ""}};

    ASSERT_EQ(standin.control("candidates silent"), "OK candidates");
    host->client.send_candidates(created.lobby_id, 0, list);
    EXPECT_EQ(guest->expect(kPeerCandidates).candidates,
              (std::vector<PeerCandidate>{{"host", standin.silent_addr, ""}}));

    // The map names a sending seat, a receiving seat and comma-separated addresses that replace
    // the list on that path only; the guest's list to seat 0 is unmapped and arrives as sent.
    ASSERT_EQ(standin.control("candidates map 0 1 127.0.0.1:7001,127.0.0.1:7002"), "OK candidates");
    host->client.send_candidates(created.lobby_id, 0, list);
    EXPECT_EQ(guest->expect(kPeerCandidates).candidates,
              (std::vector<PeerCandidate>{{"host", "127.0.0.1:7001", ""},
                                          {"host", "127.0.0.1:7002", ""}}));
    guest->client.send_candidates(created.lobby_id, 1, list);
    EXPECT_EQ(host->expect(kPeerCandidates).candidates, list) << "unmapped pairs pass";

    ASSERT_EQ(standin.control("candidates pass"), "OK candidates");
    host->client.send_candidates(created.lobby_id, 0, list);
    EXPECT_EQ(guest->expect(kPeerCandidates).candidates, list);
    // A malformed control command is answered with ERR followed by the command itself.
    EXPECT_EQ(standin.control("candidates map x 1 a"), "ERR candidates map x 1 a");
}

TEST_F(StandinLobby, OneRelayAllocationPerLobbyOrARefusal) {
    auto host = peer();
    const LobbyServerMessage created = create(*host, 2);
    auto guest = peer();
    join(*guest, created.code, "P1");

    ASSERT_EQ(standin.control("relay refuse"), "OK relay");
    host->client.send_text(R"({"type":"AllocateRelay","lobby_id":")" + created.lobby_id +
                           R"(","seat":0})");
    // While refusing, the request gets an error and no allocation is made.
    EXPECT_EQ(host->error(), "relay_refused");

    // The 100 delay keeps the first allocation pending while the second member asks, so both
    // requests meet one allocation and receive the same id.
    ASSERT_EQ(standin.control("relay delay 100"), "OK relay");
    for (auto [member, seat] : {std::pair{host.get(), 0}, std::pair{guest.get(), 1}}) {
        member->client.send_text(R"({"type":"AllocateRelay","lobby_id":")" + created.lobby_id +
                                 R"(","seat":)" + std::to_string(seat) + "}");
    }
    const LobbyServerMessage first = host->expect(kRelayAllocated);
    const LobbyServerMessage second = guest->expect(kRelayAllocated);
    EXPECT_EQ(first.relay_addr, standin.relay_addr);
    EXPECT_EQ(first.alloc_id.size(), 32u);
    EXPECT_EQ(first.alloc_id, second.alloc_id);
    host->client.send_text(R"({"type":"AllocateRelay","lobby_id":")" + created.lobby_id +
                           R"(","seat":0})");
    // A repeated request from the same seat gets the existing allocation back.
    EXPECT_EQ(host->expect(kRelayAllocated).alloc_id, first.alloc_id);
    // The trailing comma keeps a count such as 10 from matching; the second stats() call only
    // feeds the failure message.
    EXPECT_NE(stats().find("\"allocations\":1,"), std::string::npos) << stats();
}

TEST_F(StandinLobby, ErrorsHeartbeatsChatAndMembership) {
    auto lone = peer();
    lone->client.send_text(R"({"type":"Dance"})");
    // An unknown type and a JSON array are both answered bad_request, and the link stays open for
    // the next requests.
    EXPECT_EQ(lone->error(), "bad_request");
    lone->client.send_text("[1,2]");
    EXPECT_EQ(lone->error(), "bad_request");
    lone->client.send_chat("nobody hears");
    EXPECT_EQ(lone->error(), "not_in_lobby");
    lone->client.send_heartbeat();
    // Heartbeats are answered without a lobby.
    EXPECT_EQ(lone->expect(kHeartbeatAck).kind, kHeartbeatAck);

    const LobbyServerMessage created = create(*lone, 1);
    auto guest = peer();
    join(*guest, created.code, "P1");
    auto third = peer();
    third->client.send_join_by_code(created.code, kBuild, "x");
    // With max_seats 1 the lobby still takes a guest; only a third member is refused.
    EXPECT_EQ(third->expect(kJoinRejected).reason, "full") << "max_seats 1 is kept at 2";

    guest->client.send_chat("hi");
    // Chat is echoed to its sender as well as to the others, labelled with the sender's seat and
    // name.
    for (LobbyPeer* member : {lone.get(), guest.get()}) {
        const LobbyServerMessage chat = member->expect(kLobbyChat);
        EXPECT_EQ(chat.chat_seat, 1);
        EXPECT_EQ(chat.chat_name, "P1");
        EXPECT_EQ(chat.chat_text, "hi");
    }
    // Both members are still there once all of the above is served; a close removes one.
    EXPECT_NE(stats().find("\"members\":2"), std::string::npos);
    guest.reset();
    LobbyServerMessage roster;
    // Earlier roster updates are skipped until one shows the single remaining member.
    do {
        roster = lone->expect(kRosterUpdate);
    } while (roster.kind == kRosterUpdate && roster.roster.size() != 1);
    EXPECT_EQ(roster.roster, (std::vector<RosterEntry>{{0, "P0", false, true, -1}}));
}

// Names and chat lines longer than the screens show are cut (never inside a character),
// and a list longer than a client sends is refused: no member's link ends over them.
TEST_F(StandinLobby, OversizedNamesChatAndMessagesEndNoLink) {
    // 70000 ASCII bytes; the accented text below is the same 70000 bytes but only 35000
    // characters, so a cut by bytes and a cut by characters give different results.
    const std::string long_text(70000, 'N');
    std::string accents;
    for (int i = 0; i < 35000; ++i) accents += "\xC3\xA9";  // two bytes each
    auto host = peer();
    host->client.send_create_lobby("public", long_text, 2, kBuild, long_text);
    const LobbyServerMessage created = host->expect(kLobbyCreated);
    auto guest = peer();
    const LobbyServerMessage joined = join(*guest, created.code, accents);
    ASSERT_EQ(joined.roster.size(), 2u);
    EXPECT_EQ(joined.roster[0].name, std::string(kShownName, 'N'));
    // 20 two-byte characters are 40 bytes, cut on a character boundary.
    EXPECT_EQ(joined.roster[1].name, accents.substr(0, 2 * kShownName));
    guest->client.send_list_public(kBuild);
    const std::vector<PublicLobbyEntry> listed = guest->expect(kPublicList).lobbies;
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].name, std::string(kShownName, 'N'));

    guest->client.send_chat(accents);
    for (LobbyPeer* member : {host.get(), guest.get()}) {
        EXPECT_EQ(member->expect(kLobbyChat).chat_text, accents.substr(0, 2 * kShownChat));
    }
    // A longer list of candidates than a client keeps is refused, never passed on.
    const std::vector<PeerCandidate> many(5, PeerCandidate{"host", "127.0.0.1:4000", ""});
    // Four candidates are what a client sends; five are refused.
    guest->client.send_candidates(created.lobby_id, 1, many);
    EXPECT_EQ(guest->error(), "bad_request");
    // The chat sent after the candidates reaches the host only after anything the candidates could
    // have caused, so the scan of host->got below cannot miss a forwarded list.
    guest->client.send_chat("after");
    EXPECT_EQ(host->expect(kLobbyChat).chat_text, "after");
    for (const LobbyServerMessage& m : host->got) EXPECT_NE(m.kind, kPeerCandidates);
    EXPECT_TRUE(host->client.is_connected() && guest->client.is_connected());
}

// The record of what was received keeps the latest texts only, and "disconnect all" closes
// every connection, in a lobby or not.
TEST_F(StandinLobby, TheRecordIsBoundedAndEveryConnectionCanBeClosed) {
    auto host = peer();
    // A private lobby; the roster update that follows its creation is read so that later expects
    // see the error answers first.
    create(*host, 2, false);
    host->expect(kRosterUpdate);
    const std::string chunk(5000, 'c');
    // 150 lines of over 5000 characters each, more than the 100 the record keeps.
    for (int i = 0; i < 150; ++i) host->client.send_chat(std::to_string(i) + chunk);
    host->client.send_text(R"({"type":"Dance1"})");
    host->client.send_text(R"({"type":"Dance2"})");
    EXPECT_EQ(host->error(), "bad_request");
    // Reading both errors first ensures both unknown requests were handled before the record is
    // asked for.
    EXPECT_EQ(host->error(), "bad_request");
    const std::string received = standin.control("received");
    // Skips the nine characters of "RECEIVED ".
    const nlohmann::json record = nlohmann::json::parse(received.substr(9));
    ASSERT_EQ(record["chat"].size(), 100u);
    EXPECT_EQ(record["chat"][0], ("50" + chunk).substr(0, kShownChat));
    // Type counts cover every request, even those whose text was dropped from the record; unknown
    // types are counted together, so their names never become keys.
    EXPECT_EQ(record["types"]["Chat"], 150);
    EXPECT_EQ(record["types"]["unknown"], 2);
    EXPECT_FALSE(record["types"].contains("Dance1"));

    auto browsing = peer();
    browsing->client.send_list_public(kBuild);
    browsing->expect(kPublicList);
    EXPECT_EQ(standin.control("disconnect all"), "OK disconnect");
    for (LobbyPeer* p : {host.get(), browsing.get()}) {
        // Closing is polled, since the peers learn of it only when their link reads the close;
        // both report it as lost, not as a refusal.
        EXPECT_TRUE(testing::eventually([&] { return !p->client.is_connected(); }));
        EXPECT_EQ(p->client.failure(), LobbyLinkFailure::kLost);
    }
}

TEST_F(StandinLobby, TestControlsFixTheCodeRecordAndAnswerListsRaw) {
    EXPECT_EQ(standin.control("code fixed K7M2QX"), "OK code");
    auto host = peer();
    EXPECT_EQ(create(*host, 2, false).code, "K7M2QX");
    auto other = peer();
    // A fixed code already in use is not reused for the next lobby, whatever its visibility.
    const std::string second = create(*other, 2, true).code;  // the fixed code is taken
    EXPECT_NE(second, "K7M2QX");
    EXPECT_EQ(standin.control("code random"), "OK code");

    auto guest = peer();
    join(*guest, "K7M2QX", "P1");
    guest->client.send_chat("HI");
    EXPECT_EQ(host->expect(kLobbyChat).chat_text, "HI");
    guest->client.send_heartbeat();
    EXPECT_EQ(guest->expect(kHeartbeatAck).kind, kHeartbeatAck);
    const std::string received = standin.control("received");
    ASSERT_EQ(received.rfind("RECEIVED ", 0), 0u) << received;
    const nlohmann::json record = nlohmann::json::parse(received.substr(9));
    // The record lists each creation's visibility in the order received.
    EXPECT_EQ(record["visibility"], nlohmann::json::array({"private", "public"}));
    EXPECT_EQ(record["chat"], nlohmann::json::array({"HI"}));
    EXPECT_EQ(record["types"]["CreateLobby"], 2);
    EXPECT_EQ(record["types"]["Heartbeat"], 1);

    // Sent verbatim in place of the real list, including a control character and a code longer
    // than six characters; the client is expected to pass the code through decoded.
    const std::string raw = R"({"type":"PublicList","lobbies":[{"code":"\u0001LONG","name":"x"}]})";
    EXPECT_EQ(standin.control("list raw " + raw), "OK list");
    guest->client.send_list_public(kBuild);
    const std::vector<PublicLobbyEntry> listed = guest->expect(kPublicList).lobbies;
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].code, "\x01LONG");
    EXPECT_EQ(standin.control("list normal"), "OK list");
    // Without an argument, "list raw" and "code fixed" are refused, echoing the command.
    EXPECT_EQ(standin.control("list raw"), "ERR list raw");
    EXPECT_EQ(standin.control("code fixed"), "ERR code fixed");
}

}  // namespace
}  // namespace zephon::net
