// An editing session's keys, texts and clicks without a window or an asset store.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/editor/scheme_editor_session.h"

namespace zephon::game {
namespace {

// Drives SchemeEditor only through on_key, on_text and on_click, with no store or font set, so
// every check reads the editor's fields.
class EditorKeys : public ::testing::Test {
protected:
    void SetUp() override {
        // Ten starts, start i at column i of row 10, which the default board's starts are checked
        // against below.
        for (int i = 0; i < 10; ++i) table[i] = {i, 10};
        editor.begin(std::nullopt, "GLUE0", &table);
    }
    void keys(std::initializer_list<SDL_Keycode> list) {
        for (const SDL_Keycode key : list) editor.on_key(key);
    }
    SchemeStartTable table{};
    SchemeEditor editor;
};

TEST_F(EditorKeys, ANewSessionStartsOnTheDefaultBoard) {
    EXPECT_EQ(editor.doc.density, 90);
    EXPECT_EQ(editor.doc.cell(1, 1), CellKind::Solid);
    EXPECT_EQ(editor.doc.cell(0, 0), CellKind::Brick);
    EXPECT_EQ(editor.doc.starts[3].x, 3);
    EXPECT_EQ(editor.doc.starts[3].y, 10);
    EXPECT_TRUE(editor.doc.name.empty());  // no message table to name it
    EXPECT_EQ(editor.brush, 0);
    EXPECT_EQ(editor.mouse_x, 20);
    EXPECT_FALSE(editor.modified);
}

TEST_F(EditorKeys, BrushStartAndTileset) {
    const struct {
        SDL_Keycode key;
        int brush, start, tileset;
    } steps[] = {{SDLK_TAB, 1, 0, 0},      {SDLK_RETURN, 2, 0, 0},   {SDLK_SPACE, 0, 0, 0},
                 {SDLK_3, 2, 0, 0},        {SDLK_KP_ENTER, 0, 0, 0}, {SDLK_2, 1, 0, 0},
                 {SDLK_MINUS, 1, 9, 0},    {SDLK_KP_PLUS, 1, 0, 0},  {SDLK_EQUALS, 1, 1, 0},
                 {SDLK_0, 1, 1, -1},       {SDLK_0, 1, 1, 0},        {SDLK_1, 0, 1, 0},
                 {SDLK_KP_MINUS, 0, 0, 0}, {SDLK_X, 0, 0, 0}};
    // Each step's values are the state after its key: the brush cycles 0, 1, 2 with Tab, Return,
    // Space and keypad Enter, while 1 to 3 pick it directly; - from start 0 wraps to 9 of the ten
    // starts and keypad + wraps back; 0 flips the tile set between 0 and -1; X changes nothing.
    for (const auto& s : steps) {
        editor.on_key(s.key);
        SCOPED_TRACE(SDL_GetKeyName(s.key));
        EXPECT_EQ(editor.brush, s.brush);
        EXPECT_EQ(editor.start, s.start);
        EXPECT_EQ(editor.tileset, s.tileset);
    }
    // None of these keys marks the board modified.
    EXPECT_FALSE(editor.modified);
}

// B resets the board at once while unmodified and then counts as a change, so the second B asks
// first; N keeps the cleared cell and Y resets it.
TEST_F(EditorKeys, ResetAsksOnlyOnceModified) {
    editor.doc.set_cell(0, 0, CellKind::Empty);
    keys({SDLK_B});  // not yet modified: at once
    EXPECT_EQ(editor.doc.cell(0, 0), CellKind::Brick);
    EXPECT_TRUE(editor.modified);
    EXPECT_EQ(editor.prompt, NoPrompt);
    editor.doc.set_cell(0, 0, CellKind::Empty);
    keys({SDLK_B});
    EXPECT_EQ(editor.prompt, ResetQuestion);
    keys({SDLK_N});
    EXPECT_EQ(editor.doc.cell(0, 0), CellKind::Empty);
    keys({SDLK_B, SDLK_Y});
    EXPECT_EQ(editor.doc.cell(0, 0), CellKind::Brick);
    // F asks before filling: Esc refuses, Return confirms, and with brush 0 the solid at (1, 1)
    // comes out empty.
    keys({SDLK_1, SDLK_F, SDLK_ESCAPE});  // fill refused
    EXPECT_EQ(editor.doc.cell(0, 0), CellKind::Brick);
    keys({SDLK_F, SDLK_RETURN});
    EXPECT_EQ(editor.doc.cell(1, 1), CellKind::Empty);
}

TEST_F(EditorKeys, TheSaveQuestion) {
    keys({SDLK_Q});  // nothing changed: leave at once
    EXPECT_TRUE(editor.done);
    EXPECT_FALSE(editor.save);

    editor.begin(std::nullopt, "GLUE0", &table);
    keys({SDLK_P});  // opening the panel counts as a change
    EXPECT_TRUE(editor.panel_open);
    EXPECT_TRUE(editor.modified);
    keys({SDLK_ESCAPE});  // the panel takes no keys through here
    EXPECT_FALSE(editor.done);
    editor.panel_open = false;
    keys({SDLK_ESCAPE});
    EXPECT_EQ(editor.prompt, SaveQuestion);
    // X leaves the save question open; Esc then ends without saving, and Y further down ends with
    // save set.
    keys({SDLK_X});
    EXPECT_EQ(editor.prompt, SaveQuestion);
    keys({SDLK_ESCAPE});
    EXPECT_TRUE(editor.done);
    EXPECT_FALSE(editor.save);

    editor.begin(std::nullopt, "GLUE0", &table);
    keys({SDLK_T, SDLK_ESCAPE, SDLK_Y});
    EXPECT_TRUE(editor.done);
    EXPECT_TRUE(editor.save);
    EXPECT_TRUE(editor.doc.starts[0].team);
}

TEST_F(EditorKeys, DensityAndNamePrompts) {
    const struct {
        std::vector<SDL_Keycode> keys;
        int density;
    } density_cases[] = {
        {{SDLK_D, SDLK_5, SDLK_RETURN}, 100},  // appended to "90"
        {{SDLK_D, SDLK_BACKSPACE, SDLK_BACKSPACE, SDLK_2, SDLK_5, SDLK_0, SDLK_RETURN}, 100},
        {{SDLK_D, SDLK_BACKSPACE, SDLK_BACKSPACE, SDLK_0, SDLK_4, SDLK_KP_ENTER}, 4},
        {{SDLK_D, SDLK_BACKSPACE, SDLK_BACKSPACE, SDLK_RETURN}, 0},
        {{SDLK_D, SDLK_BACKSPACE, SDLK_3, SDLK_ESCAPE}, 90},
        {{SDLK_D, SDLK_9, SDLK_9, SDLK_9, SDLK_9, SDLK_9, SDLK_9, SDLK_9, SDLK_9, SDLK_9, SDLK_9,
          SDLK_9, SDLK_RETURN},
         100},
    };
    // The prompt starts from the current density as text: 90 then 5 reads 905 and ends at 100, a
    // run of eleven 9s also gives 100, an emptied prompt gives 0 and Esc keeps 90.
    for (const auto& c : density_cases) {
        editor.doc.density = 90;
        for (const SDL_Keycode key : c.keys) editor.on_key(key);
        EXPECT_EQ(editor.doc.density, c.density);
        EXPECT_EQ(editor.prompt, NoPrompt);
    }

    editor.doc.name = "Old";
    keys({SDLK_N});
    editor.on_text("n");  // the text of the key that opened the prompt
    // Keys alone type nothing into the prompt; only on_text adds, so A adds nothing and "a b" is
    // appended whole before Backspace drops the b.
    editor.on_key(SDLK_A);
    editor.on_text("a b");
    keys({SDLK_BACKSPACE});
    EXPECT_EQ(editor.input, "Olda ");
    // Esc drops the typed name; Return below stores it.
    keys({SDLK_ESCAPE});
    EXPECT_EQ(editor.doc.name, "Old");
    keys({SDLK_N});
    editor.on_text("n");
    editor.on_text("!");
    keys({SDLK_RETURN});
    EXPECT_EQ(editor.doc.name, "Old!");
    editor.on_text("z");  // no prompt: ignored
    EXPECT_EQ(editor.doc.name, "Old!");
}

TEST_F(EditorKeys, ClicksPaintAndPlaceStartsOnTheNearestCell) {
    const struct {
        float x, y;
        int column, row;
    } positions[] = {{20, 68, 0, 0},     {19.9f, 67.9f, 0, 0}, {0, 33, 0, 0},    {-25, 30, -1, -1},
                     {619, 463, 14, 10}, {620, 464, 15, 11},   {300, 470, 7, 11}};
    // The expected cells match (x - 20) / 40 and (y - 68) / 36 truncated toward zero: 19.9 gives
    // -0.0025 and column 0, -25 gives -1.125 and -1, 620 gives exactly 15.
    for (const auto& p : positions) {
        EXPECT_EQ(board_column(p.x), p.column) << p.x;
        EXPECT_EQ(board_row(p.y), p.row) << p.y;
    }
    // 3 picks brush 2, which paints a brick on the left click, and = selects start 1 for the right
    // click.
    keys({SDLK_3, SDLK_EQUALS});
    editor.doc.set_cell(2, 1, CellKind::Empty);
    editor.on_click(SDL_BUTTON_LEFT, 2, 1);
    EXPECT_EQ(editor.doc.cell(2, 1), CellKind::Brick);
    EXPECT_TRUE(editor.modified);
    // Row 11 is past the board's last row, so the start lands on row 10 of the same column.
    editor.on_click(SDL_BUTTON_RIGHT, board_column(300), board_row(470));  // below the board
    EXPECT_EQ(editor.doc.starts[1].x, 7);
    EXPECT_EQ(editor.doc.starts[1].y, 10);
    // The middle button changes neither the cell nor the start, as the checks below show.
    editor.on_click(SDL_BUTTON_MIDDLE, 0, 0);
    keys({SDLK_D});
    editor.on_click(SDL_BUTTON_LEFT, 0, 0);  // nothing while a prompt is open
    EXPECT_EQ(editor.doc.cell(0, 0), CellKind::Brick);
    EXPECT_EQ(editor.doc.starts[1].x, 7);
}

}  // namespace
}  // namespace zephon::game
