// The small rules the network screens share: list navigation by keys and the cleaning of
// names other machines chose.
#include <gtest/gtest.h>

#include <array>

#include "netplay/list_nav.h"
#include "netplay/text_clean.h"

namespace zephon::game {
namespace {

struct NavCase {
    int first, cursor, key, visible, count;
    int want_first, want_cursor;
    std::uint8_t want_result;
};

TEST(ListNav, KeysMoveTheViewAsTheTableSays) {
    const NavCase cases[] = {
        {10, 9, kNavDown, 10, 25, 11, 9, 0},  // the cursor at the bottom scrolls
        {10, 4, kNavDown, 10, 25, 10, 5, 0},  // else the cursor moves
        {15, 9, kNavDown, 10, 25, 15, 9, 0},  // at the end nothing moves
        {0, 2, kNavDown, 10, 3, 0, 2, 0},     // short list: the cursor stops at the last
        {3, 0, kNavUp, 10, 25, 2, 0, 0},      // the cursor at the top scrolls
        {0, 0, kNavUp, 10, 25, 0, 0, 0},      // at the start nothing moves
        {12, 3, kNavPageDown, 10, 25, 15, 3, 0},
        {2, 3, kNavPageDown, 10, 25, 12, 3, 0},
        {4, 3, kNavEnd, 10, 25, 15, 3, 0},
        {4, 3, kNavHome, 10, 25, 0, 3, 0},
        {4, 3, kNavPageUp, 10, 25, 0, 3, 0},
        {14, 3, kNavPageUp, 10, 25, 4, 3, 0},
        {0, 2, kNavEnd, 10, 10, 0, 2, 0},  // n <= v: End and Page Down change nothing
        {0, 2, kNavPageDown, 10, 4, 0, 2, 0},
        {5, 1, kNavAccept, 10, 25, 5, 1, 1},  // Return and Escape only answer
        {5, 1, kNavBack, 10, 25, 5, 1, 2},
        {5, 1, 65, 10, 25, 5, 1, 0},
    };
    for (const NavCase& c : cases) {
        int view[2] = {c.first, c.cursor};
        const std::uint8_t result = list_nav_key(view, c.key, c.visible, c.count);
        EXPECT_EQ(result, c.want_result) << c.key << " from " << c.first << "," << c.cursor;
        EXPECT_EQ(view[0], c.want_first) << c.key << " from " << c.first << "," << c.cursor;
        EXPECT_EQ(view[1], c.want_cursor) << c.key << " from " << c.first << "," << c.cursor;
    }
}

TEST(TextClean, OnlyPrintableAsciiSurvivesAndNamesFallBack) {
    EXPECT_EQ(sanitize_ascii("Z\xC3\xA9ro", 32), "Zro");  // both bytes of the letter go
    EXPECT_EQ(sanitize_ascii("a\tb\x7F"
                             "c~ ",
                             32),
              "abc~ ");
    EXPECT_EQ(sanitize_ascii("abcdef", 4), "abcd");
    EXPECT_EQ(sanitize_ascii("\x01\x02xy", 1), "x");  // skipped bytes do not count
    EXPECT_EQ(lobby_display_name("ABCDEFGHIJKLMNOPQRSTUVWXY", "PLAYER"), "ABCDEFGHIJKLMNOPQRST");
    EXPECT_EQ(lobby_display_name("\x01\x02\r\n", "PLAYER"), "PLAYER");
    EXPECT_EQ(lobby_display_name("", "GAME"), "GAME");
}

}  // namespace
}  // namespace zephon::game
