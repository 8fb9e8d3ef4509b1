// The file chooser and the campaign file picker: the scan's order and exclusions, the keys
// with short and long lists, the three mouse operations and the picker's results.
#include <gtest/gtest.h>

#include <fstream>

#include "app/screens/campaign_file_picker.h"
#include "app/screens/file_list.h"
#include "tests/presentation_assets/installations.h"
#include "tests/presentation_audio/recording_sink.h"
#include "tests/presentation_pages/page_fixture.h"
#include "tests/presentation_support/golden_image.h"

namespace zephon::game {
namespace {

namespace fs = std::filesystem;

// Writes `text` to the path, creating or truncating the file. The temporary stream closes at the
// end of the statement, so the file is complete before the next line runs.
void touch(const fs::path& path, const std::string& text = "x") { std::ofstream(path) << text; }

// A folder with `count` campaign files "F00.CAM", "F01.CAM", ...
fs::path numbered_folder(int count) {
    // Zero-padded names such as "F03.CAM" for i = 3 keep the scan's name order equal to numeric
    // order for up to 100 files, and each fits the 16-byte buffer.
    const fs::path folder = test::make_temp_folder("filelist");
    for (int i = 0; i < count; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "F%02d.CAM", i);
        touch(folder / name);
    }
    return folder;
}

// Turns the list's entries into plain strings so whole lists can be compared with EXPECT_EQ.
std::vector<std::string> names(const FileList& list) {
    std::vector<std::string> out;
    for (const auto& entry : list.entries) out.push_back(narrow_name(entry));
    return out;
}

// Of six files and one directory, only regular files whose extension matches ".CAM" in any case
// are kept. The bare ".cam", "x.cam.bak", "notes.txt" and the directory "D.CAM" are dropped, and
// A, b, c shows the order ignores case.
TEST(FileList, ScanKeepsRegularFilesOfTheExtensionInCaseBlindOrder) {
    const fs::path folder = test::make_temp_folder("filelist");
    for (const char* name : {"b.cam", "A.CAM", "c.Cam", "x.cam.bak", "notes.txt", ".cam"})
        touch(folder / name);
    fs::create_directory(folder / "D.CAM");
    FileList list;
    list.scan(folder, ".CAM");
    EXPECT_EQ(names(list), (std::vector<std::string>{"A.CAM", "b.cam", "c.Cam"}));

    // Scanning a path that does not exist, then a path that is a regular file, leaves the list
    // empty both times.
    FileList missing;
    missing.scan(folder / "absent", ".CAM");
    missing.scan(folder / "b.cam", ".CAM");
    EXPECT_TRUE(missing.entries.empty());
    fs::remove_all(folder);
}

TEST(FileList, NameOrderAndUpperCase) {
    // The two names are equal ignoring case for six characters, so the shorter one sorts first.
    EXPECT_TRUE(name_less("ab.cam", "AB.CAMX"));  // a proper prefix first
    // Ignoring case, 'b' follows 'a', so the upper-case B is not less.
    EXPECT_FALSE(name_less("B.CAM", "a.cam"));
    EXPECT_EQ(to_upper("mIx.qf_1"), "MIX.QF_1");
}

// The navigation codes as the owners pass them: Home 327, Page Up 329, End 335, Page Down 337,
// Up 328, Down 336.
TEST(FileList, NavigationKeepsTheListFull) {
    // cursor is a row on the visible page and first is the top entry, and the cases imply ten
    // rows. With 25 entries, End puts first at 15 (25 - 10), Page Up from 5 stops at 0, and Page
    // Down from 10 stops at 15. Down on row 9 scrolls instead of moving the cursor. In a 3-entry
    // list, End and Page Down change nothing.
    struct Case {
        int count, first, cursor, code, want_first, want_cursor;
    };
    const Case cases[] = {
        {3, 0, 2, 336, 0, 2},    {25, 0, 9, 336, 1, 9},   {25, 15, 9, 336, 15, 9},
        {25, 0, 4, 335, 15, 4},  {25, 15, 4, 329, 5, 4},  {25, 5, 4, 329, 0, 4},
        {25, 10, 4, 337, 15, 4}, {25, 15, 4, 337, 15, 4}, {25, 7, 3, 327, 0, 3},
        {25, 3, 0, 328, 2, 0},   {25, 3, 5, 328, 3, 4},   {3, 0, 0, 328, 0, 0},
        {3, 0, 1, 335, 0, 1},    {3, 0, 1, 337, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.count << " entries, code " << c.code);
        FileList list;
        list.entries.resize(static_cast<std::size_t>(c.count));
        list.first = c.first;
        list.cursor = c.cursor;
        // navigate answers true for each of the six codes even when nothing moves. A code outside
        // them answers false.
        EXPECT_TRUE(list.navigate(c.code));
        EXPECT_EQ(list.first, c.want_first);
        EXPECT_EQ(list.cursor, c.want_cursor);
    }
    FileList list;
    EXPECT_FALSE(list.navigate(13));
}

// The entry's first letter is lowered before it is compared, but the argument is not. So 'b' finds
// "banana.QF" at 1 ahead of "Berry.qf", 'B' finds nothing, and an empty list gives -1.
TEST(FileList, LettersFindTheFirstEntryLowerCased) {
    FileList list;
    list.entries = {"Apple.qf", "banana.QF", "Berry.qf"};
    EXPECT_EQ(list.find_first_letter('b'), 1);
    EXPECT_EQ(list.find_first_letter('a'), 0);
    EXPECT_EQ(list.find_first_letter('B'), -1);
    EXPECT_EQ(FileList{}.find_first_letter('a'), -1);
}

// fill runs scan, then measure (fed each entry's name), then layout, and box keeps that layout for
// the point helpers below.
class FileListMouse : public ::testing::Test {
protected:
    void fill(int count) {
        folder = numbered_folder(count);
        list.font = &page.font;
        list.title = "Files";
        list.scan(folder, ".CAM");
        list.measure([this](int i) { return narrow_name(list.entries[std::size_t(i)]); });
        box = list.layout();
    }
    void TearDown() override { fs::remove_all(folder); }
    // A point 2 px right of the rows' left edge and 1 px below the top of row r. For r = 2 the y
    // value is box.y + rows_y + 2 * row_h + 1.
    SDL_FPoint row(int r) const {
        return {float(box.x + box.rows_x + 2), float(box.y + box.rows_y + r * box.row_h + 1)};
    }
    // A point 3 px inside the top-left corner of the done button.
    SDL_FPoint done() const {
        return {float(box.x + box.done_x + 3), float(box.y + box.done_y + 3)};
    }
    // Used as a point that hits no control.
    SDL_FPoint outside() const { return {5, 5}; }

