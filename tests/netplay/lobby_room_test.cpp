// The lobby room: its view and key rules as tables over a real flow (a scripted server
// behind the flow's link, a loopback socket), the loop with pushed events, and pictures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "netplay/chat_overlay.h"
#include "netplay/lobby_room.h"
#include "presentation/ui/widget_drawing.h"
#include "tests/net_flow/flow_fixture.h"
#include "tests/netplay/page_bed.h"

namespace zephon::game {
namespace {

using namespace netplay_test;
using net::testing::FlowUnderTest;

// The aggregate takes seat, name, ready, host and then -1 in that order, so this helper's `host`
// and `ready` parameters are swapped into place; every row it builds carries -1 in the last field.
net::RosterEntry entry(int seat, const std::string& name, bool host = false, bool ready = false) {
    return net::RosterEntry{seat, name, ready, host, -1};
}

// Text with control bytes and UTF-8 in it, `size` bytes long.
std::string hostile_text(std::size_t size) {
    // The loop appends whole pieces, so the text reaches at least `size` bytes and can overrun it
    // by less than one piece.
    std::string text;
    const std::string piece = "\x01\x1B[2J\xC3\xA9N\x7F\n";
    while (text.size() < size) text += piece;
    return text;
}

// Members are built in declaration order before the constructor body runs, so `t.flow` already
// exists when the state is pointed at it; every key and step call in the tests then acts on that
// flow unless a test repoints `state.flow`.
struct Room : ::testing::Test {
    Room() { state.flow = t.flow.get(); }
    // This machine hosts a lobby for `expected` machines: the flow's "LobbyCreated".
    void host(int expected = 4) {
        // The flow is put in its lobby first, then the room info and the one-entry roster are set
        // over what the fixture left.
        t.host_lobby(0);
        info = LobbyRoomInfo{"", expected, true};
        t.flow->roster = {entry(0, "ANNA", true)};
    }
    void join() {
        // A joiner's info carries the typed code and an expected count of 0, so the row count
        // follows the roster alone.
        t.join_lobby(1);
        info = LobbyRoomInfo{"ABCD12", 0, false};
    }
    // The view is rebuilt from the current flow, state and info on each call, so tests change the
    // flow and then call this again.
    LobbyRoomView view() const { return lobby_room_view(bed.font, state, info); }
    bool key(SDL_Keycode k) { return lobby_room_key(state, k, &bed.sink); }

