// The server's start as the room sees it: every start the flow cannot play is shown as
// "BAD MATCH START FROM SERVER" in the step that brings it, never as a failure of the
// path search that would follow, and the log names what was wrong with it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/platform/log.h"
#include "netplay/lobby_room.h"
#include "tests/net_flow/flow_fixture.h"

namespace zephon::game {
namespace {

using net::testing::FlowUnderTest;

std::vector<std::string> g_log;
void capture(std::uint8_t, const std::string_view& text) { g_log.emplace_back(text); }

struct LogCapture {
    LogCapture() {
        g_log.clear();
        log_sink = capture;
    }
    ~LogCapture() { log_sink = saved; }
    bool has(const std::string& part) const {
        for (const std::string& line : g_log) {
            if (line.find(part) != std::string::npos) return true;
        }
        return false;
    }
    LogSink saved = log_sink;
};

TEST(RoomStart, EveryFaultOfTheServersStartIsShownAsSuch) {
    struct Case {
        const char* start;   // the StartMatch's keys besides "type"
        const char* logged;  // empty: a start the room connects with
        int seat = 1;        // this machine's, in a roster of seats 0, 1 and 2
    };
    const Case cases[] = {
        {R"("seed":5,"seat_assign":[0,1],"local_seats_mask":2,"input_delay":2)", ""},
        {R"("seed":5,"seat_assign":[0,1],"local_seats_mask":2,"topology":{"hub_seat":1})", ""},
        // Seats.
        {R"("seed":5,"seat_assign":[1],"local_seats_mask":2,"topology":{"hub_seat":1})",
         "fewer than two seats"},
        {R"("seed":5,"seat_assign":[0,1,10],"local_seats_mask":2)", "seat 10 is not a seat"},
        {R"("seed":5,"seat_assign":[0,1,-1],"local_seats_mask":2)", "seat -1 is not a seat"},
        {R"("seed":5,"seat_assign":[0,1,1],"local_seats_mask":2)", "seat 1 is listed twice"},
        {R"("seed":5,"seat_assign":[0,2],"local_seats_mask":2)", "seat 1 is not a seat of"},
        // The local seat mask.
        {R"("seed":5,"seat_assign":[0,1],"input_delay":2)", "leave out this machine's seat"},
        {R"("seed":5,"seat_assign":[0,1],"local_seats_mask":1)", "leave out this machine's"},
        {R"("seed":5,"seat_assign":[0,1],"local_seats_mask":6)", "seats outside the match"},
        {R"("seed":5,"seat_assign":[0,1],"local_seats_mask":1026)", "seats outside the match"},
        {R"("seed":5,"seat_assign":[0,1],"local_seats_mask":"2")", "\"local_seats_mask\""},
        // Other members' seats; a listed seat that no member holds may be this machine's.
        {R"("seed":5,"seat_assign":[0,1,2],"local_seats_mask":6)",
         "seat 1, which the roster gives to another member", 2},
        {R"("seed":5,"seat_assign":[0,1,2],"local_seats_mask":5)",
         "seat 0, which the roster gives to another member", 2},
        {R"("seed":5,"seat_assign":[0,1,2],"local_seats_mask":7)", "seat 0, which the roster", 2},
        {R"("seed":5,"seat_assign":[0,1,2,3],"local_seats_mask":12)", "", 2},
        // The hub seat.
        {R"("seed":5,"seat_assign":[1,2],"local_seats_mask":2)", "hub seat 0 is not"},
        {R"("seed":5,"seat_assign":[0,1],"local_seats_mask":2,"topology":{"hub_seat":7})",
         "hub seat 7 is not"},
        {R"("seed":5,"seat_assign":[0,1],"local_seats_mask":2,"topology":{"hub_seat":"0"})",
         "\"hub_seat\""},
        // The input delay and the seed.
        {R"("seed":5,"seat_assign":[0,1],"local_seats_mask":2,"input_delay":"2")",
         "\"input_delay\""},
        {R"("seed":5,"seat_assign":[0,1],"local_seats_mask":2,"input_delay":1e12)",
         "\"input_delay\""},
        {R"("seed":-1.5,"seat_assign":[0,1],"local_seats_mask":2)", "\"seed\""},
        {R"("seed":"5","seat_assign":[0,1],"local_seats_mask":2)", "\"seed\""},
        {R"("seed":null,"seat_assign":[0,1],"local_seats_mask":2)", "\"seed\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.start) + " at seat " + std::to_string(c.seat));
        FlowUnderTest t;
        // Three listed machines: a roster that a path search could use.
        t.join_lobby(c.seat, 3);
        LobbyRoomState state;
        state.flow = t.flow.get();
        const LogCapture log;
        t.server.push_raw(std::string(R"({"type":"StartMatch",)") + c.start + "}");
        EXPECT_FALSE(lobby_room_step(state, t.now, nullptr));
        if (*c.logged == '\0') {
            EXPECT_EQ(state.failure_text, "");
            EXPECT_EQ(t.flow->state, net::kFlowConnecting);
            continue;
        }
        EXPECT_EQ(state.failure_text, "BAD MATCH START FROM SERVER");
        EXPECT_EQ(t.flow->state, net::kFlowFailed);
        EXPECT_TRUE(log.has("lobby: refused the server's start: "))
            << testing::PrintToString(g_log);
        EXPECT_TRUE(log.has(c.logged)) << testing::PrintToString(g_log);
        // Later steps change nothing: the first reason stays.
        t.now += 10000;
        EXPECT_FALSE(lobby_room_step(state, t.now, nullptr));
        EXPECT_EQ(state.failure_text, "BAD MATCH START FROM SERVER");
    }
}

}  // namespace
}  // namespace zephon::game
