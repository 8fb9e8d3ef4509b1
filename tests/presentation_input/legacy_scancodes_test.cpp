/*
 * Checks the two-way table between legacy scan codes and SDL scancodes. Each listed pair maps both
 * ways, legacy codes strictly ascend, and no SDL code repeats. Codes without a pair map to 0
 * either way.
 */
#include "presentation/input/legacy_scancodes.h"

#include <gtest/gtest.h>

#include <set>

namespace zephon::game {
namespace {

TEST(LegacyScancodes, EveryPairRoundTrips) {
    std::set<int> legacy, sdl;
    int previous = 0;
    for (const LegacyScancodePair& pair : kLegacyScancodes) {
        EXPECT_GT(pair.legacy, previous) << "ascending legacy order";
        previous = pair.legacy;
        EXPECT_EQ(to_legacy_scancode(pair.sdl), pair.legacy);
        EXPECT_EQ(from_legacy_scancode(pair.legacy), pair.sdl);
        legacy.insert(pair.legacy);
        sdl.insert(pair.sdl);
    }
    // Ninety-nine distinct SDL codes, together with the strictly ascending legacy codes, means the
    // table pairs at least 99 keys one to one.
    EXPECT_EQ(sdl.size(), 99u) << "no SDL key twice";
}

TEST(LegacyScancodes, KnownKeysAndKeysWithoutACode) {
    struct Case {
        int legacy, sdl;
    };
    for (const Case& c :
         {Case{1, 41}, Case{28, 40}, Case{57, 44}, Case{42, 225}, Case{55, 85}, Case{70, 71},
          Case{156, 88}, Case{157, 228}, Case{184, 230}, Case{200, 82}, Case{203, 80},
          Case{205, 79}, Case{208, 81}, Case{17, 26}, Case{87, 68}, Case{211, 76}}) {
        EXPECT_EQ(to_legacy_scancode(c.sdl), c.legacy) << c.sdl;
        EXPECT_EQ(from_legacy_scancode(c.legacy), c.sdl) << c.legacy;
    }
    // Print Screen has no legacy code. Zero and unpaired or negative legacy codes also give 0.
    EXPECT_EQ(to_legacy_scancode(70), 0) << "Print Screen";
    EXPECT_EQ(to_legacy_scancode(0), 0);
    EXPECT_EQ(from_legacy_scancode(0), 0);
    EXPECT_EQ(from_legacy_scancode(84), 0);
    EXPECT_EQ(from_legacy_scancode(-5), 0);
}

}  // namespace
}  // namespace zephon::game