    PageBed bed;
    FlowUnderTest t;
    LobbyRoomState state;
    LobbyRoomInfo info;
};

TEST_F(Room, HostOfFourWithOnlyItself) {
    host(4);
    const LobbyRoomView v = view();
    ASSERT_TRUE(v.list);
    // The info's code is empty for a host, so the code in the title comes from the flow that
    // `host_lobby` set up, cut to four characters.
    EXPECT_EQ(v.title, "LOBBY CODE   ABCD");
    ASSERT_EQ(v.rows.size(), 4u);
    EXPECT_EQ(v.rows[0].number, "1");
    EXPECT_EQ(v.rows[0].name, "ANNA");
    EXPECT_EQ(v.rows[0].status, "HOST  WAITING");
    EXPECT_TRUE(v.rows[0].mine);
    EXPECT_FALSE(v.rows[0].open);
    for (int k = 1; k < 4; ++k) {
        EXPECT_EQ(v.rows[k].number, std::to_string(k + 1));
        EXPECT_EQ(v.rows[k].status, "OPEN");
        EXPECT_TRUE(v.rows[k].open);
    }
    std::string hints;
    for (const std::string& line : v.hints) hints += line + "|";
    EXPECT_NE(hints.find("SPACE = READY"), std::string::npos);
    EXPECT_NE(hints.find("ENTER = START"), std::string::npos);
    EXPECT_EQ(hints.find("(HOST STARTS THE MATCH)"), std::string::npos);
}

TEST_F(Room, JoinerWithoutCodeOrRoster) {
    join();
    t.flow->roster.clear();
    const LobbyRoomView v = view();
    // The title shows dashes even though the info holds "ABCD12": it reads the flow's code, which
    // the joiner does not have here.
    EXPECT_EQ(v.title, "LOBBY CODE   ------");
    ASSERT_EQ(v.rows.size(), 1u);
    EXPECT_EQ(v.rows[0].number, "1");
    EXPECT_EQ(v.rows[0].status, "OPEN");
    std::string hints;
    for (const std::string& line : v.hints) hints += line + "|";
    EXPECT_EQ(hints.find("ENTER = START"), std::string::npos);
    EXPECT_NE(hints.find("(HOST STARTS THE MATCH)"), std::string::npos);
}

// Each case sets the flow state, hosting flag and failure text, then expects the message box
// instead of the list. Idle shows the same lines as Requesting, and a failure text replaces the
// list even while the flow is in the lobby.
TEST_F(Room, MessageBoxesByState) {
    struct Case {
        std::uint8_t flow_state;
        bool hosting;
        const char* failure;
        const char* line1;
        const char* line2;
    };
    const Case cases[] = {
        {net::kFlowRequesting, true, "", "HOSTING A GAME", "CONTACTING THE SERVER..."},
        {net::kFlowRequesting, false, "", "JOINING ABCD12", "CONTACTING THE SERVER..."},
        {net::kFlowIdle, false, "", "JOINING ABCD12", "CONTACTING THE SERVER..."},
        {net::kFlowConnecting, false, "", "STARTING MATCH", "CONNECTING TO PLAYERS..."},
        {net::kFlowAllocatingRelay, true, "", "STARTING MATCH", "CONNECTING TO PLAYERS..."},
        {net::kFlowVerifying, true, "", "STARTING MATCH", "CONNECTING TO PLAYERS..."},
        {net::kFlowInLobby, true, "LOBBY IS FULL", "NETWORK ERROR", "LOBBY IS FULL"},
    };
    for (const Case& c : cases) {
        t.flow->state = c.flow_state;
        // The failure text is assigned in every case, so no earlier case's failure carries over
        // into the next view.
        info = LobbyRoomInfo{c.hosting ? "" : "ABCD12", 0, c.hosting};
        state.failure_text = c.failure;
        const LobbyRoomView v = view();
        EXPECT_FALSE(v.list) << c.line1;
        EXPECT_EQ(v.line1, c.line1);
        EXPECT_EQ(v.line2, c.line2);
    }
}

TEST_F(Room, SpaceTogglesReadinessWithTheHintsInPlace) {
    join();
    const std::vector<std::string> before = view().hints;
    // Space and R both toggle readiness: the first sends ready true, the second false, and each
    // plays sound 10.
    EXPECT_FALSE(key(SDLK_SPACE));
    const std::vector<std::string> after = view().hints;
    EXPECT_FALSE(key(SDLK_R));
    const auto sent = t.server.of_type("SetReady");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0]["ready"], true);
    EXPECT_EQ(sent[1]["ready"], false);
    EXPECT_EQ(bed.sink.played, (std::vector<int>{10, 10}));

    ASSERT_EQ(before.size(), after.size());
    // `rfind(x, 0) == 0` is a prefix test; only the first hint line may change, so the rows below
    // keep their place on screen.
    EXPECT_EQ(before[0].rfind("SPACE = READY", 0), 0u);
    EXPECT_EQ(after[0].rfind("SPACE = NOT READY", 0), 0u);
    for (std::size_t i = 1; i < before.size(); ++i) EXPECT_EQ(before[i], after[i]) << i;
}

