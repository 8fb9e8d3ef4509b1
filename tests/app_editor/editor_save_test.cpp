// Saving from the editor, driven from its menu by pushed events on a copy of the sample
// installation: saving back, the question before replacing another file, a close at the
// file-name prompt that saves all the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/screens/scheme_editor.h"
#include "data/texts/scheme.h"
#include "tests/app_editor/editor_fixture.h"
#include "tests/foundation/file_system.h"

namespace zephon::game {
namespace {

namespace fs = std::filesystem;
using test::key_down;
using Reports = std::vector<std::string>;

class EditorSave : public testing::EditorTest {
protected:
    // The editor from its menu; a window close at frame 400 ends a script that went astray.
    // False when the editor reported a closed window.
    bool run_editor(testing::StepScript& script) {
        script.then(key_down(SDLK_ESCAPE));  // leaves the editor's menu
        testing::FrameEvents events = script.events();
        events.emplace_back(400, test::quit_event());
        SchemeEditorArgs args{context(), &app->app_seed[0], &app->scheme, app.get(),
                              &app->options.scheme_path};
        return run(events, [&] { return run_scheme_editor(args) ? 1 : 0; }) == 1;
    }
    // A new scheme with one brick painted at cell (0, 0), then Esc and "y" as typed.
    static void new_edited_scheme(testing::StepScript& script) {
        script.then(key_down(SDLK_2))
            .then({key_down(SDLK_1), key_down(SDLK_3), testing::click(25, 70)})
            .then(key_down(SDLK_ESCAPE))
            .then(testing::typed_key(SDLK_Y, "y"));
    }
    std::vector<SDL_Event> clear_default() {
        const std::string name = app->assets.text(729, "UNNAMED");
        return std::vector<SDL_Event>(name.size(), key_down(SDLK_BACKSPACE));
    }
    Reports editor_reports() const {
        Reports kept;
        for (const std::string& r : reports)
            if (r.rfind("scheme ", 0) == 0) kept.push_back(r);
        return kept;
    }
};

TEST_F(EditorSave, TheOpenedFileIsSavedBackWithoutAQuestion) {
    const Scheme before = read_scheme(schemes() / "BASIC.SCH");
    ASSERT_EQ(before.rows[0][0], '.');
    testing::StepScript script;
    script.then(key_down(SDLK_1))
        .then(key_down(SDLK_RETURN))  // the first file: BASIC.SCH
        .then({key_down(SDLK_3), testing::click(25, 70)})
        .then(key_down(SDLK_ESCAPE))
        .then(testing::typed_key(SDLK_Y, "y"))
        .then(key_down(SDLK_RETURN));
    run_editor(script);
    EXPECT_EQ(editor_reports(), (Reports{"scheme editor session", "scheme file name prompt"}));
    const Scheme after = read_scheme(schemes() / "BASIC.SCH");
    EXPECT_EQ(after.rows[0][0], ':');
    EXPECT_EQ(after.name, before.name);
    EXPECT_EQ(app->scheme.rows, after.rows);
    EXPECT_EQ(app->options.scheme_path, schemes() / "BASIC.SCH");
}

TEST_F(EditorSave, ReplacingAnotherSchemeAsksFirst) {
    const auto before = testing::folder_bytes(schemes());
    testing::StepScript script;
    new_edited_scheme(script);
    script.then(clear_default())
        .then({key_down(SDLK_C), testing::text_event("cross"), key_down(SDLK_RETURN)})
        .then(testing::typed_key(SDLK_N, "n"))  // no: back to the prompt
        .then(key_down(SDLK_RETURN))
        .then(testing::typed_key(SDLK_Y, "y"));
    run_editor(script);
    EXPECT_EQ(editor_reports(), (Reports{"scheme editor session", "scheme file name prompt",
                                         "scheme replace question", "scheme file name prompt",
                                         "scheme replace question"}));
    const auto after = testing::folder_bytes(schemes());
    ASSERT_EQ(after.size(), before.size());  // no second "cross.SCH", no temporary file
    EXPECT_NE(after.at("CROSS.SCH"), before.at("CROSS.SCH"));
    const Scheme saved = read_scheme(schemes() / "CROSS.SCH");
    EXPECT_EQ(saved.name, app->assets.text(729, "UNNAMED"));
    EXPECT_EQ(saved.rows[0][0], ':');
    EXPECT_EQ(app->scheme.name, saved.name);
}

// The prompt cannot cancel the save: a window close there counts as Esc, the scheme is
// saved under the default name, and then the close ends the editor (and the program): no
// second session opens.
TEST_F(EditorSave, AWindowCloseAtTheFileNamePromptSavesUnderTheDefaultName) {
    const auto before = testing::folder_bytes(schemes());
    testing::StepScript script;
    new_edited_scheme(script);
    script.then(test::quit_event())
        .then(key_down(SDLK_2))        // the menu, had it come back: a new scheme
        .then(key_down(SDLK_ESCAPE));  // unmodified: the session ends without a question
    EXPECT_FALSE(run_editor(script));
    EXPECT_EQ(editor_reports(), (Reports{"scheme editor session", "scheme file name prompt"}));
    const std::string name = app->assets.text(729, "UNNAMED");
    const auto after = testing::folder_bytes(schemes());
    EXPECT_EQ(after.size(), before.size() + 1);
    ASSERT_EQ(after.count(name + ".SCH"), 1u);
    const Scheme saved = read_scheme(schemes() / (name + ".SCH"));
    EXPECT_EQ(saved.rows[0][0], ':');
    EXPECT_EQ(app->scheme.rows, saved.rows);
    EXPECT_EQ(app->options.scheme_path, schemes() / (name + ".SCH"));
}

// An installation whose folders are spelled "Data/Schemes" is saved into, not beside.
class EditorSaveMixedCase : public EditorSave {
protected:
    fs::path install() override {
        test::respell(copy / "DATA", copy / "Data");
        test::respell(copy / "Data/SCHEMES", copy / "Data/Schemes");
        return copy.path();
    }
};

TEST_F(EditorSaveMixedCase, SavesIntoTheFolderThatExists) {
    testing::StepScript script;
    new_edited_scheme(script);
    script.then(key_down(SDLK_RETURN));  // the default name
    run_editor(script);
    const fs::path saved = copy / "Data/Schemes" / (app->assets.text(729, "UNNAMED") + ".SCH");
    EXPECT_TRUE(fs::is_regular_file(saved));
    std::vector<std::string> top;  // a folder made beside would show, whatever the system
    for (const auto& entry : fs::directory_iterator(copy.path()))
        top.push_back(entry.path().filename().string());
    EXPECT_EQ(std::count(top.begin(), top.end(), "Data"), 1);
    EXPECT_EQ(std::count(top.begin(), top.end(), "DATA"), 0);
    EXPECT_PRED2(test::names_same_entry, app->options.scheme_path, saved);
}

}  // namespace
}  // namespace zephon::game
