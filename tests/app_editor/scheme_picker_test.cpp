// The scheme file picker over folders made for each case, and its modal loop.
#include <gtest/gtest.h>

#include "app/screens/scheme_file_picker.h"
#include "data/texts/scheme_search.h"
#include "tests/app_editor/editor_fixture.h"
#include "tests/foundation/file_system.h"
#include "tests/foundation/temp_folder.h"
#include "tests/presentation_support/golden_image.h"

namespace zephon::game {
namespace {

namespace fs = std::filesystem;
using test::key_down;

// picker() builds a picker on the app's assets and font; name_of reads a file from the installed
// scheme folder and returns its stored name.
class SchemePicker : public testing::EditorTest {
protected:
    SchemeFilePicker picker() { return SchemeFilePicker(&app->assets, &app->font); }
    std::string name_of(const std::string& file) { return read_scheme(schemes() / file).name; }
};

// Only .sch files count, whatever the case of the extension; labels are upper-cased and sorted,
// and a file with no name, even one holding only a version line, shows text 727.
TEST_F(SchemePicker, LabelsNameEachFileOrSayItHasNoName) {
    TempFolder dir;
    fs::copy_file(schemes() / "BASIC.SCH", dir.path() / "basic.sch");
    fs::copy_file(schemes() / "CROSS.SCH", dir.path() / "Cross.SCH");
    dir.write("broken.sch", "-V,2\n");
    dir.write("nameless.Sch", "-R,0,#:.\n");
    dir.write("notes.txt", "not a scheme");
    SchemeFilePicker p = picker();
    p.enter(dir.path(), "GLUE0");
    const std::string no_name = app->assets.text(727, "No Scheme Name");
    ASSERT_EQ(p.list.count(), 4);
    EXPECT_EQ(p.row_label(0), "BASIC.SCH: " + name_of("BASIC.SCH"));
    EXPECT_EQ(p.row_label(1), "BROKEN.SCH: " + no_name);
    EXPECT_EQ(p.row_label(2), "CROSS.SCH: " + name_of("CROSS.SCH"));
    EXPECT_EQ(p.row_label(3), "NAMELESS.SCH: " + no_name);
    EXPECT_FALSE(name_of("CROSS.SCH").empty());
}

// With 25 files and ten rows in view, the last page starts at 15. S and W act as Down and Up; End,
// Home and the page keys move only the first visible row, clamped to 0..15; Up on cursor 0 scrolls
// by one. Space chooses first plus cursor, 14 + 0, giving S14, with no sound.
TEST_F(SchemePicker, PagingKeysMoveTheViewNotTheCursorRow) {
    TempFolder dir;
    for (int i = 0; i < 25; ++i) {
        // Names run S00 to S24, so name order matches number order.
        dir.write((i < 10 ? "S0" : "S") + std::to_string(i) + ".SCH", "-V,2\n");
    }
    SchemeFilePicker p = picker();
    p.enter(dir.path(), "GLUE0");
    const struct {
        SDL_Keycode key;
        int first, cursor;
    } steps[] = {{SDLK_S, 0, 1},         {SDLK_DOWN, 0, 2}, {SDLK_END, 15, 2},
                 {SDLK_PAGEUP, 5, 2},    {SDLK_HOME, 0, 2}, {SDLK_PAGEDOWN, 10, 2},
                 {SDLK_PAGEDOWN, 15, 2}, {SDLK_W, 15, 1},   {SDLK_UP, 15, 0},
                 {SDLK_UP, 14, 0}};
    for (const auto& s : steps) {
        p.key(s.key, sink);
        SCOPED_TRACE(SDL_GetKeyName(s.key));
        EXPECT_EQ(p.list.first, s.first);
        EXPECT_EQ(p.list.cursor, s.cursor);
    }
    EXPECT_FALSE(p.done);
    p.key(SDLK_SPACE, sink);
    EXPECT_TRUE(p.done);
    EXPECT_FALSE(p.cancelled);
    EXPECT_EQ(p.selected_path().filename(), "S14.SCH");
    EXPECT_TRUE(sink.calls.empty());
}

// Frame 2 moves to the second entry of the copied install's scheme folder and frame 3 chooses it;
// Esc ends with no choice, and a quit event ends with quit set.
TEST_F(SchemePicker, TheLoopChoosesCancelsAndEndsOnAClose) {
    const ScreenContext c = context();
    SchemePickResult result = run({{2, key_down(SDLK_DOWN)}, {3, key_down(SDLK_KP_ENTER)}}, [&] {
        return run_scheme_picker(c, scheme_folder(copy.path()), "GLUE0");
    });
    EXPECT_TRUE(result.chosen);
    EXPECT_FALSE(result.quit);
    EXPECT_EQ(result.path.filename(), "CASTLE.SCH");

    result =
        run({{2, key_down(SDLK_ESCAPE)}}, [&] { return run_scheme_picker(c, schemes(), "GLUE0"); });
    EXPECT_FALSE(result.chosen);
    EXPECT_FALSE(result.quit);

    result =
        run({{2, test::quit_event()}}, [&] { return run_scheme_picker(c, schemes(), "GLUE0"); });
    EXPECT_TRUE(result.quit);
    EXPECT_FALSE(result.chosen);
}

// For an empty or absent folder, X and Space each give sound 20 and the loop ends with no choice;
// Return, Esc and keypad Enter each mark the picker done and cancelled, with done cleared before
// each key.
TEST_F(SchemePicker, AnEmptyOrMissingFolderShowsTheNotice) {
    TempFolder dir;
    const ScreenContext c = context();
    for (const fs::path& folder : {dir.path(), dir.path() / "missing"}) {
        sink.calls.clear();
        const SchemePickResult result = run({{2, key_down(SDLK_X)}, {3, key_down(SDLK_SPACE)}},
                                            [&] { return run_scheme_picker(c, folder, "GLUE0"); });
        EXPECT_FALSE(result.chosen);
        EXPECT_EQ(count("play 20"), 2);
    }
    SchemeFilePicker p = picker();
    p.enter(dir.path(), "GLUE0");
    for (const SDL_Keycode key : {SDLK_RETURN, SDLK_ESCAPE, SDLK_KP_ENTER}) {
        p.done = false;
        p.key(key, sink);
        EXPECT_TRUE(p.done && p.cancelled);
    }
    SDL_SetRenderDrawColor(app->renderer.get(), 0, 0, 0, 255);
    SDL_RenderClear(app->renderer.get());
    p.draw(app->renderer.get());
    EXPECT_TRUE(
        test::matches_golden(app->renderer.get(), "tests/app_editor/golden/picker_empty.png", 2));
}

TEST_F(SchemePicker, ListGolden) {
    SchemeFilePicker p = picker();
    p.enter(schemes(), "GLUE1");
    p.key(SDLK_DOWN, sink);
    SDL_SetRenderDrawColor(app->renderer.get(), 0, 0, 0, 255);
    SDL_RenderClear(app->renderer.get());
    p.draw(app->renderer.get());
    EXPECT_TRUE(
        test::matches_golden(app->renderer.get(), "tests/app_editor/golden/picker_list.png", 2));
}

// The folder is found whatever the case of Data and Schemes; once it is removed, the lookup still
// yields the upper-case SCHEMES spelling under the Data folder it found.
TEST_F(SchemePicker, AFolderSpelledInAnyCaseIsFound) {
    test::respell(copy / "DATA", copy / "Data");
    test::respell(copy / "Data/SCHEMES", copy / "Data/Schemes");
    EXPECT_PRED2(test::names_same_entry, scheme_folder(copy.path()), copy / "Data/Schemes");
    fs::remove_all(copy / "Data/Schemes");
    // Made here when saving.
    EXPECT_PRED2(test::names_same_entry, scheme_folder(copy.path()), copy / "Data/SCHEMES");
}

}  // namespace
}  // namespace zephon::game