TEST_F(Room, OnlyTheHostStartsAndOnlyInTheLobby) {
    join();
    // A joiner's Return sends no StartMatch and plays sound 40 instead.
    EXPECT_FALSE(key(SDLK_RETURN));
    EXPECT_TRUE(t.server.of_type("StartMatch").empty());
    EXPECT_EQ(bed.sink.played, std::vector<int>{40});

    // While the peers connect Return and Space do nothing; Escape still leaves.
    for (const std::uint8_t s :
         {net::kFlowConnecting, net::kFlowAllocatingRelay, net::kFlowVerifying}) {
        t.flow->state = s;
        bed.sink.played.clear();
        EXPECT_FALSE(key(SDLK_RETURN));
        EXPECT_FALSE(key(SDLK_SPACE));
        EXPECT_TRUE(bed.sink.played.empty());
        EXPECT_TRUE(key(SDLK_ESCAPE));
        EXPECT_EQ(bed.sink.played, std::vector<int>{20});
    }
    EXPECT_TRUE(t.server.of_type("SetReady").empty());

    // A second flow that hosts; repointing the state makes the next keys act on it while the
    // joiner's flow stays untouched.
    FlowUnderTest host_flow;
    host_flow.host_lobby(0);
    state.flow = host_flow.flow.get();
    bed.sink.played.clear();
    EXPECT_FALSE(key(SDLK_KP_ENTER));
    EXPECT_EQ(host_flow.server.of_type("StartMatch").size(), 1u);
    EXPECT_EQ(bed.sink.played, std::vector<int>{10});

    // A refused start keeps the lobby and shows the reason under the hints until the next
    // start.
    host_flow.server.push({{"type", "Error"}, {"code", "not_all_ready"}, {"message", "x"}});
    // After the step the Error leaves the flow in the lobby, and the view maps the "not_all_ready"
    // code to the hint text checked below.
    host_flow.step();
    ASSERT_EQ(host_flow.flow->state, net::kFlowInLobby);
    LobbyRoomView v = view();
    ASSERT_TRUE(v.list);
    EXPECT_EQ(v.hints.back(), "ALL PLAYERS MUST BE READY");
    // Sending the next start clears the reason, so the last hint line returns to a normal hint.
    key(SDLK_RETURN);
    EXPECT_EQ(host_flow.server.of_type("StartMatch").size(), 2u);
    v = view();
    EXPECT_NE(v.hints.back(), "ALL PLAYERS MUST BE READY");
}

TEST_F(Room, AFailureIsShownOnceUntilDismissed) {
    join();
    t.flow->state = net::kFlowFailed;
    t.flow->error_text.clear();
    // Two steps on a failed flow with no error text give "CONNECTION FAILED" but play sound 20
    // only once.
    EXPECT_FALSE(lobby_room_step(state, 2000, &bed.sink));
    EXPECT_FALSE(lobby_room_step(state, 2016, &bed.sink));
    EXPECT_EQ(state.failure_text, "CONNECTION FAILED");
    EXPECT_EQ(view().line1, "NETWORK ERROR");
    EXPECT_EQ(bed.sink.played, std::vector<int>{20});
    // An ordinary key while the failure shows plays sound 20 again and leaves the page; Space
    // dismisses it silently and returns true.
    EXPECT_FALSE(key(SDLK_A));
    EXPECT_EQ(bed.sink.played, (std::vector<int>{20, 20}));
    EXPECT_TRUE(key(SDLK_SPACE));
    EXPECT_EQ(bed.sink.played.size(), 2u);

    // A server's error text is cleaned and cut to one line of the box.
    LobbyRoomState other{t.flow.get(), nullptr, {}, {}, false};
    t.flow->error_text = hostile_text(10000);
    lobby_room_step(other, 2032, nullptr);
    EXPECT_LE(other.failure_text.size(), kShownErrorLength);
    // Only the printable ASCII letters of the piece may survive the cleaning.
    EXPECT_EQ(other.failure_text.find_first_not_of("[2JN"), std::string::npos);
}

