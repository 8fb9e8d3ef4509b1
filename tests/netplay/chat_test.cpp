// The F2 chat: its event rules over a real flow (a scripted server behind the flow's link),
// the word wrap and rows, and its two looks on the software renderer.
#include <SDL3/SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/lobby_flow.h"
#include "netplay/chat_overlay.h"
#include "netplay/chat_wrap.h"
#include "presentation/ui/widget_drawing.h"
#include "tests/net_flow/scripted_server.h"
#include "tests/netplay/page_bed.h"

namespace zephon::game {
namespace {

using namespace netplay_test;
using test::text_event;

// A left-button press with every other field zeroed, enough for the overlay's event test.
SDL_Event mouse_down() {
    SDL_Event event{};
    event.type = SDL_EVENT_MOUSE_BUTTON_DOWN;
    event.button.button = SDL_BUTTON_LEFT;
    return event;
}

// Built from key_down so the key fields match, then turned into a release.
SDL_Event key_up(SDL_Keycode key) {
    SDL_Event event = test::key_down(key);
    event.type = SDL_EVENT_KEY_UP;
    event.key.down = false;
    return event;
}

// A flow seated at seat 1 over a connected scripted server, and an overlay on it.
struct ChatBed {
    // The server reports connected and the flow is seated at seat 1, so sends can succeed. Sounds
    // go to the sink, where tests read the played ids.
    ChatBed() {
        server.connected = true;
        flow.my_seat = 1;
        context.sound = &sink;
    }
    // True when the overlay took the event, so the screen beneath would not see it.
    bool offer(const SDL_Event& event) { return chat.handle_event(event, context); }
    // Mimics an arriving line: the log grows and chat_count goes up. Unread lines are chat_count
    // minus the overlay's seen.
    void add_line(const std::string& name, const std::string& text, std::int32_t seat) {
        flow.chat_log.push_back({name, text, seat});
        ++flow.chat_count;
    }

