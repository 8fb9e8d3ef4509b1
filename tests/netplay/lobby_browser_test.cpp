// The public game browser: its key, mouse and selection rules as tables over a real flow (a
// scripted server behind the flow's link), the loop with pushed events, and pictures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "netplay/lobby_browser.h"
#include "presentation/ui/widget_drawing.h"
#include "tests/net_flow/flow_fixture.h"
#include "tests/netplay/page_bed.h"

namespace zephon::game {
namespace {

using namespace netplay_test;
using net::testing::FlowUnderTest;
using test::mouse_button;

// Tests the public game browser's state functions (browser_step, browser_key, browser_mouse)
// against a real lobby flow whose link is a scripted server, then runs LobbyBrowserScreen::run_on
// with scripted events and compares drawn states with golden images. The Browser fixture marks the
// scripted server connected, points the LobbyBrowserState at the flow and the recording sink, and
// starts a browse. deliver builds a PublicList message from Lobby records, queues it on the server
// and steps the browser so it takes the list in. Tests move time by setting now, and the mouse
// tests find their points from the same list-box layout the drawing uses. Lobby is one entry, and
// numbered makes n of them.
struct Lobby {
    std::string code;
    std::string name = "ROOM";
    bool build_ok = true;
};

// Codes are prefix plus index ("C0", "C1", ...) and names "ROOM 0", "ROOM 1", ..., so every entry
// is distinct, with build_ok left true.
std::vector<Lobby> numbered(int n, const char* prefix = "C") {
    std::vector<Lobby> out;
    for (int i = 0; i < n; ++i)
        out.push_back({std::string(prefix).append(std::to_string(i)),
                       std::string("ROOM ").append(std::to_string(i))});
    return out;
}

struct Browser : ::testing::Test {
    // The browse is started here, so the first ListPublic request goes out on the flow's first
    // step; last_refresh_ms = now makes the refresh timer count from the test's start.
    Browser() {
        t.server.connected = true;
        state.flow = t.flow.get();
        state.sound = &bed.sink;
        state.last_refresh_ms = now;
        t.flow->browse();
    }
    // The server answers the pending request with this list; the frame's step follows.
    void deliver(const std::vector<Lobby>& lobbies) {
        // players and max are fixed at 1 and 4; only code, name and build_ok vary.
        nlohmann::json list = nlohmann::json::array();
        for (const Lobby& l : lobbies) {
            list.push_back({{"code", l.code},
                            {"name", l.name},
                            {"players", 1},
                            {"max", 4},
                            {"build_ok", l.build_ok}});
        }
        t.server.push({{"type", "PublicList"}, {"lobbies", list}});
        // The message is only queued by push; the browser sees it when step runs.
        step();
    }
    void step() { browser_step(state, now); }
    std::uint8_t key(SDL_Keycode k) { return browser_key(state, test::key_down(k), now); }
    // Counts the ListPublic requests the scripted server has received so far.
    std::size_t requests() const { return t.server.of_type("ListPublic").size(); }
    // Rebuilt from the flow's current lobbies with the same title and columns as the drawn box, so
    // its row and track positions match what the mouse tests click.
    ListBoxLayout layout() const {
        // static so the pointer handed to public_list_spec stays valid after the call.
        static const std::string title = "PUBLIC GAMES";
        return layout_list_box(
            bed.font,
            public_list_spec(bed.font, state, public_list_columns(bed.font, t.flow->public_lobbies),
                             &title));
    }
    // 10 px right and 2 px down from a row's top-left lands inside that row: with a row height of
    // 20, row 1 is at y = l.y + l.rows_y + 22.
    SDL_FPoint row_point(int row) const {
        const ListBoxLayout l = layout();
        return {static_cast<float>(l.x + l.rows_x + 10),
                static_cast<float>(l.y + l.rows_y + row * l.row_h + 2)};
    }