TEST_F(Room, StartsOnlyWithSeatsAMatchCanUse) {
    struct Case {
        std::uint16_t local, all;
        bool usable;
    };
    // These rows reject an empty local mask, a match of one seat, a local seat outside all seats
    // and any seat above 9.
    const Case cases[] = {
        {0x001, 0x003, true},  {0x002, 0x3FF, true}, {0x006, 0x007, true},
        {0x000, 0x003, false},  // no "local_seats_mask": this machine plays no seat
        {0x001, 0x001, false},  // one seat alone
        {0x004, 0x003, false},  // outside all seats
        {0x400, 0x403, false},  // above seat 9
    };
    for (const Case& c : cases) {
        EXPECT_EQ(usable_match_seats(c.local, c.all), c.usable) << c.local << " " << c.all;
    }

    host();
    t.flow->seed = 77;
    t.flow->local_seats = 0;
    t.flow->all_seats = 0x003;
    // A Connected flow whose local mask is 0 is refused on the step with the failure text and
    // sound 20 rather than started.
    t.flow->state = net::kFlowConnected;
    EXPECT_FALSE(lobby_room_step(state, 3000, &bed.sink));
    EXPECT_EQ(state.failure_text, "BAD MATCH START FROM SERVER");
    EXPECT_EQ(bed.sink.played, std::vector<int>{20});

    state.failure_text.clear();
    t.flow->local_seats = 0x001;
    // With a usable mask the same step returns the start, copying seed and masks from the flow;
    // `is_host` is true because `host()` made this machine the host.
    const std::optional<LobbyStart> start = lobby_room_step(state, 3016, &bed.sink);
    ASSERT_TRUE(start);
    EXPECT_TRUE(start->started);
    EXPECT_TRUE(start->is_host);
    EXPECT_EQ(start->seed, 77u);
    EXPECT_EQ(start->local_seats, 0x001);
    EXPECT_EQ(start->all_seats, 0x003);
}

// The server's start as it arrives: a mask naming seats above 9 is refused with a failure
// instead of waiting for good.
TEST(RoomStart, ServerMasksAboveSeatNineShowTheFailure) {
    const struct {
        int mask;
        bool refused;
    } rows[] = {{0x002, false}, {0x400, true}, {0x402, true}, {0x10002, false}, {-1, true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.mask);
        FlowUnderTest t;
        t.join_lobby(1);
        LobbyRoomState state;
        state.flow = t.flow.get();
        t.server.push({{"type", "StartMatch"},
                       {"seed", 5},
                       {"seat_assign", {0, 1}},
                       {"local_seats_mask", row.mask},
                       {"input_delay", 2}});
        EXPECT_FALSE(lobby_room_step(state, t.now, nullptr));
        EXPECT_EQ(t.flow->state, row.refused ? net::kFlowFailed : net::kFlowConnecting);
        EXPECT_EQ(state.failure_text, row.refused ? "BAD MATCH START FROM SERVER" : "");
    }
}

TEST_F(Room, HostileRosterAndCodes) {
    join();
    t.flow->lobby_code = hostile_text(5000);
    t.flow->roster.clear();
    // Fifty entries, each name 3000 bytes of hostile text, test the row cap and the name cut
    // together.
    for (int s = 0; s < 50; ++s) t.flow->roster.push_back(entry(s, hostile_text(3000), s == 0));
    const LobbyRoomView v = view();
    ASSERT_EQ(v.rows.size(), static_cast<std::size_t>(kRoomMaxRows));
    EXPECT_LE(v.title.size(), std::string("LOBBY CODE   ").size() + kShownCodeLength);
    for (const RoomRow& row : v.rows) {
        EXPECT_LE(row.name.size(), 20u);
        EXPECT_EQ(row.name.find_first_not_of("[2JN"), std::string::npos) << row.name;
    }
    // The Requesting state switches the view to the message box, whose first line carries the
    // info's code, so that code is cut too.
    t.flow->state = net::kFlowRequesting;
    info.code = hostile_text(400);
    EXPECT_LE(view().line1.size(), std::string("JOINING ").size() + kShownCodeLength);
}

