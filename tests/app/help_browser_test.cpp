// The help browser: the manual switch, the sample installation's pages by keys and mouse,
// pages of a folder that keeps case, letter jumps, the notice, and the loops that host it
// (over the main menu and over a frozen match) on the virtual clock with pushed events.
#include <gtest/gtest.h>

#include <fstream>

#include "app/app_clock.h"
#include "app/game_app.h"
#include "app/screens/help_browser.h"
#include "app/screens/help_loop.h"
#include "data/texts/res_table.h"
#include "presentation/ui/widget_boxes.h"
#include "tests/app_support/app_fixture.h"
#include "tests/foundation/file_system.h"
#include "tests/presentation_assets/installations.h"
#include "tests/presentation_audio/recording_sink.h"
#include "tests/presentation_pages/page_fixture.h"
#include "tests/presentation_support/golden_image.h"
#include "tests/presentation_support/log_capture.h"
#include "tests/support/sample_install.h"

namespace zephon::game {
namespace {

namespace fs = std::filesystem;

// Writes `text` to the path, creating or truncating the file.
void write(const fs::path& path, const std::string& text) { std::ofstream(path) << text; }

// The text of the first run of the view's first line.
std::string first_text(const TextView& view) {
    // Both checks are needed before indexing, because a view with no lines, or a first line with
    // no runs, yields an empty string.
    if (view.lines.lines.empty() || view.lines.lines[0].empty()) return {};
    return view.lines.lines[0][0].text;
}

class HelpPages : public ::testing::Test {
protected:
    // The layout is taken fresh on each call, so the point follows the browser's current list.
    SDL_FPoint row(int r) const {
        const ListBoxLayout box = browser.list.layout();
        return {float(box.x + box.rows_x + 2), float(box.y + box.rows_y + r * box.row_h + 1)};
    }