    PageBed bed;
    FlowUnderTest t;
    LobbyBrowserState state;
    std::uint64_t now = 1000;
};

TEST_F(Browser, ThreeLobbiesTheFirstHighlightedAndPicked) {
    // A fresh list highlights the first row, and its code is kept as the selection.
    deliver({{"AAAAAA"}, {"BBBBBB"}, {"CCCCCC"}});
    EXPECT_EQ(state.selected, 0);
    EXPECT_EQ(state.selected_code, "AAAAAA");
    EXPECT_EQ(key(SDLK_RETURN), kBrowserPicked);
    EXPECT_EQ(state.picked_code, "AAAAAA");
    // Picking plays 10 once.
    EXPECT_EQ(bed.sink.played, std::vector<int>{10});
}

TEST_F(Browser, AnotherBuildIsRefused) {
    // BBBBBB is marked as another build (build_ok false).
    deliver({{"AAAAAA"}, {"BBBBBB", "OLD", false}});
    // Moving onto the other-build row is allowed; only picking it is refused.
    EXPECT_EQ(key(SDLK_DOWN), kBrowserStay);
    step();
    bed.sink.played.clear();
    EXPECT_EQ(key(SDLK_RETURN), kBrowserStay);
    EXPECT_EQ(key(SDLK_SPACE), kBrowserStay);
    const SDL_Event press = mouse_button(true, row_point(1));
    EXPECT_EQ(browser_mouse(state, bed.font, press, row_point(1)), kBrowserStay);
    // Each of the three refused picks (Return, Space and a press on row 1) plays 40 and leaves
    // picked_code empty.
    EXPECT_EQ(bed.sink.played, (std::vector<int>{40, 40, 40}));
    EXPECT_TRUE(state.picked_code.empty());

    // A press on a compatible row picks it at once.
    EXPECT_EQ(browser_mouse(state, bed.font, mouse_button(true, row_point(0)), row_point(0)),
              kBrowserPicked);
    EXPECT_EQ(state.picked_code, "AAAAAA");
}

TEST_F(Browser, TwentyFiveLobbiesPageByKeysAndTrack) {
    // With 25 entries and ten visible rows, first can run from 0 to 15.
    deliver(numbered(25));
    struct Case {
        const char* what;
        int first, cursor;
        SDL_Keycode key;
        int first_after, cursor_after;
    };
    // first is the top visible entry and cursor the row within the page; End jumps first to 15
    // whatever it was, and Page Down from 12 would reach 22 but stops at 15, both keeping the
    // cursor row.
    const Case cases[] = {
        {"Down on row ten scrolls", 0, 9, SDLK_DOWN, 1, 9},
        {"End keeps the cursor row", 3, 4, SDLK_END, 15, 4},
        {"Page Down", 0, 2, SDLK_PAGEDOWN, 10, 2},
        {"Page Down stops at 15", 12, 2, SDLK_PAGEDOWN, 15, 2},
        {"Home", 15, 2, SDLK_HOME, 0, 2},
        {"Up on the top row scrolls", 5, 0, SDLK_UP, 4, 0},
    };
    for (const Case& c : cases) {
        state.first = c.first;
        state.cursor = c.cursor;
        bed.sink.played.clear();
        EXPECT_EQ(key(c.key), kBrowserStay) << c.what;
        step();
        EXPECT_EQ(state.first, c.first_after) << c.what;
        EXPECT_EQ(state.cursor, c.cursor_after) << c.what;
        // Each of these moves plays 20 once.
        EXPECT_EQ(bed.sink.played, std::vector<int>{20}) << c.what;
    }

    // The track below the thumb pages down by ten, above it up; the thumb itself nothing.
    state.first = 0;
    state.cursor = 0;
    const ListBoxLayout l = layout();
    // Screen y of the thumb's top; the clicks below go 20 px under it, 30 px above it and 5 px
    // into it.
    const int thumb = l.y + l.thumb_top;
    const float x = static_cast<float>(l.x + l.track_x + 4);
    const float below = static_cast<float>(thumb + 20);
    // The click below the thumb must still land on the track.
    ASSERT_LT(below, l.y + l.track_y + l.track_h);
    // A press on the track below the thumb pages first from 0 to 10.
    browser_mouse(state, bed.font, mouse_button(true, {x, below}), {x, below});
    EXPECT_EQ(state.first, 10);
    // view holds first then cursor, as the row click below sets view[1].
    int view[2] = {10, 0};
    // The hit named track carries -1 in place of a row; the row hit below carries row 4.
    ListHit track{4, -1};
    // A click 30 px above the thumb pages up from 10 to 0 and returns false, as it picks nothing.
    EXPECT_FALSE(list_nav_click(view, l, track, 10, 25, thumb - 30));
    EXPECT_EQ(view[0], 0);
    view[0] = 10;
    // A click inside the thumb leaves first at 10.
    EXPECT_FALSE(list_nav_click(view, l, track, 10, 25, thumb + 5));
    EXPECT_EQ(view[0], 10);
    ListHit row{1, 4};
    // A row hit returns true and moves the cursor to that row.
    EXPECT_TRUE(list_nav_click(view, l, row, 10, 25, 0));
    EXPECT_EQ(view[1], 4);
}

TEST_F(Browser, HighlightFollowsItsLobbyAcrossRefreshes) {
    struct Case {
        const char* what;
        int moved_to;  // -1: gone
        int first_after, cursor_after;
    };
    // After a refresh the highlighted C3 is looked up by code: at index 12 it is scrolled to the
    // top (first 12, cursor 0), at 7 the cursor moves to it on the same page, and when gone the
    // view keeps cursor 3.
    const Case cases[] = {
        {"moved off the page", 12, 12, 0},
        {"moved within the page", 7, 0, 7},
        {"gone", -1, 0, 3},
    };
    for (const Case& c : cases) {
        // A fresh flow for each case keeps requests and lists from earlier cases apart, and the
        // state is reset to match.
        FlowUnderTest other;
        other.server.connected = true;
        state = LobbyBrowserState{};
        state.flow = other.flow.get();
        state.last_refresh_ms = now;
        std::vector<Lobby> list = numbered(25);
        other.flow->browse();
        other.step();
        auto push = [&](const std::vector<Lobby>& lobbies) {
            nlohmann::json l = nlohmann::json::array();
            for (const Lobby& e : lobbies) l.push_back({{"code", e.code}, {"name", e.name}});
            other.server.push({{"type", "PublicList"}, {"lobbies", l}});
            browser_step(state, now);
        };
        push(list);
        // Moving the cursor to row 3 and stepping makes C3 the selected code.
        state.cursor = 3;
        browser_step(state, now);
        ASSERT_EQ(state.selected_code, "C3");

        std::vector<Lobby> next = numbered(25, "N");
        // The new list uses N codes except for a single C3 at moved_to.
        if (c.moved_to >= 0) next[static_cast<std::size_t>(c.moved_to)].code = "C3";
        // A new browse is started so the pushed list answers it.
        other.flow->browse();
        push(next);
        EXPECT_EQ(state.first, c.first_after) << c.what;
        EXPECT_EQ(state.cursor, c.cursor_after) << c.what;
    }

    // Of two entries with the same code the highlight takes the first.
    state = LobbyBrowserState{};
    state.flow = t.flow.get();
    state.last_refresh_ms = now;
    deliver(numbered(25));
    state.cursor = 3;
    step();
    std::vector<Lobby> twice = numbered(25, "N");
    // C3 appears at 14 and at 5; the highlight lands on 5, the earlier index.
    twice[14].code = "C3";
    twice[5].code = "C3";
    t.flow->browse();
    deliver(twice);
    EXPECT_EQ(state.selected, 5);
}

TEST_F(Browser, RefreshesOnlyWhileIdle) {
    t.step();  // the first request goes out; the flow waits for the answer
    ASSERT_EQ(requests(), 1u);
    // While the first request is unanswered, R and F5 do nothing and play nothing.
    EXPECT_EQ(key(SDLK_R), kBrowserStay);
    EXPECT_EQ(key(SDLK_F5), kBrowserStay);
    EXPECT_TRUE(bed.sink.played.empty());
    deliver(numbered(3));
    // Once a list has arrived the flow is idle, so F5 plays 20 and the second request goes out on
    // the next flow step.
    EXPECT_EQ(key(SDLK_F5), kBrowserStay);
    EXPECT_EQ(bed.sink.played, std::vector<int>{20});
    t.step();
    EXPECT_EQ(requests(), 2u);

    // The automatic refresh: 4000 ms after the last request, once the flow is idle.
    deliver(numbered(3));
    const std::uint64_t last = state.last_refresh_ms;
    // 3999 ms after the last refresh is one short, so nothing is sent.
    now = last + 3999;
    step();
    t.step();
    EXPECT_EQ(requests(), 2u);
    // At exactly 4000 ms the third request goes out.
    now = last + 4000;
    step();
    t.step();
    EXPECT_EQ(requests(), 3u);

    // Never while an error is shown.
    deliver(numbered(3));
    // A failure text set by hand holds off the refresh even 10000 ms later.
    state.failure_text = "LOBBY NOT FOUND";
    now += 10000;
    step();
    t.step();
    EXPECT_EQ(requests(), 3u);
}

TEST_F(Browser, EmptyListAndSearchingKeys) {
    EXPECT_EQ(key(SDLK_RETURN), kBrowserStay);  // nothing has arrived yet
    deliver({});
    EXPECT_EQ(key(SDLK_A), kBrowserStay);
    EXPECT_EQ(bed.sink.played, std::vector<int>{20});
    // R starts a new search on the empty list; the request goes out when the flow steps.
    EXPECT_EQ(key(SDLK_R), kBrowserStay);
    t.step();
    EXPECT_EQ(requests(), 2u);
    deliver({});
    // With an empty list, Return and Escape both lead back.
    EXPECT_EQ(key(SDLK_RETURN), kBrowserBack);
    EXPECT_EQ(key(SDLK_ESCAPE), kBrowserBack);
}

// A link that ends after a list leaves the flow idle: the next refresh finds it gone and
// the failure is shown with its reason (one that ends while searching: the golden below).
TEST_F(Browser, ALinkLostAfterAListIsShownAsAFailure) {
    deliver(numbered(3));
    // The link drops with a lost reason while the flow sits idle after a list.
    t.server.connected = false;
    t.server.failed = net::LobbyLinkFailure::kLost;
    // Moving now by the refresh interval makes a step try a refresh on the lost link; two steps
    // run before the text is checked.
    now += kBrowserRefreshMs;
    step();
    step();
    EXPECT_EQ(state.failure_text, "CONNECTION TO THE SERVER LOST");
    EXPECT_EQ(key(SDLK_RETURN), kBrowserBack);
}

TEST_F(Browser, FailureLeadsOnlyBack) {
    // The flow is forced into its failed state with an over-long text ending in a control byte.
    t.flow->state = net::kFlowFailed;
    t.flow->error_text = std::string(10000, 'X') + "\x01";
    step();
    step();
    // The shown text is cut to 60 characters, so the trailing control byte never appears.
    EXPECT_EQ(state.failure_text, std::string(60, 'X'));
    EXPECT_EQ(bed.sink.played, std::vector<int>{20});
    // Down only plays 20 again and stays; Space leads back.
    EXPECT_EQ(key(SDLK_DOWN), kBrowserStay);
    EXPECT_EQ(bed.sink.played, (std::vector<int>{20, 20}));
    EXPECT_EQ(key(SDLK_SPACE), kBrowserBack);
}

TEST(BrowserNames, CleanedAndCut) {
    // Empty names and names made only of control bytes show as GAME.
    EXPECT_EQ(shown_lobby_name(""), "GAME");
    EXPECT_EQ(shown_lobby_name("\x01\x02\x1B"), "GAME");
    // The two non-ASCII bytes are dropped; the lower-case letters and space are kept.
    EXPECT_EQ(shown_lobby_name("caf\xC3\xA9 night"), "caf night");
    // Names are cut to 20 characters.
    EXPECT_EQ(shown_lobby_name(std::string(300, 'N')), std::string(20, 'N'));
    // The newline and the 0x7F byte are dropped, then ABCDEFGH is cut to six, giving ABCDEF.
    EXPECT_EQ(shown_code("AB\nCD\x7F"
                         "EFGH"),
              "ABCDEF");
    net::PublicLobbyEntry entry;
    entry.players = 2;
    entry.max = 4;
    // Players are shown as players/max.
    EXPECT_EQ(format_players(entry), "2/4");
}

// The loop: as long a list as one server message can hold arrives, the player pages through it,
// picks nothing and leaves; the window closing is reported.
TEST_F(Browser, LoopPagesAndLeaves) {
    FlowUnderTest fresh;
    fresh.server.connected = true;
    std::vector<Lobby> many;
    // 1000 entries with control bytes in every code and non-ASCII and control bytes in every name.
    for (int i = 0; i < 1000; ++i) many.push_back({"\x01\x02" + std::to_string(i), "\xC3\xA9\x1B"});
    nlohmann::json list = nlohmann::json::array();
    for (const Lobby& l : many) list.push_back({{"code", l.code}, {"name", l.name}});
    fresh.server.push({{"type", "PublicList"}, {"lobbies", list}});
    test::EventScript script;
    // The script holds Page Down on frames 2 to 7, End on frame 8 and Escape on frame 9.
    for (std::uint64_t f = 2; f < 8; ++f) script.at(f, test::key_down(SDLK_PAGEDOWN));
    script.at(8, test::key_down(SDLK_END));
    script.at(9, test::key_down(SDLK_ESCAPE));
    std::string code;
    bool closed = false;
    // Escape leaves without a pick, so run_on returns false, closed stays false and code stays
    // empty.
    EXPECT_FALSE(LobbyBrowserScreen::run_on(bed.context, *fresh.flow, code, closed));
    EXPECT_FALSE(closed);
    EXPECT_TRUE(code.empty());

    // A quit pushed straight to the bed reports closed.
    bed.push(test::quit_event());
    EXPECT_FALSE(LobbyBrowserScreen::run_on(bed.context, *fresh.flow, code, closed));
    EXPECT_TRUE(closed);
}

TEST_F(Browser, LoopPicksTheHighlightedCode) {
    FlowUnderTest fresh;
    fresh.server.connected = true;
    fresh.server.push(
        {{"type", "PublicList"},
         {"lobbies", {{{"code", "QWERTY"}, {"name", "A"}}, {{"code", "ZXCVBN"}, {"name", "B"}}}}});
    test::EventScript script;
    // Down on frame 2 moves to ZXCVBN and Return on frame 3 picks it.
    script.at(2, test::key_down(SDLK_DOWN));
    script.at(3, test::key_down(SDLK_RETURN));
    std::string code;
    bool closed = false;
    EXPECT_TRUE(LobbyBrowserScreen::run_on(bed.context, *fresh.flow, code, closed));
    EXPECT_EQ(code, "ZXCVBN");
    // Only the first ListPublic was sent; the pick comes before any refresh.
    EXPECT_EQ(fresh.server.of_type("ListPublic").size(), 1u);
}

class BrowserGolden : public Browser {
protected:
    void expect_golden(const char* name) {
        SDL_Renderer* r = bed.context.renderer;
        // Clears to opaque black before the backdrop so no earlier drawing shows through.
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        draw_mainmenu_backdrop(bed.context);
        state.skin = load_dialog_skin(bed.context);
        draw_lobby_browser(UiContext{r, &bed.font}, state);
        EXPECT_TRUE(test::matches_golden(r, std::string(kGoldenFolder) + name, 2));
    }
};

TEST_F(BrowserGolden, ListWithAnotherBuild) {
    // Three rows: a normal one, one from another build and one with an empty name.
    deliver({{"K7M2QX", "FRIDAY NIGHT"}, {"P3RT9W", "OLD CLIENT", false}, {"ZZ4HJN", ""}});
    // Down moves the highlight onto the other-build row for the picture.
    key(SDLK_DOWN);
    step();
    expect_golden("browser_list.png");
}

TEST_F(BrowserGolden, Empty) {
    deliver({});
    expect_golden("browser_empty.png");
}

// With no list delivered, the browser is still searching.
TEST_F(BrowserGolden, Searching) { expect_golden("browser_searching.png"); }

TEST_F(BrowserGolden, CertificateRefused) {
    // The link fails with a wrong-name certificate before any list arrives.
    t.server.connected = false;
    t.server.failed = net::LobbyLinkFailure::kCertificateWrongName;
    step();
    expect_golden("browser_certificate_refused.png");
}

TEST_F(BrowserGolden, HostileData) {
    std::vector<Lobby> many;
    for (int i = 0; i < 300; ++i) {
        std::string noise;
        while (noise.size() < 2000) noise += "\x01\xE2\x82\xACW\x1B[K";
        many.push_back({noise + std::to_string(i), noise});
    }
    deliver(many);
    // Page Down shows the second page of the hostile list.
    key(SDLK_PAGEDOWN);
    step();
    expect_golden("browser_hostile.png");
}

}  // namespace
}  // namespace zephon::game
