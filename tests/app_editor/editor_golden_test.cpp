// Golden pictures of an editing session: the board in tiles and in plain colours, the save
// question and the power-up rules panel.
#include <gtest/gtest.h>

#include "app/editor/scheme_editor_session.h"
#include "tests/app_editor/editor_fixture.h"
#include "tests/presentation_support/golden_image.h"

namespace zephon::game {
namespace {

// Draws the editor straight through SchemeEditor::draw into the test renderer, on a session begun
// with stage 0's assets loaded, and compares each frame with a stored PNG.
class EditorGolden : public testing::EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        ASSERT_TRUE(app->assets.load_stage(0));
        table = read_start_table(app->values);
        editor.store = &app->assets;
        editor.font = &app->font;
        // The session has no scheme file, the name GLUE2 and the start table read from the
        // installation's values.
        editor.begin(std::nullopt, "GLUE2", &table);
        editor.doc.set_cell(0, 0, CellKind::Empty);
        editor.doc.set_cell(2, 2, CellKind::Solid);
        editor.doc.set_cell(4, 4, CellKind::Empty);
        // Each = moves the selected start on by one, so after two it is index 2 for T to toggle.
        editor.on_key(SDLK_EQUALS);
        editor.on_key(SDLK_EQUALS);
        editor.on_key(SDLK_T);  // start 3 joins the other team
        editor.on_key(SDLK_2);
        // Set by hand, as no mouse events reach the editor in these tests.
        editor.mouse_x = 300;
        editor.mouse_y = 250;
    }
    ::testing::AssertionResult matches(const std::string& name) {
        SDL_Renderer* renderer = app->renderer.get();
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        editor.draw(renderer);
        return test::matches_golden(renderer, "tests/app_editor/golden/" + name + ".png", 2);
    }

    SchemeStartTable table{};
    SchemeEditor editor;
};

TEST_F(EditorGolden, BoardWithTilesRingsAndStatus) {
    ASSERT_FALSE(editor.solid_tile.empty());
    ASSERT_FALSE(editor.ring_on.empty());
    EXPECT_TRUE(matches("editor_tiles"));
}

TEST_F(EditorGolden, SaveQuestion) {
    editor.on_key(SDLK_ESCAPE);
    ASSERT_EQ(editor.prompt, SaveQuestion);
    EXPECT_TRUE(matches("editor_save_question"));
}

TEST_F(EditorGolden, PowerupPanelAtTheOverrideValue) {
    // P opens the panel; the keys after it go to the panel itself, since the editor's on_key
    // passes none through while it is open.
    for (const SDL_Keycode key : {SDLK_P}) editor.on_key(key);
    for (const SDL_Keycode key :
         {SDLK_DOWN, SDLK_DOWN, SDLK_E, SDLK_2, SDLK_RETURN, SDLK_Y, SDLK_Y, SDLK_1, SDLK_5})
        editor.panel.on_key(key);
    ASSERT_EQ(editor.panel.step, PowerupRulesPanel::OverrideValue);
    EXPECT_TRUE(matches("editor_powerup_panel"));
}

// Without the editor's own tiles the second tile set has nothing to draw with.
class PlainEditorGolden : public EditorGolden {
protected:
    std::filesystem::path install() override { return plain.path(); }
    test::InstallCopy plain{false, "DATA/ANI/EDIT.ANI", ""};
};

TEST_F(PlainEditorGolden, BoardInPlainColours) {
    // 0 toggles the tile set between 0 and -1, the set drawn in plain colours.
    editor.on_key(SDLK_0);
    ASSERT_EQ(editor.tileset, -1);
    ASSERT_TRUE(editor.blank_tile.empty());
    EXPECT_TRUE(matches("editor_plain"));
}

}  // namespace
}  // namespace zephon::game
