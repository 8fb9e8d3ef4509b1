// The lobby code entry and the LAN address box: their rules as tables, their loops with
// pushed events, and pictures of both with an error shown.
#include <gtest/gtest.h>

#include <cstring>

#include "netplay/host_port.h"
#include "netplay/join_code_screen.h"
#include "netplay/lan_screens.h"
#include "netplay/screen_frame.h"
#include "tests/netplay/page_bed.h"

namespace zephon::game {
namespace {

using namespace netplay_test;

// Checks the host:port parser and the two text-entry models against tables of inputs, then drives
// the join-code and LAN address loops with pushed SDL events, and compares drawn error states with
// golden images. The entry models (JoinCodeEntry, AddressEntry) are driven directly through type
// and key, with a RecordingSink collecting the sound ids each call plays. The loop tests instead
// queue every event in the PageBed before calling run, enter_address or join, since those calls
// return only once an event ends them. text_event builds the text-input event those pushes use.
SDL_Event text_event(const char* text) {
    SDL_Event event{};
    event.type = SDL_EVENT_TEXT_INPUT;
    event.text.text = SDL_strdup(text);  // SDL takes the copy over with the pushed event
    return event;
}

// Each case says whether parsing succeeds and, if so, the host and port expected; 8000 is the
// default port passed in, so "gamebox:" with an empty port gives 8000.
TEST(ParseHostPort, EveryShapeOfAddress) {
    struct Case {
        const char* text;
        bool ok;
        const char* host;
        std::uint16_t port;
    };
    // Blanks around the host, colon and port are trimmed and leading zeros are allowed ("00080"
    // gives 80); port 0, ports above 65535, signs, trailing letters, an empty host, more than one
    // colon (so bare and bracketed IPv6) and blank input all fail.
    const Case cases[] = {
        {"  192.168.1.20  ", true, "192.168.1.20", 8000},
        {"gamebox:", true, "gamebox", 8000},
        {"gamebox: 80 ", true, "gamebox", 80},
        {"\tgamebox\t:\t00080", true, "gamebox", 80},
        {"gamebox:65535", true, "gamebox", 65535},
        {"gamebox:0", false, "", 0},
        {"gamebox:65536", false, "", 0},
        {"gamebox:99999999999999999999", false, "", 0},
        {"gamebox:+80", false, "", 0},
        {"gamebox:8x", false, "", 0},
        {":8000", false, "", 0},
        {"a:b:c", false, "", 0},
        {"::1", false, "", 0},
        {"[::1]:8000", false, "", 0},
        {"   ", false, "", 0},
    };
    // The outputs start at sentinel values so the test can check that a failed parse leaves both
    // untouched, not just that it returns false.
    for (const Case& c : cases) {
        std::string host = "unchanged";
        std::uint16_t port = 1;
        EXPECT_EQ(parse_host_port(c.text, 8000, &host, &port), c.ok) << c.text;
        EXPECT_EQ(host, c.ok ? c.host : "unchanged") << c.text;
        EXPECT_EQ(port, c.ok ? c.port : 1) << c.text;
    }
    // Inner blanks survive; only the two ends are trimmed.
    EXPECT_EQ(lan::trim_blanks(" \t a b \t "), "a b");
    EXPECT_EQ(lan::trim_blanks("\n x \n"), "\n x \n");  // only spaces and tabs are blanks
}

TEST(JoinCodeEntry, TypingRules) {
    RecordingSink sink;
    JoinCodeEntry entry;
    // Lower-case letters are upper-cased as they are typed, and accepted characters play nothing.
    for (const char* c : {"a", "b", "3", "x", "9", "k"}) entry.type(c, &sink);
    EXPECT_EQ(entry.code, "AB3X9K");
    EXPECT_TRUE(sink.played.empty());
    EXPECT_EQ(entry.key(SDLK_RETURN, &sink), JoinCodeEntry::Step::Entered);
    EXPECT_EQ(sink.played, std::vector<int>{10});

    // No look-alikes: o is refused as any other stranger; the error stays once shown.
    JoinCodeEntry refused;
    sink.played.clear();
    refused.type("AB", &sink);
    // A refused character is dropped and the rest of the input goes on: "AB", then "o" refused,
    // then "1" kept gives "AB1" with one sound.
    refused.type("o", &sink);
    refused.type("1", &sink);
    EXPECT_EQ(refused.code, "AB1");
    EXPECT_EQ(sink.played, std::vector<int>{20});
    EXPECT_EQ(refused.prompt, "CODE IS 0-9 A-Z (NO I L O U)");
    // A later valid character does not clear the error prompt.
    refused.type("Z", &sink);
    EXPECT_EQ(refused.prompt, "CODE IS 0-9 A-Z (NO I L O U)");

    // Return with five shows the other error and stays; eight letters keep six.
    JoinCodeEntry short_code;
    sink.played.clear();
    short_code.type("ABCDE", &sink);
    EXPECT_EQ(short_code.key(SDLK_KP_ENTER, &sink), JoinCodeEntry::Step::Stay);
    EXPECT_EQ(short_code.prompt, "ENTER ALL 6 CHARACTERS");
    EXPECT_EQ(sink.played, std::vector<int>{20});
    // After the length error, typing still stops at six: of "FGH" only F is kept.
    short_code.type("FGH", &sink);
    EXPECT_EQ(short_code.code, "ABCDEF");
    JoinCodeEntry eight;
    eight.type("ABCDEFGH", &sink);
    EXPECT_EQ(eight.code, "ABCDEF");

    JoinCodeEntry empty;
    sink.played.clear();
    // Backspace on an empty code stays silent and changes nothing.
    EXPECT_EQ(empty.key(SDLK_BACKSPACE, &sink), JoinCodeEntry::Step::Stay);
    EXPECT_EQ(empty.code, "");
    EXPECT_TRUE(sink.played.empty());
    // Escape cancels whatever state the code is in.
    EXPECT_EQ(empty.key(SDLK_ESCAPE, &sink), JoinCodeEntry::Step::Cancelled);
}

TEST(AddressEntry, TypingRules) {
    RecordingSink sink;
    AddressEntry entry;
    // The text is set directly rather than typed, so the parse on Return sees exactly this string.
    entry.text = "127.0.0.1:8000";
    entry.default_port = 8000;
    EXPECT_EQ(entry.prompt(), "JOIN - HOST ADDRESS:");
    EXPECT_EQ(entry.key(SDLK_RETURN, &sink), AddressEntry::Step::Parsed);
    EXPECT_EQ(entry.host, "127.0.0.1");
    EXPECT_EQ(entry.port, 8000);

    entry.type("x");
    EXPECT_EQ(entry.key(SDLK_RETURN, &sink), AddressEntry::Step::Stay);
    EXPECT_EQ(entry.prompt(), "INVALID ADDRESS - USE host:port");
    // The sink records in order: the successful Return played 10 and the failing one 20.
    EXPECT_EQ(sink.played, (std::vector<int>{10, 20}));

    // One paste may go past 40 bytes; after that typing adds nothing.
    AddressEntry paste;
    // This paste is 37 bytes, under the 40-byte limit; the next 8-byte paste is still taken whole,
    // giving 45.
    paste.type("0123456789012345678901234567890123456");
    paste.type("abcdefgh");
    EXPECT_EQ(paste.text.size(), 45u);
    // At 45 bytes, over the limit, even one more character is refused.
    paste.type("z");
    EXPECT_EQ(paste.text.size(), 45u);
    // Backspace still removes one byte from an over-long text.
    paste.key(SDLK_BACKSPACE, &sink);
    EXPECT_EQ(paste.text.size(), 44u);
    EXPECT_EQ(paste.key(SDLK_ESCAPE, &sink), AddressEntry::Step::Cancelled);
}

// The loops with a real (hidden) window, so that text input can be seen switched off.
class EntryLoops : public ::testing::Test {
protected:
    // Video must be up before the window can be made; the window goes into the bed's context so
    // the screens switch text input for it.
    void SetUp() override {
        ASSERT_TRUE(SDL_InitSubSystem(SDL_INIT_VIDEO));
        window = SDL_CreateWindow("entry", 640, 480, SDL_WINDOW_HIDDEN);
        ASSERT_NE(window, nullptr);
        bed.context.window = window;
    }
    void TearDown() override {
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    PageBed bed;
    SDL_Window* window = nullptr;
};

TEST_F(EntryLoops, CodeEntryCountsRepeatsAndSwitchesTextInputOff) {
    // Seven characters in one event keep only six, dropping q; the two repeated Backspaces (the
    // true argument) still delete, leaving "AB3X", and "zz" refills it to "AB3XZZ".
    bed.push(text_event("ab3x9kq"));
    bed.push(test::key_down(SDLK_BACKSPACE, SDL_KMOD_NONE, true));
    bed.push(test::key_down(SDLK_BACKSPACE, SDL_KMOD_NONE, true));
    bed.push(text_event("zz"));
    bed.push(test::key_down(SDLK_RETURN));
    std::string code;
    // closed starts true so the test shows that run clears it on a normal finish.
    bool closed = true;
    EXPECT_TRUE(JoinCodeScreen::run(bed.context, code, closed));
    EXPECT_EQ(code, "AB3XZZ");
    EXPECT_FALSE(closed);
    EXPECT_FALSE(SDL_TextInputActive(window));

    // A quit reports closed and Escape does not; either way run returns false and leaves the
    // caller's code untouched.
    for (const bool quit : {true, false}) {
        bed.push(quit ? test::quit_event() : test::key_down(SDLK_ESCAPE));
        code = "kept";
        EXPECT_FALSE(JoinCodeScreen::run(bed.context, code, closed));
        EXPECT_EQ(closed, quit);
        EXPECT_EQ(code, "kept");
        EXPECT_FALSE(SDL_TextInputActive(window));
    }
}

TEST_F(EntryLoops, AddressBoxOutcomes) {
    const LanConnectScreens screens{bed.context};
    AddressEntry entry;
    entry.default_port = 8000;
    // The empty port after the colon falls back to the entry's default port 8000.
    bed.push(text_event("10.0.0.7:"));
    bed.push(test::key_down(SDLK_RETURN));
    // enter_address returns 1 for a parsed address, 2 for Escape and 3 for a quit, as these three
    // calls check.
    EXPECT_EQ(screens.enter_address(entry), 1);
    EXPECT_EQ(entry.host, "10.0.0.7");
    EXPECT_EQ(entry.port, 8000);
    bed.push(test::key_down(SDLK_ESCAPE));
    EXPECT_EQ(screens.enter_address(entry), 2);
    bed.push(test::quit_event());
    EXPECT_EQ(screens.enter_address(entry), 3);

    // Closing the window in the join box: closed, and text input off again.
    net::UdpTransport socket;
    bed.push(test::quit_event());
    const LanResult result = screens.join(socket, 8000);
    EXPECT_TRUE(result.closed);
    EXPECT_FALSE(result.connected);
    EXPECT_FALSE(SDL_TextInputActive(window));
}

TEST(EntryPictures, CodeErrorAndAddressError) {
    PageBed bed;
    JoinCodeEntry code;
    // A null sink is passed since no sounds are checked; the refused "o" leaves "AB" with the
    // character error prompt for the picture.
    code.type("AB", nullptr);
    code.type("o", nullptr);
    // The target is cleared and the backdrop drawn first so the golden covers the whole frame, not
    // just the box.
    bed.target.clear();
    draw_mainmenu_backdrop(bed.context);
    JoinCodeScreen::draw(screen_ui(bed.context), code);
    EXPECT_TRUE(test::matches_golden(bed.target.renderer(),
                                     std::string(kGoldenFolder) + "join_code_error.png"));

    AddressEntry address;
    // The error is set directly on the entry, so the picture shows it without a Return being
    // pressed.
    address.text = "gamebox:80x";
    address.error = "INVALID ADDRESS - USE host:port";
    bed.target.clear();
    draw_mainmenu_backdrop(bed.context);
    LanConnectScreens::draw_address(screen_ui(bed.context), address);
    EXPECT_TRUE(test::matches_golden(bed.target.renderer(),
                                     std::string(kGoldenFolder) + "address_invalid.png"));
}

}  // namespace
}  // namespace zephon::game
