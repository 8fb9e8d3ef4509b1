/*
 * Tests how lobby messages are turned into JSON text and read back. The writers must produce exact
 * text. The parser `parse_server_message` sorts each server text into one of three outcomes:
 * unrecognised (kind 0, empty refusal), refused (kind 0 with a reason naming the field), or
 * accepted with its fields filled. The STUN reply reader and the text sanitisers are checked
 * alongside. Each test builds its own inputs, so no state is shared between them.
 */
#include "net/lobby_messages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/lobby_text.h"
#include "net/lobby_writers.h"

namespace zephon::net {
namespace {

// The writers emit keys in alphabetical order. Hashes become "0x" plus eight upper-case hex
// digits, so 1 becomes "0x00000001". A candidate's empty alloc is left out rather than written as
// "". Chat text has its quotes and newline escaped.
TEST(LobbyWriters, EveryTextByteForByte) {
    const std::vector<PeerCandidate> candidates = {{"host", "10.0.0.2:5000", ""},
                                                   {"reflexive", "1.2.3.4:6000", "ab"}};
    const struct {
        std::string text;
        std::string expected;
    } rows[] = {
        {encode_create_lobby("public", "My game", 4, 0x0000ABCD, "Ann"),
         R"({"build_hash":"0x0000ABCD","max_seats":4,"name":"My game","player":"Ann",)"
         R"("type":"CreateLobby","visibility":"public"})"},
        {encode_join_by_code("ABC123", 0xDEADBEEF, "Bob"),
         R"({"build_hash":"0xDEADBEEF","code":"ABC123","player":"Bob","type":"JoinByCode"})"},
        {encode_list_public(1), R"({"build_hash":"0x00000001","type":"ListPublic"})"},
        {encode_heartbeat(), R"({"type":"Heartbeat"})"},
        {encode_set_ready(false), R"({"ready":false,"type":"SetReady"})"},
        {encode_set_ready(true), R"({"ready":true,"type":"SetReady"})"},
        {encode_start_match("id1", "tok", 2, 0x1234),
         R"({"host_token":"tok","input_delay":2,"lobby_id":"id1",)"
         R"("match_config_digest":"0x00001234","type":"StartMatch"})"},
        {encode_candidates("id", 1, candidates),
         R"({"list":[{"addr":"10.0.0.2:5000","kind":"host"},)"
         R"({"addr":"1.2.3.4:6000","alloc":"ab","kind":"reflexive"}],)"
         R"("lobby_id":"id","seat":1,"type":"Candidates"})"},
        {encode_candidates("x", 0, {}),
         R"({"list":[],"lobby_id":"x","seat":0,"type":"Candidates"})"},
        {encode_chat("say \"hi\"\n"), R"({"text":"say \"hi\"\n","type":"Chat"})"},
        {encode_allocate_relay("id", 1), R"({"lobby_id":"id","seat":1,"type":"AllocateRelay"})"},
        {encode_stun_probe("seat0-abc"), R"({"nonce":"seat0-abc","type":"StunProbe"})"},
    };
    // Each row compares whole strings, so a changed key order, spacing or digit case fails here.
    for (const auto& row : rows) EXPECT_EQ(row.text, row.expected);
}

// The stray Latin-1 byte is replaced by a fixed three-byte sequence and the rest of the name is
// kept. Valid multi-byte UTF-8 is copied byte for byte.
TEST(LobbyWriters, NamesThatAreNotUtf8AreMendedNotThrown) {
    // Latin-1 "René" and a lone continuation byte; valid UTF-8 passes unchanged.
    EXPECT_EQ(encode_join_by_code("C", 0, "Ren\xE9"),
              "{\"build_hash\":\"0x00000000\",\"code\":\"C\",\"player\":\"Ren\xEF\xBF\xBD\","
              "\"type\":\"JoinByCode\"}");
    EXPECT_NO_THROW(encode_create_lobby("public", "\x80\xFF", 2, 0, "\xC3"));
    EXPECT_EQ(encode_chat("Zo\xC3\xAB \xE2\x82\xAC"),
              "{\"text\":\"Zo\xC3\xAB \xE2\x82\xAC\",\"type\":\"Chat\"}");
}

// Texts that are not a JSON object, have no type, have an unknown or wrongly cased type, or carry
// anything after the object all give kind 0 with no refusal. Only the exact "HeartbeatAck" is
// recognised.
TEST(LobbyMessages, UnrecognisedTextsAreSilentKindZero) {
    for (const std::string text :
         {"", "not json", "[]", "{}", "3", R"({"type":"heartbeatack"})", R"({"type":"Nope"})",
          R"({"type":"HeartbeatAck"} x)", R"({"type":"HeartbeatAck"} // c)"}) {
        const LobbyServerMessage message = parse_server_message(text);
        EXPECT_EQ(message.kind, 0) << text;
        EXPECT_EQ(message.refusal, "") << text;
    }
    EXPECT_EQ(parse_server_message(R"({"type":"HeartbeatAck"})").kind, kHeartbeatAck);
}

// A field of the wrong JSON type refuses the whole message. The reason names the field and, for
// nested entries, is prefixed by the container ("roster: ", "topology: "). Floating values outside
// the field's range are refused too: 2147483648.0 is one past the largest int32, and -1.5 cannot
// be an unsigned seed.
TEST(LobbyMessages, WrongJsonTypesRefuseTheWholeMessageWithItsReason) {
    const struct {
        std::string text;
        std::string reason;
    } rows[] = {
        {R"({"type":"PeerCandidates","seat":"3","list":[]})", R"("seat" is not a number)"},
        {R"({"type":"JoinRejected","reason":null})", R"("reason" is not a string)"},
        {R"({"type":"RosterUpdate","roster":[{"seat":1,"ready":1}]})",
         R"(roster: "ready" is not a boolean)"},
        {R"({"type":5})", R"("type" is not a string)"},
        {R"({"type":null})", R"("type" is not a string)"},
        {R"({"type":"Chat","seat":1e300,"text":"x"})", R"("seat" is out of range)"},
        {R"({"type":"Chat","seat":2147483648.0})", R"("seat" is out of range)"},
        {R"({"type":"StartMatch","seed":-1.5})", R"("seed" is out of range)"},
        {R"({"type":"StartMatch","topology":{"hub_seat":[1]}})",
         R"(topology: "hub_seat" is not a number)"},
        {R"({"type":"JoinAccepted","host_candidates":[{"addr":7}]})",
         R"(candidate: "addr" is not a string)"},
        {R"({"type":"PublicList","lobbies":[{"code":"A","players":"2"}]})",
         R"(lobby: "players" is not a number)"},
        {R"({"type":"LobbyCreated","your_seat":{}})", R"("your_seat" is not a number)"},
        {R"({"type":"Error","code":"x","message":false})", R"("message" is not a string)"},
    };
    for (const auto& row : rows) {
        LobbyServerMessage message;
        EXPECT_NO_THROW(message = parse_server_message(row.text)) << row.text;
        EXPECT_EQ(message.kind, 0) << row.text;
        EXPECT_EQ(message.refusal, row.reason) << row.text;
        // A refused message must keep every default, so no partly filled fields leak out of a
        // refusal.
        EXPECT_TRUE(message.roster.empty() && message.seat_assign.empty() &&
                    message.chat_seat == -1 && message.local_seats_mask == 0)
            << "a refused message keeps every default: " << row.text;
    }
}

// Values within range convert by truncation and booleans become 1 or 0. Integer literals wrap to
// their low 32 bits: 4294967295 leaves all ones, which is -1, and 8589934593 is 2^33+1, which
// leaves 1.
TEST(LobbyMessages, NumbersConvertAsTheLibraryDoesWithinTheFieldsRange) {
    const struct {
        std::string value;
        std::int32_t seat;
    } rows[] = {{"2.9", 2},       {"-2.9", -2},       {"true", 1},
                {"false", 0},     {"4294967295", -1}, {"-2147483648", INT32_MIN},
                {"8589934593", 1}};
    for (const auto& row : rows) {
        const auto message = parse_server_message(R"({"type":"Chat","seat":)" + row.value + "}");
        EXPECT_EQ(message.kind, kLobbyChat) << row.value;
        EXPECT_EQ(message.chat_seat, row.seat) << row.value;
    }
}

// seed keeps the full unsigned 32-bit value. The mask 65539 is 0x10003, and its low 16 bits give
// 3. In seat_assign the string "a" and the fraction 2.5 are dropped, while 4294967295 wraps to -1,
// giving {0, 3, -1}.
TEST(LobbyMessages, StartMatchFields) {
    auto start = parse_server_message(
        R"({"type":"StartMatch","seed":4294967295,"match_config_digest":"0x0000BEEF",)"
        R"("input_delay":3,"local_seats_mask":65539,"topology":{"hub_seat":4},)"
        R"("seat_assign":[0,"a",2.5,3,4294967295]})");
    EXPECT_EQ(start.kind, kStartMatch);
    EXPECT_EQ(start.seed, 4294967295u);
    EXPECT_EQ(start.match_config_digest, "0x0000BEEF");
    EXPECT_EQ(start.input_delay, 3);
    EXPECT_EQ(start.local_seats_mask, 3);
    EXPECT_EQ(start.hub_seat, 4);
    EXPECT_EQ(start.seat_assign, (std::vector<std::int32_t>{0, 3, -1}));

    // A missing, empty or non-object topology leaves hub_seat at 0. A seat_assign that is an
    // object rather than an array gives an empty list, not a refusal.
    for (const std::string topology : {"", R"(,"topology":{})", R"(,"topology":7)"}) {
        start = parse_server_message(R"({"type":"StartMatch","seat_assign":{})" + topology + "}");
        EXPECT_EQ(start.kind, kStartMatch);
        EXPECT_EQ(start.hub_seat, 0);
        EXPECT_TRUE(start.seat_assign.empty());
    }
    EXPECT_EQ(
        parse_server_message(R"({"type":"StartMatch","local_seats_mask":512})").local_seats_mask,
        512);
}

// The mask keeps its low 16 bits, seats above 9 included: the start is taken, and whether
// its seats can be played is the lobby room's decision.
TEST(LobbyMessages, StartMatchKeepsTheLowSixteenBitsOfTheSeatMask) {
    // Each value is taken to 32 bits, then to its low 16: -1 gives 0xFFFF, 4294967296 (2^32) gives
    // 0, 3.9 truncates to 3 and true gives 1. The seed of 7 beside it must survive each row.
    const struct {
        const char* value;
        std::uint16_t mask;
    } rows[] = {
        {"1", 0x0001},     {"512", 0x0200}, {"1024", 0x0400},  {"1028", 0x0404}, {"65535", 0xFFFF},
        {"65539", 0x0003}, {"-1", 0xFFFF},  {"4294967296", 0}, {"3.9", 0x0003},  {"true", 0x0001},
    };
    for (const auto& row : rows) {
        const auto start = parse_server_message(
            std::string(R"({"type":"StartMatch","seed":7,"local_seats_mask":)") + row.value + "}");
        EXPECT_EQ(start.kind, kStartMatch) << row.value;
        EXPECT_EQ(start.refusal, "") << row.value;
        EXPECT_EQ(start.local_seats_mask, row.mask) << row.value;
        EXPECT_EQ(start.seed, 7u) << row.value;
    }
}

// Missing fields keep their defaults: your_seat -1 and empty strings. Roster and candidate entries
// that are not objects (7, "x") are skipped. A roster entry without is_host or rtt_to_host_ms gets
// false and -1.
TEST(LobbyMessages, EveryKindFillsItsFields) {
    auto created = parse_server_message(R"({"type":"LobbyCreated"})");
    EXPECT_EQ(created.kind, kLobbyCreated);
    EXPECT_EQ(created.your_seat, -1);
    EXPECT_EQ(created.code, "");
    created = parse_server_message(
        R"({"type":"LobbyCreated","code":"ABC234","lobby_id":"L","host_token":"T","your_seat":0})");
    EXPECT_EQ(created.code, "ABC234");
    EXPECT_EQ(created.lobby_id, "L");
    EXPECT_EQ(created.host_token, "T");
    EXPECT_EQ(created.your_seat, 0);

    const auto joined = parse_server_message(
        R"({"type":"JoinAccepted","lobby_id":"L","your_seat":1,"roster":[)"
        R"({"seat":0,"name":"Ann","ready":false,"is_host":true,"rtt_to_host_ms":12},)"
        R"(7,{"seat":1,"name":"Bob","ready":true}],)"
        R"("host_candidates":[{"kind":"host","addr":"1.2.3.4:5"},"x"]})");
    EXPECT_EQ(joined.kind, kJoinAccepted);
    EXPECT_EQ(joined.your_seat, 1);
    EXPECT_EQ(joined.roster,
              (std::vector<RosterEntry>{{0, "Ann", false, true, 12}, {1, "Bob", true, false, -1}}));
    EXPECT_EQ(joined.host_candidates, (std::vector<PeerCandidate>{{"host", "1.2.3.4:5", ""}}));

    const auto listed = parse_server_message(
        R"({"type":"PublicList","lobbies":[{"code":"A","name":"n","players":2,"max":4},)"
        R"({"build_ok":false}]})");
    // A lobby entry without build_ok counts as true. Missing strings stay empty and missing
    // numbers stay 0.
    EXPECT_EQ(listed.lobbies,
              (std::vector<PublicLobbyEntry>{{"A", "n", 2, 4, true}, {"", "", 0, 0, false}}));
    // A lobbies or roster value that is not an array leaves the list empty rather than refusing
    // the message.
    EXPECT_TRUE(parse_server_message(R"({"type":"PublicList","lobbies":{}})").lobbies.empty());
    EXPECT_TRUE(parse_server_message(R"({"type":"RosterUpdate","roster":"x"})").roster.empty());

    const auto peer = parse_server_message(
        R"({"type":"PeerCandidates","seat":2,"list":[{"kind":"reflexive","addr":"a:1","alloc":"z"}]})");
    EXPECT_EQ(peer.candidates_seat, 2);
    EXPECT_EQ(peer.candidates, (std::vector<PeerCandidate>{{"reflexive", "a:1", "z"}}));

    const auto reanchor = parse_server_message(
        R"({"type":"ReanchorAccepted","code":"C","lobby_id":"L","host_token":"T2"})");
    EXPECT_EQ(reanchor.kind, kReanchorAccepted);
    EXPECT_EQ(reanchor.host_token, "T2");
    const auto relay = parse_server_message(
        R"({"type":"RelayAllocated","relay_addr":"127.0.0.1:9","alloc_id":"00ff"})");
    EXPECT_EQ(relay.relay_addr, "127.0.0.1:9");
    EXPECT_EQ(relay.alloc_id, "00ff");
    const auto chat = parse_server_message(R"({"type":"Chat","seat":3,"name":"N","text":"T"})");
    EXPECT_EQ(chat.chat_seat, 3);
    EXPECT_EQ(chat.chat_name, "N");
    EXPECT_EQ(chat.chat_text, "T");
    const auto error = parse_server_message(R"({"type":"Error","code":"full","message":"m"})");
    EXPECT_EQ(error.kind, kLobbyError);
    EXPECT_EQ(error.error_code, "full");
    EXPECT_EQ(error.error_message, "m");
    EXPECT_EQ(parse_server_message(R"({"type":"JoinRejected","reason":"full"})").reason, "full");
}

// On success the nonce is always written, becoming "" when absent, and a null address pointer is
// accepted.
TEST(LobbyMessages, StunReplies) {
    std::string nonce = "unchanged";
    std::string address = "unchanged";
    EXPECT_TRUE(parse_stun_reply(R"({"type":"StunReply","nonce":"n","your_addr":"1.2.3.4:5"})",
                                 &nonce, &address));
    EXPECT_EQ(nonce, "n");
    EXPECT_EQ(address, "1.2.3.4:5");
    EXPECT_TRUE(parse_stun_reply(R"({"type":"StunReply","your_addr":"a:1"})", &nonce, nullptr));
    EXPECT_EQ(nonce, "");
    // Both outputs are reset to a known text so the failures below can be shown to write nothing.
    nonce = address = "unchanged";
    for (const std::string text :
         {R"({"type":"StunReply","your_addr":""})", R"({"type":"StunReply"})",
          R"({"type":"StunReply","your_addr":5})",
          R"({"type":"StunReply","your_addr":"a:1","nonce":3})",
          R"({"type":"StunReplyX","your_addr":"a:1"})", R"({"type":7,"your_addr":"a:1"})",
          R"(["StunReply"])", "junk"}) {
        // Each failing text leaves both outputs untouched: an empty, missing or non-string
        // address, a non-string nonce, another type, a non-object or junk.
        EXPECT_FALSE(parse_stun_reply(text, &nonce, &address)) << text;
    }
    EXPECT_EQ(nonce, "unchanged");
    EXPECT_EQ(address, "unchanged");
}

// Bytes outside printable ASCII (tab, newline, DEL, é's two bytes) are dropped first. The text is
// then cut to max, and only after that are its edges trimmed. This is why 20 spaces before "abc",
// cut to 16, leave nothing, while "ab\ncd" becomes "abcd" and then "abc". Inner spaces stay.
TEST(LobbyText, Sanitiser) {
    const struct {
        std::string text;
        std::uint64_t max;
        std::string expected;
    } rows[] = {
        {"  Ann  ", 16, "Ann"},
        {std::string(20, ' ') + "abc", 16, ""},
        {"a\tb\x7F"
         "c\xC3\xA9"
         "d",
         120, "abcd"},
        {"", 16, ""},
        {"   ", 16, ""},
        {" x y ", 16, "x y"},
        {std::string(130, 'x'), 120, std::string(120, 'x')},
        {"abcdef", 3, "abc"},
        {"ab\ncd", 3, "abc"},
    };
    for (const auto& row : rows) EXPECT_EQ(sanitize_lobby_text(row.text, row.max), row.expected);
    // Chat names are cut at 16 characters and chat text at 120.
    EXPECT_EQ(sanitize_chat_name(std::string(20, 'n')), std::string(16, 'n'));
    EXPECT_EQ(sanitize_chat_text(std::string(200, 't')), std::string(120, 't'));
}

}  // namespace
}  // namespace zephon::net
