// Requests the matchmaker leaves unanswered, on the flow's virtual clock: a server that
// says nothing, or only what cannot be used, fails the request with a reason once the
// answer is late; what a server may send at any time neither answers nor breaks anything.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "net/answer_deadline.h"
#include "tests/net_flow/flow_fixture.h"
#include "tests/net_flow/flow_group.h"

namespace zephon::net::testing {
namespace {

constexpr std::int64_t kLate = AnswerDeadline::kAnswerMs;
const char* const kNoAnswer = "THE SERVER DOES NOT ANSWER";
const char* const kBadData = "BAD DATA FROM THE SERVER";

// What the server sends while the request waits, pushed before each step.
using Chatter = std::function<void(ScriptedServer&)>;

// Steps the flow every 100 ms from now to now + `ms`, the server chattering before each.
void wait(FlowUnderTest& t, std::int64_t ms, const Chatter& chatter) {
    for (const std::int64_t end = t.now + ms; t.now < end; t.now += 100) {
        chatter(t.server);
        t.step();
    }
}

TEST(AnswerWait, UnansweredRequestsFailWithTheirReason) {
    struct Request {
        const char* what;
        std::function<void(FlowUnderTest&)> send;
    };
    const Request requests[] = {
        {"create",
         [](FlowUnderTest& t) {
             t.server.connected = true;
             t.flow->create("ROOM", true, 4);
         }},
        {"join",
         [](FlowUnderTest& t) {
             t.server.connected = true;
             t.flow->join("ABCD");
         }},
        {"list",
         [](FlowUnderTest& t) {
             t.server.connected = true;
             t.flow->browse();
         }},
        {"start",
         [](FlowUnderTest& t) {
             t.host_lobby();
             t.flow->start_match();
         }},
    };
    struct Server {
        const char* what;
        Chatter chatter;
        const char* shown;
    };
    const Server servers[] = {
        {"silent", [](ScriptedServer&) {}, kNoAnswer},
        {"acknowledges and pushes only",
         [](ScriptedServer& s) {
             s.push({{"type", "HeartbeatAck"}});
             s.push({{"type", "Chat"}, {"seat", 1}, {"name", "BO"}, {"text", "hi"}});
         },
         kNoAnswer},
        {"text that is not JSON", [](ScriptedServer& s) { s.push_raw("\x01garbage{"); }, kBadData},
        {"unknown types",
         [](ScriptedServer& s) {
             s.push({{"type", "Welcome"}});
         },
         kBadData},
        {"malformed answers",
         [](ScriptedServer& s) { s.push_raw(R"({"type":"LobbyCreated","your_seat":"0"})"); },
         kBadData},
    };
    for (const Request& request : requests) {
        for (const Server& server : servers) {
            SCOPED_TRACE(std::string(request.what) + " / " + server.what);
            FlowUnderTest t;
            request.send(t);
            const std::uint8_t waiting = t.flow->state;
            const std::size_t beats = t.server.of_type("Heartbeat").size();
            wait(t, kLate, server.chatter);
            EXPECT_EQ(t.flow->state, waiting);
            EXPECT_EQ(t.flow->error_text, "");
            wait(t, 200, server.chatter);
            EXPECT_EQ(t.flow->state, kFlowFailed);
            EXPECT_EQ(t.flow->error_text, server.shown);
            // A seated flow keeps its heartbeats going while it waits.
            if (waiting == kFlowInLobby) {
                EXPECT_GT(t.server.of_type("Heartbeat").size(), beats);
            }
        }
    }
}

TEST(AnswerWait, AnsweredRequestsAndAnUnaskedLobbyWaitForGood) {
    const Chatter noise = [](ScriptedServer& s) {
        s.push_raw("not json");
        s.push({{"type", "HeartbeatAck"}});
    };
    // Answered: nothing is waited for any more, whatever the server says next.
    FlowUnderTest host;
    host.host_lobby();
    wait(host, 3 * kLate, noise);
    EXPECT_EQ(host.flow->state, kFlowInLobby);

    FlowUnderTest browser;
    browser.server.connected = true;
    browser.flow->browse();
    browser.step();
    browser.server.push({{"type", "PublicList"}, {"lobbies", nlohmann::json::array()}});
    browser.step();
    EXPECT_EQ(browser.flow->state, kFlowIdle);

    // A refused start is an answer; the host may ask again and is waited for anew.
    host.flow->start_match();
    host.server.push({{"type", "Error"}, {"code", "not_all_ready"}, {"message", ""}});
    wait(host, 3 * kLate, noise);
    EXPECT_EQ(host.flow->state, kFlowInLobby);
    EXPECT_EQ(host.flow->error_text, "ALL PLAYERS MUST BE READY");
    host.flow->start_match();
    wait(host, kLate + 200, noise);
    EXPECT_EQ(host.flow->error_text, kBadData);

    // A guest asks for nothing in the lobby: it waits for the host's start for as long as it
    // takes.
    FlowUnderTest guest;
    guest.join_lobby(1);
    wait(guest, 3 * kLate, noise);
    EXPECT_EQ(guest.flow->state, kFlowInLobby);
}

// A request the server refuses has nothing left to wait for: the refusal is shown at once.
TEST(AnswerWait, ARefusedRequestFailsWithTheServersText) {
    FlowUnderTest t;
    t.server.connected = true;
    t.flow->create("ROOM", true, 4);
    t.step();
    t.server.push({{"type", "Error"}, {"code", "rate_limited"}, {"message", "Slow down"}});
    t.step();
    EXPECT_EQ(t.flow->state, kFlowFailed);
    EXPECT_EQ(t.flow->error_text, "Slow down");
}

// A request that failed otherwise leaves no clock behind for the next one.
TEST(AnswerWait, ANewRequestIsNotFailedByTheLastOnesClock) {
    FlowUnderTest t;
    t.server.connected = true;
    t.flow->create("ROOM", true, 4);
    t.step();
    t.server.failed = LobbyLinkFailure::kLost;
    t.step();
    ASSERT_EQ(t.flow->state, kFlowFailed);
    t.server.failed = LobbyLinkFailure::kNone;
    t.server.connected = false;
    t.flow->browse();
    wait(t, 2 * kLate, [](ScriptedServer&) {});
    EXPECT_EQ(t.flow->state, kFlowRequesting);
}

TEST(AnswerWait, UnansweredRelayRequests) {
    // Before the match: the relay fallback fails the flow.
    FlowGroup blocked(2);
    blocked.silent = true;
    blocked.start(3, 0);
    ASSERT_TRUE(blocked.run([&] { return blocked.flow(1).state == kFlowAllocatingRelay; }));
    FlowUnderTest& waiting = blocked.member(1);
    wait(waiting, kLate + 200, [](ScriptedServer& s) { s.push({{"type", "Welcome"}}); });
    EXPECT_EQ(waiting.flow->state, kFlowFailed);
    EXPECT_EQ(waiting.flow->error_text, kBadData);

    // During the match: the relay is refused and the match keeps its path.
    FlowGroup two(2);
    two.start(1, 0);
    ASSERT_TRUE(two.run([&] { return two.all_in(kFlowConnected); }));
    FlowUnderTest& playing = two.member(1);
    playing.now = two.now;
    playing.flow->request_relay();
    wait(playing, kLate - 100, [](ScriptedServer&) {});
    EXPECT_FALSE(playing.flow->relay_refused);
    wait(playing, 200, [](ScriptedServer&) {});
    EXPECT_TRUE(playing.flow->relay_refused);
    EXPECT_EQ(playing.flow->state, kFlowConnected);
}

}  // namespace
}  // namespace zephon::net::testing