    testing::PageFixture page;
    testing::RecordingSink sound;
    HelpBrowser browser{page.store.get(), &page.font};
};

// With no value table, and with a fresh one, the manual is on. Setting index 15 to 0 turns it off,
// and 1 turns it back on.
TEST(HelpManualSwitch, ValueFifteenTurnsTheManualOffOnlyAtZero) {
    ValueTable values;
    ScreenContext context;
    EXPECT_TRUE(online_manual_enabled(context));
    context.values = &values;
    EXPECT_TRUE(online_manual_enabled(context));
    values.values[15] = 0;
    EXPECT_FALSE(online_manual_enabled(context));
    values.values[15] = 1;
    EXPECT_TRUE(online_manual_enabled(context));
}

// Each of the five sample pages opens three ways: how 0 is Return, 1 is Space, 2 is a press on its
// row. The cursor is set to 0 and moved down i times first. After Escape and close_finished_page,
// the browser is back on its list with first 0 and the cursor on the page's row, not closed.
TEST_F(HelpPages, EverySamplePageOpensByReturnSpaceAndPressAndClosesToTheSameRow) {
    test::LogCapture log;
    browser.enter(true);
    const std::vector<std::string> want = {"BASICS.QF", "CREDITS.QF", "INPUT.QF", "NETWORK.QF",
                                           "POWERUPS.QF"};
    ASSERT_EQ(browser.list.count(), 5);
    EXPECT_EQ(browser.list.title, page.store->text(600, "Available help files:"));
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(narrow_name(browser.list.entries[std::size_t(i)]), want[std::size_t(i)]);
        for (int how = 0; how < 3; ++how) {
            SCOPED_TRACE(want[std::size_t(i)] + " opened by " + std::to_string(how));
            browser.list.cursor = 0;
            for (int step = 0; step < i; ++step) browser.key(SDLK_DOWN, sound);
            if (how == 0) browser.key(SDLK_RETURN, sound);
            if (how == 1) browser.key(SDLK_SPACE, sound);
            if (how == 2) browser.mouse_down(row(i).x, row(i).y);
            ASSERT_TRUE(browser.page_open);
            EXPECT_FALSE(browser.view.lines.lines.empty());
            browser.key(SDLK_DOWN, sound);  // the page's key, not the list's
            browser.key(SDLK_ESCAPE, sound);
            // page_open is checked only after close_finished_page, which the test calls after
            // Escape.
            browser.close_finished_page();
            EXPECT_FALSE(browser.page_open);
            EXPECT_FALSE(browser.closed);
            EXPECT_EQ(browser.list.first, 0);
            EXPECT_EQ(browser.list.cursor, i);
        }
    }
    // Opening every page logs no "QF screen" line, and no key records a sound.
    EXPECT_EQ(log.count("QF screen"), 0);
    EXPECT_TRUE(sound.take().empty());
}

// Each listed entry opens its own file, whatever the case of its name and its neighbours'.
TEST_F(HelpPages, EntriesOpenTheirOwnFileWhereTheFileSystemKeepsCase) {
    // TWIN.QF is written only where names that differ only in case can coexist, which makes four
    // entries instead of three.
    const fs::path folder = test::make_temp_folder("help");
    write(folder / "guide.qf", "guide text\n");
    write(folder / "Mixed.Qf", "mixed text\n");
    write(folder / "Twin.qf", "lower twin\n");
    if (test::kNamesDifferingInCaseCoexist) write(folder / "TWIN.QF", "upper twin\n");
    page.store->game_dir = folder;
    browser.enter(true);
    const int files = test::kNamesDifferingInCaseCoexist ? 4 : 3;
    ASSERT_EQ(browser.list.count(), files);
    for (int i = 0; i < files; ++i) {
        const fs::path entry = browser.list.entries[std::size_t(i)];
        // The expected text is read straight from the listed path, so it follows whichever file
        // that entry names.
        std::ifstream in(entry);
        std::string own;
        std::getline(in, own);
        browser.list.cursor = i;
        browser.key(SDLK_RETURN, sound);
        EXPECT_EQ(first_text(browser.view), own) << entry;
        browser.key(SDLK_ESCAPE, sound);
        browser.close_finished_page();
    }
    fs::remove_all(folder);
}

// The unterminated IMG tag still opens the page, but with no lines. The one log line names the
// page without its extension.
TEST_F(HelpPages, APageThatFailsToParseOpensEmptyWithItsLogLine) {
    const fs::path folder = test::make_temp_folder("help");
    write(folder / "BROKEN.QF", "text <IMG unterminated\n");
    page.store->game_dir = folder;
    test::LogCapture log;
    browser.enter(true);
    browser.key(SDLK_RETURN, sound);
    EXPECT_TRUE(browser.page_open);
    EXPECT_TRUE(browser.view.lines.lines.empty());
    EXPECT_EQ(log.count("QF screen 'BROKEN' load failed"), 1);
    fs::remove_all(folder);
}

TEST_F(HelpPages, LettersJumpOnlyInListsLongerThanAPage) {
    const fs::path folder = test::make_temp_folder("help");
    // Writes 25 files, "A.QF" through "Y.QF", at indexes 0 to 24. Ten rows then leave the last
    // page starting at 15.
    for (char c = 'A'; c < 'A' + 25; ++c) write(folder / (std::string(1, c) + ".QF"), "x\n");
    page.store->game_dir = folder;
    browser.enter(true);
    browser.key(SDLK_T, sound);  // index 19
    // T at index 19 scrolls to the last page, so first is 15 and the cursor is row 4 (19 - 15).
    EXPECT_EQ(browser.list.first, 15);
    EXPECT_EQ(browser.list.cursor, 4);
    browser.key(SDLK_D, sound);  // index 3
    // D at index 3 can be the top row, so first is 3 and the cursor is 0.
    EXPECT_EQ(browser.list.first, 3);
    EXPECT_EQ(browser.list.cursor, 0);
    browser.key(SDLK_W, sound);  // a letter here, not a move
    // W at index 22 gives first 15 and cursor 7 (22 - 15).
    EXPECT_EQ(browser.list.first, 15);
    EXPECT_EQ(browser.list.cursor, 7);
    browser.key(SDLK_Z, sound);  // no match
    EXPECT_EQ(browser.list.first, 15);

    for (char c = 'I'; c < 'A' + 25; ++c) fs::remove(folder / (std::string(1, c) + ".QF"));
    browser.enter(true);
    ASSERT_EQ(browser.list.count(), 8);
    browser.key(SDLK_F, sound);
    EXPECT_EQ(browser.list.first, 0);
    EXPECT_EQ(browser.list.cursor, 0);
    EXPECT_TRUE(sound.take().empty());
    fs::remove_all(folder);
}

// With the manual off over the sample installation, the notice reads "Online manual disabled.".
// With the manual on over an empty folder, it reads "No help files found!". A click on Ok and a
// Down key leave the notice open, and only the leaving key closes it. Each round records exactly
// two "play 20".
TEST_F(HelpPages, TheNoticeTakesOnlyItsThreeKeysAndNoClick) {
    const fs::path empty = test::make_temp_folder("help");
    struct Case {
        bool manual;
        fs::path folder;
    };
    for (const Case& c : {Case{false, test::sample_install(false)}, Case{true, empty}}) {
        page.store->game_dir = c.folder;
        for (SDL_Keycode leave : {SDLK_RETURN, SDLK_ESCAPE, SDLK_SPACE}) {
            browser.enter(c.manual);
            EXPECT_TRUE(browser.list.entries.empty());
            EXPECT_EQ(browser.disabled, !c.manual);
            const std::string line2 = c.manual ? "No help files found!" : "Online manual disabled.";
            // The Ok button's centre is computed from the same font and texts the notice uses, so
            // the click lands on the drawn button.
            const SDL_FRect box = message_box_rect(page.font, "NOTE!", line2);
            const SDL_FRect button = message_box_button_rect(page.font, box, " Ok ");
            const float bx = button.x + button.w / 2, by = button.y + button.h / 2;
            browser.mouse_down(bx, by);
            browser.mouse_up(bx, by);
            browser.key(SDLK_DOWN, sound);
            EXPECT_FALSE(browser.closed);
            browser.key(leave, sound);
            EXPECT_TRUE(browser.closed);
            EXPECT_EQ(sound.take(), (std::vector<std::string>{"play 20", "play 20"}));
        }
    }
    fs::remove_all(empty);
}

// Both images are drawn over the main menu backdrop: first the list with the cursor on the second
// row, then the disabled notice.
TEST_F(HelpPages, GoldenListAndNotice) {
    browser.enter(true);
    browser.key(SDLK_DOWN, sound);
    ScreenContext context = page.context;
    page.target.clear();
    draw_mainmenu_backdrop(context);
    browser.draw(page.target.renderer());
    EXPECT_TRUE(test::matches_golden(page.target.renderer(), "tests/app/golden/help_list.png"));
    browser.enter(false);
    page.target.clear();
    draw_mainmenu_backdrop(context);
    browser.draw(page.target.renderer());
    EXPECT_TRUE(test::matches_golden(page.target.renderer(), "tests/app/golden/help_disabled.png"));
}

// The modal loop on the application's window, events pushed after presented frames.
class HelpLoop : public ::testing::Test {
protected:
    // Each test runs on a booted application over the sample installation, and boot must succeed
    // first.
    void SetUp() override {
        app = test::make_app(test::sample_install(false), true);
        ASSERT_TRUE(app->boot());
    }
    void TearDown() override {
        // The application ends the test with no settings change pending.
        if (app) app->settings_dirty = false;
    }
    // A left-button press in window coordinates at a logical point.
    SDL_Event press(SDL_FPoint logical, bool down) {
        // The point is converted to window coordinates with SDL_RenderCoordinatesToWindow, so the
        // loop's conversion back lands on the same logical point.
        SDL_Event event{};
        event.type = down ? SDL_EVENT_MOUSE_BUTTON_DOWN : SDL_EVENT_MOUSE_BUTTON_UP;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.down = down;
        SDL_RenderCoordinatesToWindow(app->renderer.get(), logical.x, logical.y, &event.button.x,
                                      &event.button.y);
        return event;
    }