// The loop: pushed events, the chat in front, and the start taken before any drawing.
TEST_F(Room, LoopKeysGoThroughTheChatFirst) {
    join();
    // A held Space toggles once.
    bed.push(test::key_down(SDLK_SPACE));
    bed.push(test::key_down(SDLK_SPACE, SDL_KMOD_NONE, true));
    bed.push(test::key_down(SDLK_ESCAPE));
    // The run consumes the pushed events in order: the first Space sends one SetReady, the repeat
    // is ignored, and Escape leaves with neither started nor closed.
    LobbyStart left = LobbyRoomScreen::run(bed.context, *t.flow, nullptr, info);
    EXPECT_FALSE(left.started || left.closed);
    EXPECT_EQ(t.server.of_type("SetReady").size(), 1u);

    // With the chat open Space and Return are the chat's; Escape closes the chat first.
    LobbyChatOverlay chat(t.flow.get());
    // F2 opens the chat; Space and Return go to it, the first Escape closes it and the second
    // leaves the room, so the server still holds only the one SetReady from before.
    for (const SDL_Keycode k : {SDLK_F2, SDLK_SPACE, SDLK_RETURN, SDLK_ESCAPE, SDLK_ESCAPE})
        bed.push(test::key_down(k));
    left = LobbyRoomScreen::run(bed.context, *t.flow, &chat, info);
    EXPECT_FALSE(left.started || left.closed);
    EXPECT_EQ(t.server.of_type("SetReady").size(), 1u);
    EXPECT_TRUE(t.server.of_type("StartMatch").empty());

    bed.push(test::quit_event());
    // A quit event ends the run with `closed` set.
    EXPECT_TRUE(LobbyRoomScreen::run(bed.context, *t.flow, &chat, info).closed);
}

TEST_F(Room, ConnectedFlowReturnsBeforeDrawing) {
    join();
    t.flow->state = net::kFlowConnected;
    t.flow->seed = 5;
    t.flow->local_seats = 0x002;
    t.flow->all_seats = 0x003;
    // The presented frame count is sampled so the run can be shown to return the start before
    // presenting anything.
    const std::uint64_t frames = app_presented_frames();
    const LobbyStart start = LobbyRoomScreen::run(bed.context, *t.flow, nullptr, info);
    EXPECT_TRUE(start.started);
    EXPECT_FALSE(start.is_host);
    EXPECT_EQ(start.seed, 5u);
    EXPECT_EQ(app_presented_frames(), frames);
}

class RoomGolden : public Room {
protected:
    void expect_golden(const char* name) {
        // Each picture starts from a black clear and the menu backdrop, loads the dialog skin into
        // the state, draws the current view and compares it with the named golden image.
        SDL_Renderer* r = bed.context.renderer;
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        draw_mainmenu_backdrop(bed.context);
        const UiContext ui{r, &bed.font};
        state.skin = load_dialog_skin(bed.context);
        draw_lobby_room(ui, view(), state.skin);
        EXPECT_TRUE(test::matches_golden(r, std::string(kGoldenFolder) + name, 2));
    }
};

TEST_F(RoomGolden, HostOfFour) {
    host(4);
    // A second, ready member joins the host's roster so the picture shows a filled row beside the
    // open ones.
    t.flow->roster.push_back(entry(1, "BOB", false, true));
    expect_golden("lobby_room_host.png");
}

TEST_F(RoomGolden, JoinerWithoutCode) {
    join();
    t.flow->roster = {entry(0, "ANNA", true, true), entry(1, "", false, false)};
    expect_golden("lobby_room_joiner.png");
}

TEST_F(RoomGolden, Error) {
    join();
    state.failure_text = "VERSION MISMATCH - UPDATE THE GAME";
    expect_golden("lobby_room_error.png");
}

TEST_F(RoomGolden, Connecting) {
    info = LobbyRoomInfo{"ABCD12", 0, false};
    // The Requesting state makes this picture the message box rather than the list.
    t.flow->state = net::kFlowRequesting;
    expect_golden("lobby_room_connecting.png");
}

TEST_F(RoomGolden, HostileData) {
    join();
    t.flow->lobby_code = hostile_text(5000);
    t.flow->roster.clear();
    for (int s = 0; s < 50; ++s) t.flow->roster.push_back(entry(s, hostile_text(3000), s == 0));
    expect_golden("lobby_room_hostile.png");
}

}  // namespace
}  // namespace zephon::game