    testing::PageFixture page;
    fs::path folder;
    FileList list;
    ListBoxLayout box;
};

// A press on row 6 of a three-entry list still answers 1, but the cursor stays put. A press on row
// 2 answers 1 and moves the cursor there.
TEST_F(FileListMouse, PressOnAnEmptyRowAnswersARowWithoutMoving) {
    fill(3);
    list.cursor = 1;
    EXPECT_EQ(list.mouse_down(row(6).x, row(6).y), 1);
    EXPECT_EQ(list.cursor, 1);
    EXPECT_EQ(list.mouse_down(row(2).x, row(2).y), 1);
    EXPECT_EQ(list.cursor, 2);
}

// mouse_up answers 2 only when both the press and the release land on the done button. pressed is
// back at 0 after every release, whether or not it matched.
TEST_F(FileListMouse, DoneNeedsBothPressAndRelease) {
    fill(3);
    struct Pair {
        SDL_FPoint down, up;
        int want;
    };
    for (const Pair& p :
         {Pair{done(), outside(), 0}, Pair{outside(), done(), 0}, Pair{done(), done(), 2}}) {
        list.mouse_down(p.down.x, p.down.y);
        EXPECT_EQ(list.mouse_up(p.up.x, p.up.y), p.want);
        EXPECT_EQ(list.pressed, 0);
    }
}

// The third argument says a button is held. Hover moves the cursor only when it is false, and only
// onto a row that holds an entry.
TEST_F(FileListMouse, HoverMovesTheCursorOnlyWithNoButtonHeld) {
    fill(5);
    list.mouse_motion(row(3).x, row(3).y, true);
    EXPECT_EQ(list.cursor, 0);
    list.mouse_motion(row(3).x, row(3).y, false);
    EXPECT_EQ(list.cursor, 3);
    list.mouse_motion(row(8).x, row(8).y, false);  // below the last entry
    EXPECT_EQ(list.cursor, 3);
}

// With 25 entries, the down arrow scrolls first from 0 to 1. A press near the track's bottom pages
// first by ten to 11, and one near its top pages back to 1. The cursor row stays 9 throughout.
TEST_F(FileListMouse, ArrowsAndTrackScroll) {
    fill(25);
    const float arrow_x = float(box.x + box.arrow_x + 3);
    list.cursor = 9;
    list.mouse_down(arrow_x, float(box.y + box.down_arrow_y + 3));
    EXPECT_EQ(list.first, 1);
    const float track_x = float(box.x + box.track_x + 3);
    list.mouse_down(track_x, float(box.y + box.track_y + box.track_h - 2));
    EXPECT_EQ(list.first, 11);
    EXPECT_EQ(list.cursor, 9);
    list.mouse_down(track_x, float(box.y + box.track_y + 1));
    EXPECT_EQ(list.first, 1);
}

// An empty list, or a font without glyphs, makes mouse_down answer 0. mouse_up also answers 0 and
// leaves pressed at the 5 the test set.
TEST_F(FileListMouse, EmptyListOrEmptyFontIgnoresTheMouse) {
    fill(0);
    EXPECT_EQ(list.mouse_down(row(0).x, row(0).y), 0);
    BitmapFont empty;
    FileList other;
    other.font = &empty;
    other.entries = {"a.cam"};
    EXPECT_EQ(other.mouse_down(10, 10), 0);
    other.pressed = 5;
    EXPECT_EQ(other.mouse_up(10, 10), 0);
    EXPECT_EQ(other.pressed, 5);
}

// After S, Down and W the cursor ends on row 1. F5 does not finish, while Space finishes
// uncancelled with the entry under the cursor, "F01.CAM".
TEST(CampaignFilePicker, KeysChooseCancelAndMove) {
    testing::RecordingSink sound;
    const fs::path folder = numbered_folder(3);
    CampaignFilePicker picker(nullptr, nullptr);
    picker.enter(folder, "MAINMENU");
    EXPECT_EQ(picker.list.title, "Select a campaign:");
    picker.key(SDLK_S, sound);
    picker.key(SDLK_DOWN, sound);
    picker.key(SDLK_W, sound);
    EXPECT_EQ(picker.list.cursor, 1);
    picker.key(SDLK_F5, sound);
    EXPECT_EQ(picker.done, 0);
    picker.key(SDLK_SPACE, sound);
    EXPECT_EQ(picker.done, 1);
    EXPECT_EQ(picker.cancelled, 0);
    EXPECT_EQ(narrow_name(picker.selected_path()), "F01.CAM");

    // Each enter resets done to 0. Return and keypad Enter finish uncancelled, and Escape finishes
    // cancelled. No key here records a sound, since the list is not empty.
    for (SDL_Keycode key : {SDLK_RETURN, SDLK_KP_ENTER, SDLK_ESCAPE}) {
        picker.enter(folder, "MAINMENU");
        EXPECT_EQ(picker.done, 0);
        picker.key(key, sound);
        EXPECT_EQ(picker.done, 1);
        EXPECT_EQ(picker.cancelled, key == SDLK_ESCAPE ? 1 : 0);
    }
    EXPECT_TRUE(sound.take().empty());
    fs::remove_all(folder);
}

// In an empty folder, Down, Space and Return each record "play 20". Down and Space leave the
// picker open, Return leaves it cancelled, and selected_path stays empty.
TEST(CampaignFilePicker, EmptyListSoundsEveryKeyAndLeavesOnEscapeOrReturn) {
    testing::RecordingSink sound;
    const fs::path folder = test::make_temp_folder("picker");
    CampaignFilePicker picker(nullptr, nullptr);
    picker.enter(folder, "MAINMENU");
    picker.key(SDLK_DOWN, sound);
    picker.key(SDLK_SPACE, sound);
    EXPECT_EQ(picker.done, 0);
    EXPECT_TRUE(picker.selected_path().empty());
    picker.key(SDLK_RETURN, sound);
    EXPECT_EQ(picker.done, 1);
    EXPECT_EQ(picker.cancelled, 1);
    EXPECT_EQ(sound.take(), (std::vector<std::string>{"play 20", "play 20", "play 20"}));
    fs::remove_all(folder);
}

// Copying picker.list into the fixture makes row() and done() use the picker's own layout. Hover
// puts the cursor on row 2, so a press on the empty row 5 picks "F02.CAM". On the done button, the
// press alone does not finish; the release finishes cancelled.
TEST_F(FileListMouse, PickerChoosesOnPressAndCancelsOnDone) {
    folder = numbered_folder(3);
    CampaignFilePicker picker(page.store.get(), &page.font);
    picker.enter(folder, "MAINMENU");
    list = picker.list;
    box = list.layout();
    picker.mouse_motion(row(2).x, row(2).y, false);
    picker.mouse_down(row(5).x, row(5).y);  // an empty row chooses the entry under the cursor
    EXPECT_EQ(picker.done, 1);
    EXPECT_EQ(picker.cancelled, 0);
    EXPECT_EQ(narrow_name(picker.selected_path()), "F02.CAM");

    picker.enter(folder, "MAINMENU");
    picker.mouse_down(done().x, done().y);
    EXPECT_EQ(picker.done, 0);
    picker.mouse_up(done().x, done().y);
    EXPECT_EQ(picker.done, 1);
    EXPECT_EQ(picker.cancelled, 1);
}

TEST(CampaignFilePickerGolden, ListAndNotice) {
    testing::PageFixture page;
    testing::RecordingSink sound;
    // Twelve files with the cursor moved down once, then an empty folder, give the list image and
    // the notice image.
    const fs::path folder = numbered_folder(12);
    const fs::path empty = test::make_temp_folder("picker");
    CampaignFilePicker picker(page.store.get(), &page.font);
    picker.enter(folder, "MAINMENU");
    picker.key(SDLK_DOWN, sound);
    page.target.clear();
    picker.draw(page.target.renderer());
    EXPECT_TRUE(
        test::matches_golden(page.target.renderer(), "tests/app/golden/campaign_picker.png"));
    picker.enter(empty, "MAINMENU");
    page.target.clear();
    picker.draw(page.target.renderer());
    EXPECT_TRUE(
        test::matches_golden(page.target.renderer(), "tests/app/golden/campaign_picker_empty.png"));
    fs::remove_all(folder);
    fs::remove_all(empty);
}

}  // namespace
}  // namespace zephon::game
