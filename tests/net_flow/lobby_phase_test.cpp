// The lobby phase: requests, the server's answers and errors, chat and heartbeats.

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "data/platform/log.h"
#include "tests/net_flow/flow_fixture.h"

namespace zephon::net::testing {
namespace {

// create() opens the link right away, so connect_calls is already set before any step, using the
// URL from flow_config.
TEST(LobbyPhase, RequestGoesOutOnceAfterTheConnectionOpens) {
    FlowUnderTest t;
    t.flow->create("ROOM", true, 3);
    EXPECT_EQ(t.flow->state, kFlowRequesting);
    ASSERT_EQ(t.server.connect_calls, std::vector<std::string>{"ws://127.0.0.1:1/ws"});
    // While server.connected is false, steps send nothing: the request is held until the link is
    // open.
    for (int i = 0; i < 3; ++i) t.step();
    EXPECT_TRUE(t.server.sent.empty());
    t.server.connected = true;
    // Two steps after the link opens check that the request is not sent again; exactly one
    // CreateLobby is expected.
    t.step();
    t.step();
    const auto creates = t.server.of_type("CreateLobby");
    ASSERT_EQ(creates.size(), 1u);
    // The bool passed to create() picks the visibility, so true gives "public", and build_hash
    // 0x00C0FFEE goes out as the string "0x00C0FFEE".
    EXPECT_EQ(creates[0]["visibility"], "public");
    EXPECT_EQ(creates[0]["max_seats"], 3);
    EXPECT_EQ(creates[0].value("player", ""), "ANNA");
    EXPECT_EQ(creates[0].value("build_hash", ""), "0x00C0FFEE");
    EXPECT_EQ(t.server.sent.size(), 1u);  // not seated: no heartbeat yet
}

// Each request kind is tried twice, once from kFlowInLobby, where it is ignored, and once from
// kFlowFailed, where it is taken at once.
TEST(LobbyPhase, RequestsOnlyFromIdleOrFailed) {
    struct Case {
        const char* name;
        void (*request)(LobbyFlow&);
        const char* type;
    };
    const Case cases[] = {
        {"create", [](LobbyFlow& f) { f.create("X", false, 2); }, "CreateLobby"},
        {"join", [](LobbyFlow& f) { f.join("WXYZ"); }, "JoinByCode"},
        {"browse", [](LobbyFlow& f) { f.browse(); }, "ListPublic"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // In a lobby: nothing happens.
        FlowUnderTest in_lobby;
        in_lobby.host_lobby();
        // For the "create" case host_lobby() has already sent one CreateLobby, so the count after
        // the request is compared with this count, not with zero.
        const auto before = in_lobby.server.of_type(c.type).size();
        c.request(*in_lobby.flow);
        in_lobby.step();
        EXPECT_EQ(in_lobby.flow->state, kFlowInLobby);
        EXPECT_EQ(in_lobby.server.of_type(c.type).size(), before);

        // Failed: the error is cleared and the request starts over.
        FlowUnderTest failed;
        failed.server.connected = true;
        // A rejected join is the shortest way into kFlowFailed with error_text set.
        failed.flow->join("NOPE");
        failed.step();
        failed.server.push({{"type", "JoinRejected"}, {"reason", "gone"}});
        failed.step();
        ASSERT_EQ(failed.flow->state, kFlowFailed);
        c.request(*failed.flow);
        // The error is cleared and the state changes inside the request call itself; the step that
        // follows is only needed to send the message.
        EXPECT_EQ(failed.flow->error_text, "");
        EXPECT_EQ(failed.flow->state, kFlowRequesting);
        failed.step();
        EXPECT_FALSE(failed.server.of_type(c.type).empty());
    }
}

// Each PublicList sets the state back to idle, adds one to list_generation and replaces
// public_lobbies, so its size stays 1 across rounds while build_ok follows the latest list.
TEST(LobbyPhase, BrowseTwiceCountsListGenerations) {
    FlowUnderTest t;
    t.server.connected = true;
    for (int round = 1; round <= 2; ++round) {
        t.flow->browse();
        t.step();
        t.server.push({{"type", "PublicList"},
                       {"lobbies",
                        {{{"code", "AB12"},
                          {"name", "R"},
                          {"players", 1},
                          {"max", 2},
                          {"build_ok", round == 1}}}}});
        t.step();
        EXPECT_EQ(t.flow->state, kFlowIdle);
        EXPECT_EQ(t.flow->list_generation, round);
        ASSERT_EQ(t.flow->public_lobbies.size(), 1u);
        EXPECT_EQ(t.flow->public_lobbies[0].build_ok, round == 1);
    }
    EXPECT_EQ(t.server.of_type("ListPublic").size(), 2u);
}

TEST(LobbyPhase, JoinRejectionTexts) {
    // The flow maps each reason code to its own text. An empty reason shows the same text as
    // "not_found".
    const std::pair<const char*, const char*> cases[] = {
        {"build_mismatch", "VERSION MISMATCH - UPDATE THE GAME"},
        {"full", "LOBBY IS FULL"},
        {"in_progress", "MATCH ALREADY STARTED"},
        {"not_found", "LOBBY NOT FOUND"},
        {"", "LOBBY NOT FOUND"},
    };
    for (const auto& [reason, text] : cases) {
        SCOPED_TRACE(reason);
        FlowUnderTest t;
        t.server.connected = true;
        t.flow->join("ABCD");
        t.step();
        t.server.push({{"type", "JoinRejected"}, {"reason", reason}});
        t.step();
        EXPECT_EQ(t.flow->state, kFlowFailed);
        EXPECT_EQ(t.flow->error_text, text);
    }
}

// A link that never opens, or that ends, fails the states that wait on the server with
// the link's reason in words; what the server said before it went comes first.
TEST(LobbyPhase, ALostLinkFailsTheLobbyPhaseWithItsReason) {
    struct Case {
        const char* name;
        void (*setup)(FlowUnderTest&);
        LobbyLinkFailure failure;
        std::uint8_t state;
        const char* text;
    };
    const Case cases[] = {
        {"never found", [](FlowUnderTest& t) { t.flow->create("X", false, 2); },
         LobbyLinkFailure::kNotFound, kFlowFailed, "SERVER NOT FOUND"},
        {"refused", [](FlowUnderTest& t) { t.flow->join("ABCD"); }, LobbyLinkFailure::kRefused,
         kFlowFailed, "SERVER REFUSED THE CONNECTION"},
        {"certificate", [](FlowUnderTest& t) { t.flow->browse(); },
         LobbyLinkFailure::kCertificateWrongName, kFlowFailed,
         "SERVER CERTIFICATE HAS THE WRONG NAME"},
        {"insecure", [](FlowUnderTest& t) { t.flow->browse(); }, LobbyLinkFailure::kInsecureAddress,
         kFlowFailed, "INSECURE SERVER ADDRESS REFUSED"},
        {"lost in the lobby", [](FlowUnderTest& t) { t.host_lobby(); }, LobbyLinkFailure::kLost,
         kFlowFailed, "CONNECTION TO THE SERVER LOST"},
        {"bad data in the lobby", [](FlowUnderTest& t) { t.join_lobby(1); },
         LobbyLinkFailure::kBadData, kFlowFailed, "BAD DATA FROM THE SERVER"},
        {"rejected, then closed",
         [](FlowUnderTest& t) {
             t.server.connected = true;
             t.flow->join("ABCD");
             t.step();
             // There is no step after this push, so the rejection and the closed link are both
             // seen in the one step the loop makes.
             t.server.push({{"type", "JoinRejected"}, {"reason", "full"}});
         },
         LobbyLinkFailure::kLost, kFlowFailed, "LOBBY IS FULL"},
        {"idle after a list",
         [](FlowUnderTest& t) {
             t.server.connected = true;
             t.flow->browse();
             t.step();
             t.server.push({{"type", "PublicList"}, {"lobbies", nlohmann::json::array()}});
             t.step();
         },
         LobbyLinkFailure::kLost, kFlowIdle, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FlowUnderTest t;
        c.setup(t);
        // Each setup leaves a link that is open or being opened; clearing connected and setting
        // failed makes the next step see it end with that reason.
        t.server.connected = false;
        t.server.failed = c.failure;
        t.step();
        EXPECT_EQ(t.flow->state, c.state);
        EXPECT_EQ(t.flow->error_text, c.text);
        // Only the idle case goes on, to check that a later request fails on the dead link.
        if (c.state != kFlowIdle) continue;
        // The next request finds the link gone and fails at once.
        t.flow->browse();
        t.step();
        EXPECT_EQ(t.flow->state, kFlowFailed);
        EXPECT_EQ(t.flow->error_text, "CONNECTION TO THE SERVER LOST");
    }
}

TEST(LobbyPhase, ErrorTextsAndWhetherTheLobbyIsKept) {
    struct Case {
        const char* code;
        const char* message;
        const char* text;
        std::uint8_t state;
    };
    // Known codes get fixed texts and ignore the message, as "x" for not_all_ready shows. For
    // rate_limited the server's message is shown if it is non-empty, else the code itself. Of
    // these cases only build_mismatch leaves the lobby.
    const Case cases[] = {
        {"not_all_ready", "x", "ALL PLAYERS MUST BE READY", kFlowInLobby},
        {"not_enough_players", "", "NEED AT LEAST TWO PLAYERS", kFlowInLobby},
        {"build_mismatch", "", "VERSION MISMATCH - UPDATE THE GAME", kFlowFailed},
        {"rate_limited", "Slow down, please!", "Slow down, please!", kFlowInLobby},
        {"rate_limited", "", "rate_limited", kFlowInLobby},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        FlowUnderTest t;
        t.host_lobby();
        t.server.push({{"type", "Error"}, {"code", c.code}, {"message", c.message}});
        t.step();
        EXPECT_EQ(t.flow->error_text, c.text);
        EXPECT_EQ(t.flow->state, c.state);
    }
}

TEST(LobbyPhase, CreatedJoinedRosterAndReanchor) {
    FlowUnderTest host;
    host.host_lobby(0);
    EXPECT_EQ(host.flow->state, kFlowInLobby);
    EXPECT_EQ(host.flow->lobby_code, "ABCD");
    EXPECT_EQ(host.flow->lobby_id(), "L1");
    ASSERT_EQ(host.flow->roster.size(), 1u);
    // The host's own roster entry is built locally, with the configured name "ANNA", ready false,
    // host true and no round-trip time (-1).
    EXPECT_EQ(host.flow->roster[0], (RosterEntry{0, "ANNA", false, true, -1}));

    FlowUnderTest guest;
    guest.join_lobby(1, 3);
    EXPECT_EQ(guest.flow->my_seat, 1);
    EXPECT_EQ(guest.flow->host_seat, 0);
    // The last entry marked host wins; with none marked the host seat is kept.
    guest.server.push(
        {{"type", "RosterUpdate"}, {"roster", {roster_entry(0, true), roster_entry(2, true)}}});
    // Both updates are taken in one step. The first marks seats 0 and 2 as host and the last one
    // wins, so the host seat is 2. The second marks no host, so seat 2 is kept, and its one entry
    // becomes the whole roster.
    guest.server.push({{"type", "RosterUpdate"}, {"roster", {roster_entry(1, false)}}});
    guest.step();
    EXPECT_EQ(guest.flow->host_seat, 2);
    EXPECT_EQ(guest.flow->roster.size(), 1u);
    // The host left: this machine now hosts the lobby.
    guest.server.push(
        {{"type", "ReanchorAccepted"}, {"code", "EFGH"}, {"lobby_id", "L2"}, {"host_token", "T2"}});
    guest.step();
    // ReanchorAccepted makes my_seat (1) the host seat and replaces the code, the lobby id and the
    // host token.
    EXPECT_EQ(guest.flow->host_seat, 1);
    EXPECT_EQ(guest.flow->lobby_code, "EFGH");
    // start_match() sends at once without a step, and it uses the id and token from the reanchor.
    guest.flow->start_match();
    const auto starts = guest.server.of_type("StartMatch");
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0]["lobby_id"], "L2");
    EXPECT_EQ(starts[0]["host_token"], "T2");
}

TEST(LobbyPhase, StartMatchOnlyFromTheHostInTheLobby) {
    FlowUnderTest guest;
    guest.join_lobby(1);
    // A guest's start_match() sends nothing, since only the host seat may start.
    guest.flow->start_match();
    EXPECT_TRUE(guest.server.of_type("StartMatch").empty());

    FlowUnderTest host;
    host.host_lobby();
    host.flow->set_ready(true);
    host.flow->start_match();
    const auto starts = host.server.of_type("StartMatch");
    ASSERT_EQ(starts.size(), 1u);
    // The input delay sent is 2, and the ready flag set before goes out as its own SetReady.
    EXPECT_EQ(starts[0]["input_delay"], 2);
    EXPECT_EQ(host.server.of_type("SetReady").size(), 1u);
}

TEST(LobbyPhase, ChatLogKeepsEightLines) {
    FlowUnderTest t;
    t.host_lobby();
    for (int i = 0; i < 9; ++i) {
        t.server.push({{"type", "Chat"},
                       {"seat", i % 2},
                       {"name", "BO"},
                       {"text", "line " + std::to_string(i)}});
    }
    // Text that is only spaces is dropped. With eleven pushes this makes chat_count 10: nine
    // numbered lines plus "who?".
    t.server.push({{"type", "Chat"}, {"seat", 1}, {"name", "BO"}, {"text", "    "}});
    // A name made of control bytes is shown as "?", as the last log entry checks.
    t.server.push({{"type", "Chat"}, {"seat", 1}, {"name", "\x01\x02"}, {"text", "who?"}});
    t.step();
    EXPECT_EQ(t.flow->chat_count, 10);
    ASSERT_EQ(t.flow->chat_log.size(), 8u);
    EXPECT_EQ(t.flow->chat_log.front().text, "line 2");
    EXPECT_EQ(t.flow->chat_log.back(), (ChatLine{"?", "who?", 1}));
}

TEST(LobbyPhase, ChatBucketAllowsFourAtOnceThenOneEveryTwoSeconds) {
    FlowUnderTest t;
    // Chat needs a seat: before a lobby, send_chat fails.
    EXPECT_FALSE(t.flow->send_chat("not seated", t.now));
    t.host_lobby();
    EXPECT_FALSE(t.flow->send_chat("   ", t.now));
    // The text of only spaces was refused without using a token, so the bucket is still full.
    EXPECT_EQ(t.flow->chat_tokens(), LobbyFlow::kChatBucketMax);
    std::vector<bool> sent;
    for (int i = 0; i < 5; ++i) sent.push_back(t.flow->send_chat("hi", t.now));
    // A full bucket pays for four sends at the same instant; the fifth fails.
    EXPECT_EQ(sent, (std::vector<bool>{true, true, true, true, false}));
    EXPECT_FALSE(t.flow->send_chat("hi", t.now + 1999));
    // One token comes back after 2000 ms: at 1999 ms there is none, at 2000 ms there is one, and
    // it is spent at once.
    EXPECT_TRUE(t.flow->send_chat("hi", t.now + 2000));
    EXPECT_FALSE(t.flow->send_chat("hi", t.now + 2000));
    EXPECT_EQ(t.server.of_type("Chat").size(), 5u);
}

TEST(LobbyPhase, HeartbeatsOnlyOnceSeated) {
    FlowUnderTest t;
    t.server.connected = true;
    t.flow->join("ABCD");
    for (int i = 0; i < 4; ++i) {
        t.step();
        // Four steps 3000 ms apart, over 12 s, while only requesting: heartbeats are not sent
        // before a seat is taken.
        t.now += 3000;
    }
    EXPECT_TRUE(t.server.of_type("Heartbeat").empty());
    t.server.push({{"type", "JoinAccepted"},
                   {"lobby_id", "L1"},
                   {"your_seat", 1},
                   {"roster", {roster_entry(0, true), roster_entry(1, false)}}});
    const std::int64_t seated = t.now;
    std::vector<std::int64_t> beats;
    for (; t.now <= seated + 10000; t.now += 100) {
        const auto before = t.server.of_type("Heartbeat").size();
        t.step();
        // The JoinAccepted is read on the first step of this loop, and a heartbeat goes out in
        // that same step. After that one follows every 5000 ms, checked at 100 ms steps.
        if (t.server.of_type("Heartbeat").size() != before) beats.push_back(t.now - seated);
    }
    EXPECT_EQ(beats, (std::vector<std::int64_t>{0, 5000, 10000}));
}

// Collects what the flow logs while capture is installed as game::log_sink.
std::vector<std::string> g_log;
void capture(std::uint8_t, const std::string_view& text) { g_log.emplace_back(text); }

TEST(LobbyPhase, MalformedMessageIsLoggedAndOtherwiseIgnored) {
    FlowUnderTest t;
    t.host_lobby();
    const game::LogSink saved = game::log_sink;
    game::log_sink = capture;
    g_log.clear();
    // A seat given as a string makes the message malformed. Three bad inputs are fed here, but
    // exactly two log lines are expected.
    t.server.push_raw(R"({"type":"RosterUpdate","roster":[{"seat":"1"}]})");
    t.server.push_raw(R"({"type":"Chat","seat":"one","name":"A","text":"x"})");
    t.server.push_raw("not json at all");
    t.step();
    // The sink is put back before any ASSERT can return early, so capture never stays installed
    // for later tests.
    game::log_sink = saved;
    EXPECT_EQ(t.flow->state, kFlowInLobby);
    // The malformed Chat is not counted, and the state is unchanged.
    EXPECT_EQ(t.flow->chat_count, 0);
    ASSERT_EQ(g_log.size(), 2u);
    for (const std::string& line : g_log) {
        EXPECT_NE(line.find("lobby: ignored a malformed server message: "), std::string::npos)
            << line;
    }
}

}  // namespace
}  // namespace zephon::net::testing