    test::VirtualClock clock;
    std::unique_ptr<GameApp> app;
};

// Down on frame 1 and Return on frame 2 open the second page. The first Escape closes the page,
// the second leaves, and the loop returns 0.
TEST_F(HelpLoop, PagesOpenAndCloseAndEscapeLeaves) {
    test::EventScript script;
    script.at(1, test::key_down(SDLK_DOWN));
    script.at(2, test::key_down(SDLK_RETURN));
    script.at(4, test::key_down(SDLK_ESCAPE));  // closes the page
    script.at(6, test::key_down(SDLK_ESCAPE));  // leaves
    EXPECT_EQ(run_help_browser(app->screen_context()), 0);
    EXPECT_GE(script.frames_seen(), 6u);
}

// A separate browser on the application's own assets and font gives the layout the loop will use.
// A press and release on the third row in the same frame open its page, and a quit two frames
// later returns 12.
TEST_F(HelpLoop, APressOnARowInWindowCoordinatesOpensItsPage) {
    HelpBrowser probe(&app->assets, &app->font);
    probe.enter(true);
    const ListBoxLayout box = probe.list.layout();
    const SDL_FPoint third{float(box.x + box.rows_x + 2),
                           float(box.y + box.rows_y + 2 * box.row_h + 1)};
    const SDL_FPoint done{float(box.x + box.done_x + 3), float(box.y + box.done_y + 3)};
    test::EventScript script;
    script.at(1, press(third, true));
    script.at(1, press(third, false));
    script.at(3, test::quit_event());
    test::LogCapture log;
    EXPECT_EQ(run_help_browser(app->screen_context()), 12);  // a quit over an open page
    EXPECT_EQ(log.count("QF screen"), 0);

    // A press and release on done leave with 0 well before the quit scheduled for frame 50.
    test::EventScript leave;
    leave.at(1, press(done, true));
    leave.at(1, press(done, false));
    leave.at(50, test::quit_event());
    EXPECT_EQ(run_help_browser(app->screen_context()), 0);
    EXPECT_LT(leave.frames_seen(), 50u);
}

}  // namespace
}  // namespace zephon::game
