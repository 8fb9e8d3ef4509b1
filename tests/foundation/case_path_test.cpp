/*
 * Tests resolve_case, which finds the on-disk spelling of a path by matching each component
 * without regard to ASCII case. When any component is missing, it returns the input unchanged.
 * exists_nocase must report whether such a match exists, and equals_nocase folds ASCII letters
 * only. TempFolder builds each tree.
 */
#include <gtest/gtest.h>

#include "data/platform/case_path.h"
#include "temp_folder.h"
#include "tests/foundation/file_system.h"

namespace zephon::game {
namespace {

TEST(ResolveCase, MatchesEachComponentWithoutRegardToCase) {
    TempFolder dir;
    dir.write("QuilFire/DATA/Ani/bombs.ANI", "");
    dir.write("QuilFire/DATA/Ani/Tiles0.ani", "");
    const auto& root = dir.path();
    struct Case {
        const char* asked;
        const char* found;  // nullptr: not found, the input comes back unchanged
    } cases[] = {
        {"QuilFire/DATA/Ani/bombs.ANI", "QuilFire/DATA/Ani/bombs.ANI"},
        {"QUILFIRE/data/ANI/BOMBS.ANI", "QuilFire/DATA/Ani/bombs.ANI"},
        {"quilfire/DATA/ani/tiles0.ANI", "QuilFire/DATA/Ani/Tiles0.ani"},
        {"QUILFIRE/DATA/ANI", "QuilFire/DATA/Ani"},
        {"QUILFIRE/DATA/ANI/MISSING.ANI", nullptr},
        {"QUILFIRE/NOPE/ANI/BOMBS.ANI", nullptr},
        {"QUILFIRE/DATA/ANI/BOMBS.ANI/DEEPER", nullptr},
    };
    // The rows include a missing last component, a missing middle folder and a file used as a
    // folder. Each of these must return the asked path.
    for (const Case& c : cases) {
        const auto asked = root / c.asked;
        // Where the system hands back the asked case, names_same_entry compares without case.
        EXPECT_PRED2(test::names_same_entry, resolve_case(asked), c.found ? root / c.found : asked)
            << c.asked;
        // exists_nocase must agree with whether resolve_case found a spelling.
        EXPECT_EQ(exists_nocase(asked), c.found != nullptr) << c.asked;
    }
}

TEST(ResolveCase, PrefersTheExactNameAndOtherwiseTheSmallest) {
    // Three names that differ only in case need a file system that keeps them apart.
    if (!test::kNamesDifferingInCaseCoexist) GTEST_SKIP() << "names differ in more than case here";
    TempFolder dir;
    dir.write("Names/abc", "");
    dir.write("Names/ABC", "");
    dir.write("Names/aBc", "");
    // An exact match wins over the other spellings.
    EXPECT_EQ(resolve_case(dir.path() / "Names/aBc"), dir.path() / "Names/aBc");
    // With no exact match, "ABC" is chosen: 'A' (0x41) sorts below 'a' (0x61), so "ABC" < "aBc" <
    // "abc".
    EXPECT_EQ(resolve_case(dir.path() / "NAMES/Abc"), dir.path() / "Names/ABC");
}

TEST(ResolveCase, RelativePathsResolveFromTheWorkingFolder) {
    TempFolder dir;
    dir.write("Sub/File.txt", "");
    const auto saved = std::filesystem::current_path();
    // The relative path resolves against this folder. EXPECT_PRED2 does not return early, so the
    // restore below always runs.
    std::filesystem::current_path(dir.path());
    EXPECT_PRED2(test::names_same_entry, resolve_case("sub/FILE.TXT"),
                 std::filesystem::path("Sub/File.txt"));
    std::filesystem::current_path(saved);
}

TEST(EqualsNocase, ComparesAsciiOnly) {
    EXPECT_TRUE(equals_nocase("Basic.SCH", "BASIC.sch"));
    EXPECT_FALSE(equals_nocase("BASIC", "BASIC2"));
    EXPECT_FALSE(equals_nocase("\xC3\xA9", "\xC3\x89"));  // é and É are different bytes
}

}  // namespace
}  // namespace zephon::game
