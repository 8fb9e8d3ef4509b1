/*
 * Checks the template helpers against worked strings. The copying fills replace only the first
 * conversion, and only when its letter fits the value; otherwise they return the text unchanged.
 * The in-place fill replaces everything from the first percent sign through the first u, d or i
 * after it.
 */
#include <gtest/gtest.h>

#include "app/text_template.h"

namespace zephon::game {
namespace {

TEST(TextTemplate, FillsOnlyTheFirstConversionWhenItFits) {
    const std::string wins = "%u %s to win match";
    // "%u" refuses text, so the text fill leaves wins as it is and the number fill after it still
    // works. "%%" counts as a first conversion that fits nothing, and widths are dropped rather
    // than padded.
    EXPECT_EQ(fill_template_text(fill_template_number(wins, 3), "Wins"), "3 Wins to win match");
    EXPECT_EQ(fill_template_text(wins, "Wins"), wins);
    EXPECT_EQ(fill_template_number(fill_template_text(wins, "Wins"), 3), "3 %s to win match");
    EXPECT_EQ(fill_template_text("%5s!", "ab"), "ab!");
    EXPECT_EQ(fill_template_text("100%% done %s", "x"), "100%% done %s");
    EXPECT_EQ(fill_template_text("tail %", "x"), "tail %");
    EXPECT_EQ(fill_template_number("tail %", 1), "tail %");
    EXPECT_EQ(fill_template_number("no conversion", 1), "no conversion");
    EXPECT_EQ(fill_template_text("", "x"), "");
    EXPECT_EQ(fill_template_number("%-3d|", -12), "-12|");
    EXPECT_EQ(fill_template_number("%s has %u", 1), "%s has %u");
    // In "a%5.2dx" the conversion letter d sits at index 5. In "a%5", which has no letter, the
    // result is 3, the string's length.
    EXPECT_EQ(find_conversion("a%5.2dx", 1), 5u);
    EXPECT_EQ(find_conversion("a%5", 1), 3u);
}

TEST(TextTemplate, InPlaceFillRunsToTheFirstNumericLetter) {
    std::string panel = "S:%d K:%d";
    fill_template_number_in_place(panel, 5);
    fill_template_number_in_place(panel, 12);
    EXPECT_EQ(panel, "S:5 K:12");
    std::string negative = "S:%d K:%d";
    fill_template_number_in_place(negative, -1);
    EXPECT_EQ(negative, "S:-1 K:%d");
    std::string text_first = "%s has %u";
    fill_template_number_in_place(text_first, 7);
    // The scan from the percent sign runs through "s has %" to the final u, so the whole string
    // becomes 7. In "%s said %d", the i in "said" ends the scan, leaving "9d %d".
    EXPECT_EQ(text_first, "7");
    // The scan stops at the first u, d or i, also inside a word.
    std::string said = "%s said %d";
    fill_template_number_in_place(said, 9);
    EXPECT_EQ(said, "9d %d");
    std::string none = "100% off";
    fill_template_number_in_place(none, 1);
    EXPECT_EQ(none, "100% off");
}

}  // namespace
}  // namespace zephon::game
