// The editor's document: a new board, loading and saving back, and the cell and start
// operations at and beyond the grid's edges.
#include "app/editor/scheme_document.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zephon::game {
namespace {

// Counts cells of one kind by asking cell() at every position inside width and height.
int count_cells(const SchemeDocument& doc, CellKind kind) {
    int n = 0;
    for (int y = 0; y < doc.height; ++y)
        for (int x = 0; x < doc.width; ++x) n += doc.cell(x, y) == kind ? 1 : 0;
    return n;
}

// Reset puts solid pillars where x and y are both odd, 7 x 5 = 35 on a 15 x 11 board, and bricks
// on all the other 130 of the 165 cells.
TEST(SchemeDocument, ANewBoardHasPillarsBricksAndWrappedStarts) {
    SchemeStartTable table{};
    table[0] = {-1, 0};           // wraps to the last column
    table[1] = {15, 11};          // wraps to column 0, row 0
    table[2] = {-2000000000, 5};  // far off: a remainder, not a loop
    table[3] = {2147483647, -2147483647 - 1};
    table[4] = {7, 9};
    SchemeDocument doc;
    doc.reset(0, -3, &table);  // sizes not above 0 give 15 x 11
    ASSERT_EQ(doc.width, 15);
    ASSERT_EQ(doc.height, 11);
    EXPECT_EQ(count_cells(doc, CellKind::Solid), 35);
    EXPECT_EQ(count_cells(doc, CellKind::Brick), 130);
    EXPECT_EQ(doc.cell(1, 1), CellKind::Solid);
    EXPECT_EQ(doc.cell(2, 1), CellKind::Brick);
    EXPECT_EQ(doc.density, 90);
    EXPECT_TRUE(doc.name.empty());
    // Table starts wrap by remainder: -1 gives 14; 2000000000 % 15 = 5, so -2000000000 gives 10;
    // 2147483647 % 15 = 7; 2147483648 % 11 = 2, so INT_MIN gives row 9. Odd players get the team
    // flag, and player 9, left zero in the table, sits at (0, 0).
    const struct {
        int player, x, y;
        bool team;
    } starts[] = {{0, 14, 0, false},
                  {1, 0, 0, true},
                  {2, (15 - 2000000000 % 15) % 15, 5, false},
                  {3, 2147483647 % 15, (11 - 2147483648LL % 11) % 11, true},
                  {4, 7, 9, false},
                  {9, 0, 0, true}};
    for (const auto& s : starts) {
        SCOPED_TRACE(s.player);
        EXPECT_EQ(doc.starts[s.player].x, s.x);
        EXPECT_EQ(doc.starts[s.player].y, s.y);
        EXPECT_EQ(doc.starts[s.player].team, s.team);
    }
    // A reset also builds 13 power-up rules, each zero apart from its own index.
    ASSERT_EQ(doc.powerups.size(), 13u);
    for (int i = 0; i < 13; ++i) EXPECT_EQ(doc.powerups[i], (SchemePowerup{i, 0, 0, 0, 0, ""}));

    doc.reset(15, 11, nullptr);  // without a table every start is at (0, 0)
    EXPECT_EQ(doc.starts[5].x, 0);
    EXPECT_EQ(doc.starts[5].y, 0);
}

// Load cuts longer rows to the first row's width, pads shorter ones with '.', clamps density,
// clamps starts onto the board instead of wrapping them, ignores unknown players, lets a later
// entry for a player win and leaves unlisted players at (0, 0) without a team.
TEST(SchemeDocument, LoadingCutsPadsAndClamps) {
    Scheme scheme;
    scheme.name = "Loaded";
    scheme.brick_density = 250;
    scheme.rows = {"#:.", "#:.x#####", "#"};  // the first row sets the width
    scheme.starts = {{0, 40, -3, 1, true},    // clamped onto the board
                     {12, 1, 1, 1, true},     // no such player
                     {3, 1, 2, 0, false},
                     {3, 2, 1, 5, true}};  // a later entry wins
    scheme.powerups = {{4, 2, 1, -3, 1, "X"}};
    SchemeDocument doc;
    doc.load(scheme);
    EXPECT_EQ(doc.width, 3);
    EXPECT_EQ(doc.height, 3);
    EXPECT_EQ(doc.rows, (std::vector<std::string>{"#:.", "#:.", "#.."}));
    EXPECT_EQ(doc.density, 100);
    EXPECT_EQ(doc.name, "Loaded");
    EXPECT_EQ(doc.starts[0].x, 2);
    EXPECT_EQ(doc.starts[0].y, 0);
    EXPECT_TRUE(doc.starts[0].team);
    EXPECT_EQ(doc.starts[3].x, 2);
    EXPECT_EQ(doc.starts[3].y, 1);
    EXPECT_TRUE(doc.starts[3].team);
    EXPECT_EQ(doc.starts[7].x, 0);
    EXPECT_FALSE(doc.starts[7].team);
    EXPECT_EQ(doc.powerups, scheme.powerups);

    scheme.rows = {"#x:"};
    scheme.brick_density = -5;
    doc.load(scheme);
    EXPECT_EQ(doc.density, 0);
    EXPECT_EQ(doc.cell(1, 0), CellKind::Empty);  // an unknown character reads empty...
    EXPECT_EQ(doc.to_scheme().rows[0], "#x:");   // ...and is written back unchanged

    // An empty scheme still gives a 15 x 11 board, but unlike reset it holds no pillars or bricks.
    doc.load(Scheme{});
    EXPECT_EQ(doc.width, 15);
    EXPECT_EQ(doc.height, 11);
    EXPECT_EQ(count_cells(doc, CellKind::Empty), 165);
}

// Writes outside the grid are ignored and reads there give Empty, down to INT_MIN and INT_MAX
// coordinates.
TEST(SchemeDocument, EditsStayOnTheGrid) {
    SchemeDocument doc;
    doc.reset(15, 11, nullptr);
    const struct {
        int x, y;
    } outside[] = {{-1, 0}, {0, -1}, {15, 0}, {0, 11}, {-2147483647 - 1, 2147483647}};
    const std::vector<std::string> before = doc.rows;
    for (const auto& p : outside) {
        doc.set_cell(p.x, p.y, CellKind::Empty);
        EXPECT_EQ(doc.cell(p.x, p.y), CellKind::Empty);
    }
    EXPECT_EQ(doc.rows, before);

    doc.set_cell(0, 0, CellKind::Solid);
    doc.set_cell(1, 0, static_cast<CellKind>(7));  // any other value paints empty
    EXPECT_EQ(doc.rows[0].substr(0, 2), "#.");
    doc.fill(CellKind::Brick);
    EXPECT_EQ(count_cells(doc, CellKind::Brick), 165);

    // Starts clamp, so 40 gives column 14 and -9 gives row 0; players outside 0..9 are ignored by
    // set_start and toggle_team.
    doc.set_start(2, 40, -9);
    EXPECT_EQ(doc.starts[2].x, 14);
    EXPECT_EQ(doc.starts[2].y, 0);
    doc.set_start(10, 1, 1);  // no player 10
    doc.set_start(-1, 1, 1);
    doc.toggle_team(2);
    doc.toggle_team(10);
    EXPECT_TRUE(doc.starts[2].team);
    // Density clamps into 0..100: 250 gives 100 and -5 gives 0.
    for (const auto& [value, want] : {std::pair{250, 100}, {-5, 0}, {42, 42}}) {
        doc.set_density(value);
        EXPECT_EQ(doc.density, want);
    }
}

// Save writes version 2 and all ten starts, untouched ones included, so starts[i] belongs to
// player i.
TEST(SchemeDocument, SavingGivesEveryStartInPlayerOrder) {
    SchemeDocument doc;
    doc.reset(15, 11, nullptr);
    doc.name = "Saved";
    doc.set_start(4, 3, 5);
    const Scheme scheme = doc.to_scheme();
    EXPECT_EQ(scheme.version, 2);
    EXPECT_EQ(scheme.name, "Saved");
    EXPECT_EQ(scheme.brick_density, 90);
    EXPECT_EQ(scheme.rows, doc.rows);
    ASSERT_EQ(scheme.starts.size(), 10u);
    EXPECT_EQ(scheme.starts[4], (SchemeStart{4, 3, 5, 0, false}));
    EXPECT_EQ(scheme.starts[5], (SchemeStart{5, 0, 0, 1, false}));
    EXPECT_EQ(scheme.powerups, doc.powerups);
}

}  // namespace
}  // namespace zephon::game