    test::VirtualClock clock;
    net::testing::ScriptedServer server;
    net::LobbyFlow flow{net::LobbyConfig{}, nullptr, &server};
    RecordingSink sink;
    ScreenContext context;
    // Declared after flow, so the flow already exists when the overlay is built on it.
    LobbyChatOverlay chat{&flow};
};

// While closed the overlay takes only a fresh F2: a repeated F2, the other keys, text, mouse and
// quit all pass through without opening it or making a sound.
TEST(ChatOverlay, ClosedTakesOnlyAFreshF2) {
    ChatBed bed;
    struct Case {
        const char* what;
        SDL_Event event;
    };
    const Case passes[] = {
        {"F2 repeat", test::key_down(SDLK_F2, SDL_KMOD_NONE, true)},
        {"Return", test::key_down(SDLK_RETURN)},
        {"Escape", test::key_down(SDLK_ESCAPE)},
        {"text", text_event("A")},
        {"mouse", mouse_down()},
        {"quit", test::quit_event()},
    };
    for (const Case& c : passes) {
        EXPECT_FALSE(bed.offer(c.event)) << c.what;
        EXPECT_FALSE(bed.chat.open) << c.what;
    }
    EXPECT_TRUE(bed.sink.played.empty());

    bed.add_line("BOB", "HI", 0);
    // Opening marks everything logged so far as seen and plays sound 20.
    EXPECT_TRUE(bed.offer(test::key_down(SDLK_F2)));
    EXPECT_TRUE(bed.chat.open);
    EXPECT_EQ(bed.chat.seen, 1);
    EXPECT_EQ(bed.sink.played, std::vector<int>{20});

    // An overlay without a flow takes nothing.
    LobbyChatOverlay none;
    EXPECT_FALSE(none.handle_event(test::key_down(SDLK_F2), bed.context));
    EXPECT_FALSE(none.open);
}

// While open it takes keys and text but lets quit and mouse events through to the screen.
TEST(ChatOverlay, OpenTakesKeysAndTextButLetsQuitAndMouseThrough) {
    ChatBed bed;
    ASSERT_TRUE(bed.offer(test::key_down(SDLK_F2)));
    struct Case {
        const char* what;
        SDL_Event event;
        bool taken;
        const char* input_after;
    };
    // Text events keep only printable ASCII, here just '!'. Key-ups, letter and Space key-downs
    // are taken without changing the line. Backspace removes one character, also when repeated.
    const Case cases[] = {
        {"text", text_event("HI"), true, "HI"},
        {"control and non-ASCII bytes", text_event("\x01\xC3\xA9!\x7F"), true, "HI!"},
        {"key up", key_up(SDLK_A), true, "HI!"},
        {"letter key", test::key_down(SDLK_A), true, "HI!"},
        {"quit", test::quit_event(), false, "HI!"},
        {"mouse", mouse_down(), false, "HI!"},
        {"Backspace", test::key_down(SDLK_BACKSPACE), true, "HI"},
        {"held Backspace", test::key_down(SDLK_BACKSPACE, SDL_KMOD_NONE, true), true, "H"},
        {"Space key", test::key_down(SDLK_SPACE), true, "H"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(bed.offer(c.event), c.taken) << c.what;
        EXPECT_EQ(bed.chat.input, c.input_after) << c.what;
    }
    // No event after opening made a sound.
    EXPECT_EQ(bed.sink.played, std::vector<int>{20});

    // Escape closes, empties the line and plays the click; the screen never sees it.
    EXPECT_TRUE(bed.offer(test::key_down(SDLK_ESCAPE)));
    EXPECT_FALSE(bed.chat.open);
    EXPECT_TRUE(bed.chat.input.empty());
    EXPECT_EQ(bed.sink.played, (std::vector<int>{20, 20}));
}

// 119 characters plus "XYZ" keep only the X that reaches 120; later text is dropped.
TEST(ChatOverlay, InputHoldsAtMost120Characters) {
    ChatBed bed;
    bed.offer(test::key_down(SDLK_F2));
    const std::string long_text(119, 'A');
    bed.offer(text_event(long_text.c_str()));
    bed.offer(text_event("XYZ"));
    EXPECT_EQ(bed.chat.input, long_text + "X");
    bed.offer(text_event("Q"));
    EXPECT_EQ(bed.chat.input.size(), 120u);
}

TEST(ChatOverlay, RefusedSendsKeepTheLine) {
    ChatBed bed;
    bed.offer(test::key_down(SDLK_F2));
    bed.sink.played.clear();

    // Nothing to send.
    EXPECT_TRUE(bed.offer(test::key_down(SDLK_RETURN)));
    // Return on an empty line is taken but only plays 40 and sends nothing.
    EXPECT_EQ(bed.sink.played, std::vector<int>{40});
    EXPECT_TRUE(bed.server.of_type("Chat").empty());

    // Four sends empty the bucket; the fifth is refused and kept, and goes out once the
    // bucket has refilled.
    for (int i = 0; i < 4; ++i) {
        bed.offer(text_event("HI"));
        // Return and keypad Enter alternate; both send and empty the line.
        EXPECT_TRUE(bed.offer(test::key_down(i % 2 ? SDLK_KP_ENTER : SDLK_RETURN)));
        EXPECT_TRUE(bed.chat.input.empty());
    }
    bed.sink.played.clear();
    bed.offer(text_event("AGAIN"));
    bed.offer(test::key_down(SDLK_RETURN));
    EXPECT_EQ(bed.chat.input, "AGAIN");
    EXPECT_TRUE(bed.chat.open);
    // Sent once the 2000 ms delay has passed; the sink then holds the refusal 40 and the send
    // sound 10.
    app_delay_ms(2000);
    bed.offer(test::key_down(SDLK_RETURN));
    EXPECT_TRUE(bed.chat.input.empty());
    EXPECT_EQ(bed.sink.played, (std::vector<int>{40, 10}));
    const std::vector<nlohmann::json> sent = bed.server.of_type("Chat");
    // Five Chat messages reached the server, the last one holding AGAIN.
    ASSERT_EQ(sent.size(), 5u);
    EXPECT_EQ(sent.back().dump().find("AGAIN") != std::string::npos, true);

    // Not seated: refused, kept.
    bed.flow.my_seat = -1;
    bed.offer(text_event("X"));
    bed.offer(test::key_down(SDLK_RETURN));
    EXPECT_EQ(bed.chat.input, "X");
    EXPECT_EQ(bed.sink.played.back(), 40);
}

// Needs a real hidden window, because the overlay starts and stops SDL text input on the window in
// the context.
TEST(ChatOverlay, TextInputStopsOnEveryClose) {
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    SDL_Window* window = SDL_CreateWindow("chat", 64, 64, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    {
        ChatBed bed;
        bed.context.window = window;
        bed.offer(test::key_down(SDLK_F2));
        EXPECT_EQ(bed.chat.typing_window, window);
        EXPECT_TRUE(SDL_TextInputActive(window));
        // A second F2 closes the overlay and stops text input.
        bed.offer(test::key_down(SDLK_F2));
        EXPECT_FALSE(SDL_TextInputActive(window));

        bed.offer(test::key_down(SDLK_F2));
        bed.offer(text_event("HI"));
        // close() also stops text input, forgets the window and empties the line.
        bed.chat.close();
        EXPECT_FALSE(SDL_TextInputActive(window));
        EXPECT_EQ(bed.chat.typing_window, nullptr);
        EXPECT_TRUE(bed.chat.input.empty());
        EXPECT_EQ(bed.sink.played, (std::vector<int>{20, 20, 20}));  // close() is silent

        bed.offer(test::key_down(SDLK_F2));
        EXPECT_TRUE(SDL_TextInputActive(window));
    }
    EXPECT_FALSE(SDL_TextInputActive(window));
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST(ChatOverlay, BadgeCountsWhatArrivedWhileClosed) {
    // The badge omits the count at zero and caps it as "(9+)" above nine.
    EXPECT_EQ(chat_badge_text(0), "F2 CHAT");
    EXPECT_EQ(chat_badge_text(3), "F2 CHAT (3)");
    EXPECT_EQ(chat_badge_text(9), "F2 CHAT (9)");
    EXPECT_EQ(chat_badge_text(12), "F2 CHAT (9+)");

    PageBed page;
    ChatBed bed;
    for (int i = 0; i < 3; ++i) bed.add_line("BOB", "HI", 0);
    EXPECT_EQ(bed.flow.chat_count - bed.chat.seen, 3);
    bed.offer(test::key_down(SDLK_F2));
    bed.add_line("BOB", "MORE", 0);
    // A line that arrives while the panel is open counts as seen once it is drawn, so after Escape
    // nothing is unread.
    bed.chat.draw(page.context, 0);  // seen while open
    bed.offer(test::key_down(SDLK_ESCAPE));
    EXPECT_EQ(bed.chat.seen, bed.flow.chat_count);
}

class ChatWrap : public ::testing::Test {
protected:
    PageBed page;
    // Widths come from the same font, so the wrap cases hold whatever the glyph sizes.
    const BitmapFont& font = page.font;
    float width(const std::string& text) const { return font.text_width(text); }
};

TEST_F(ChatWrap, BreaksAtTheLastSpaceOrBetweenCharacters) {
    struct Case {
        const char* text;
        float max_width;
        std::vector<std::string> lines;
    };
    // Text breaks at the last fitting space, or between characters when no space fits. Of two
    // spaces at a break, one stays and one is dropped. A leading space is not used as a break.
    // Empty text gives no lines.
    const Case cases[] = {
        {"HELLO WORLD", width("HELLO WORLD"), {"HELLO WORLD"}},
        {"HELLO WORLD", width("HELLO WORL"), {"HELLO", "WORLD"}},
        {"A B C", width("A B"), {"A B", "C"}},
        {"AB  CD", width("AB  C") - 1, {"AB ", "CD"}},
        {"AB  C", width("AB ") - 1, {"AB", " C"}},
        {"ABCDEF", width("ABC"), {"ABC", "DEF"}},
        {" ABCDEF", width(" ABC"), {" ABC", "DEF"}},
        {"", 100, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(wrap_chat_text(font, c.text, c.max_width), c.lines) << c.text;
    }
}

TEST_F(ChatWrap, RowsMarkTheSendersPrefix) {
    const std::vector<net::ChatLine> log{{"BOB", "HI THERE", 2}};
    // The last argument is the viewer's seat: the row is "name: text" with a five-character
    // prefix, and mine is true only when the line's seat matches, not for 1 or -1.
    std::vector<ChatRow> rows = wrap_chat_log(font, log, 292, 2);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].text, "BOB: HI THERE");
    EXPECT_EQ(rows[0].prefix_length, 5u);
    EXPECT_FLOAT_EQ(rows[0].prefix_width, width("BOB: "));
    EXPECT_TRUE(rows[0].mine);
    EXPECT_FALSE(wrap_chat_log(font, log, 292, 1)[0].mine);
    EXPECT_FALSE(wrap_chat_log(font, log, 292, -1)[0].mine);

    // A word wider than the panel is cut between characters; continuation rows have no
    // prefix, and only the newest six rows stay.
    const std::string word(200, 'W');
    rows = wrap_chat_log(font, {{"AL", word, 0}}, 292, 2);
    ASSERT_GT(rows.size(), 2u);
    std::string joined;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_LE(width(rows[i].text), 292) << i;
        if (i > 0) {
            EXPECT_EQ(rows[i].prefix_length, 0u) << i;
        }
        // Joining rows with a space after row 0 rebuilds the text, so the break after "AL:" took
        // the space.
        joined += rows[i].text + (i == 0 ? " " : "");
    }
    EXPECT_EQ(joined, "AL: " + word);

    std::vector<net::ChatLine> many;
    for (int i = 0; i < 8; ++i) many.push_back({"P", "LINE " + std::to_string(i), 0});
    rows = wrap_chat_log(font, many, 292, -1);
    ASSERT_EQ(rows.size(), kChatRowsShown);
    EXPECT_EQ(rows.front().text, "P: LINE 2");
    EXPECT_EQ(rows.back().text, "P: LINE 7");
}

TEST_F(ChatWrap, LongInputShowsItsTail) {
    const std::string input(100, 'M');
    // The input box is the panel width of 292 minus the "> " prompt.
    const float box = 292 - width("> ");
    const std::string tail = chat_input_tail(font, input, box);
    ASSERT_FALSE(tail.empty());
    EXPECT_LT(tail.size(), input.size());
    // The tail is the longest suffix that still fits with the caret "_"; one more M would
    // overflow, and short input comes back whole.
    EXPECT_LE(width(tail + "_"), box);
    EXPECT_GT(width("M" + tail + "_"), box);
    EXPECT_EQ(chat_input_tail(font, "HI", box), "HI");
}

// The chat over the main menu backdrop, as a screen draws it last.
void draw_frame(PageBed& page, ChatBed& bed, std::uint64_t now_ms) {
    // Cleared to black first, so each golden image depends only on the backdrop and the chat.
    SDL_SetRenderDrawColor(page.context.renderer, 0, 0, 0, 255);
    SDL_RenderClear(page.context.renderer);
    draw_mainmenu_backdrop(page.context);
    bed.chat.draw(page.context, now_ms);
}

TEST(ChatOverlayGolden, BadgeWithMoreThanNineUnread) {
    PageBed page;
    ChatBed bed;
    // Twelve unread lines with the panel closed show the capped "(9+)" badge.
    for (int i = 0; i < 12; ++i) bed.add_line("BOB", "HI", 0);
    draw_frame(page, bed, 0);
    EXPECT_TRUE(test::matches_golden(page.context.renderer,
                                     std::string(kGoldenFolder) + "chat_badge_unread.png", 2));
}

TEST(ChatOverlayGolden, OpenPanelWithRowsAndInput) {
    PageBed page;
    ChatBed bed;
    bed.add_line("BOB", "HELLO, READY FOR A ROUND?", 0);
    bed.add_line("ANNA", "YES", 1);
    // The third line is long enough to wrap onto a second row in the panel.
    bed.add_line("BOB", "THIS ONE IS A LONGER LINE THAT HAS TO WRAP ONTO A SECOND ROW", 0);
    bed.offer(test::key_down(SDLK_F2));
    bed.offer(text_event("GOOD LUCK"));
    draw_frame(page, bed, 0);  // the caret shows in the first half second
    EXPECT_TRUE(test::matches_golden(page.context.renderer,
                                     std::string(kGoldenFolder) + "chat_open_panel.png", 2));
}

}  // namespace
}  // namespace zephon::game
