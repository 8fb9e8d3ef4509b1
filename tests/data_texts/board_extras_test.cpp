/*
 * Tests how parse_board_extras turns one stage-file line into BoardExtra records on a 15 by 11
 * board, how fit_to_board brings coordinates onto the board, and how read_board_extras finds a
 * stage's file in an installation.
 */
#include <gtest/gtest.h>

#include "data/texts/board_extras.h"
#include "tests/foundation/temp_folder.h"

namespace zephon::game {
namespace {

// Each helper fills the aggregate in field order with a fixed first value per kind (0, 2, 3, 1)
// and false in the last field, which is true only for the random trampoline.
BoardExtra arrow(int x, int y, int dir) { return {0, x, y, dir, 0, 0, false}; }
BoardExtra conveyor(int x, int y, int dir) { return {2, x, y, dir, 0, 0, false}; }
BoardExtra trampoline(int x, int y) { return {3, x, y, 0, 0, 0, false}; }
BoardExtra warp(int x, int y, int id, int target) { return {1, x, y, 0, id, target, false}; }

TEST(BoardExtrasRead, LinesGiveTheirRecordsOrAreSkippedSilently) {
    struct Case {
        const char* line;
        std::vector<BoardExtra> expected;
    };
    const BoardExtra random_trampoline{3, 0, 0, 0, 0, 0, true};
    // Directions take one compass letter from a word, in either case and with spaces allowed: N is
    // 0, E 1, S 2, W 3. A coordinate past the board clamps to 14, and a negative one wraps. A
    // value that is no number or is out of range becomes 0. A trampoline with any word in place of
    // a number is random. A warp needs six fields and ignores extras. A line counts only when it
    // starts with a dash, after leading blanks.
    const Case cases[] = {
        {"-A,north,3,4", {arrow(3, 4, 0)}},
        {"-a,e,3,4", {arrow(3, 4, 1)}},
        {"-C,S,1,2", {conveyor(1, 2, 2)}},
        {"-C, West , 1 , 2 ", {conveyor(1, 2, 3)}},
        {"-A,up,3,4", {}},                     // U is no compass letter
        {"-A,,3,4", {}},                       // no direction
        {"-A,N,3", {}},                        // too few fields
        {"-C,N,17,0", {conveyor(14, 0, 0)}},   // clamped
        {"-C,N,-1,0", {conveyor(14, 0, 0)}},   // wrapped
        {"-C,N,-16,0", {conveyor(14, 0, 0)}},  // (15 + (-16 mod 15)) mod 15
        {"-C,N,0,-12", {conveyor(0, 10, 0)}},
        {"-C,N,x,2", {conveyor(0, 2, 0)}},            // not a number: 0
        {"-C,N,99999999999,2", {conveyor(0, 2, 0)}},  // out of range: 0
        {"-T,h", {}},                                 // a trampoline needs three fields
        {"-T,h,", {random_trampoline}},
        {"-T,Hop,5,6", {random_trampoline}},
        {"-T,2,3", {trampoline(2, 3)}},
        {"-W,999,1,4,5,2", {warp(4, 5, 1, 2)}},  // the first value never matters
        {"-W,0,1,4,5", {}},                      // five fields
        {"-W,0,1,4,5,2,extra", {warp(4, 5, 1, 2)}},
        {"  \t-A,N,1,1\r", {arrow(1, 1, 0)}},
        {"-X,N,1,1", {}},
        {"; -A,N,1,1", {}},
        {"A,N,1,1", {}},
        {"-", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(parse_board_extras(c.line, 15, 11), c.expected);
    }
}

TEST(BoardExtrasRead, FitToBoardWrapsNegativesAndClampsLargeValues) {
    struct Case {
        int value, dimension, expected;
    };
    // Traced: -16 gives (15 + (-16 % 15)) % 15 = 14, and INT_MIN gives 15 - 8 = 7 without
    // overflow. A dimension of 0 always gives 0.
    for (const Case& c :
         {Case{-1, 15, 14}, Case{-15, 15, 0}, Case{-16, 15, 14}, Case{-30, 15, 0}, Case{15, 15, 14},
          Case{1000, 11, 10}, Case{7, 11, 7}, Case{5, 0, 0}, Case{-2147483647 - 1, 15, 7}}) {
        EXPECT_EQ(fit_to_board(c.value, c.dimension), c.expected)
            << c.value << " in " << c.dimension;
    }
}

TEST(BoardExtrasRead, ReadsTheStageFileOfTheInstallation) {
    TempFolder dir;
    dir.write("Data/Res/extra3.res", "; arrows\r\n-A,N,1,2\r\n-W,0,1,3,3,2\r\n-W,0,2,9,7,1\x1a");
    EXPECT_EQ(read_board_extras(dir.path(), 3, 15, 11),
              (std::vector<BoardExtra>{arrow(1, 2, 0), warp(3, 3, 1, 2), warp(9, 7, 2, 1)}));
    EXPECT_TRUE(read_board_extras(dir.path(), 4, 15, 11).empty());  // no file, no extras
    // The stage number, even a negative one, picks the file, and the lookup ignores the case of
    // the names.
    dir.write("DATA/RES/EXTRA-1.RES", "-T,1,1\n");
    EXPECT_EQ(read_board_extras(dir.path(), -1, 15, 11),
              (std::vector<BoardExtra>{trampoline(1, 1)}));
}

}  // namespace
}  // namespace zephon::game
