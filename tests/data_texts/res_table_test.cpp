/*
 * Tests the comma-separated resource tables. parse_value_table fills a first value and a list of
 * numbers for each id, and parse_sound_list maps ids to names. The read_ functions do the same
 * from disk. Warnings carry the given name and the line number, and a missing file raises an
 * error.
 */
#include <gtest/gtest.h>

#include "data/texts/res_table.h"
#include "error_text.h"
#include "tests/foundation/temp_folder.h"

namespace zephon::game {
namespace {

using List = std::vector<std::int64_t>;

TEST(ValueTableRead, LinesGiveValuesListsAndWarnings) {
    struct Case {
        const char* text;
        std::map<std::int32_t, std::int64_t> values;
        std::map<std::int32_t, List> lists;
        std::vector<std::string> warnings;
    };
    // A line's first number goes to values and its run of numbers to lists. An empty or
    // non-numeric first piece drops the value and warns, while a later non-number only ends the
    // list. An empty list is not stored. A line without a comma or with a bad id warns with its
    // whole text. INT64_MIN parses, but one above INT64_MAX does not.
    const Case cases[] = {
        {"5,1,2,3", {{5, 1}}, {{5, {1, 2, 3}}}, {}},
        {"5,  7  ", {{5, 7}}, {{5, {7}}}, {}},
        {"5,1 2 3", {{5, 1}}, {{5, {1}}}, {}},
        {"5,,3", {}, {{5, {3}}}, {"V.RES:1: non-numeric value ''"}},
        {"5,word,3", {}, {}, {"V.RES:1: non-numeric value 'word'"}},
        {"5,1,2,x,4", {{5, 1}}, {{5, {1, 2}}}, {}},  // the list ends at the first non-number
        {"5,1,,2", {{5, 1}}, {{5, {1, 2}}}, {}},     // empty pieces are skipped
        {"5,1,2 ; the comment, 9", {{5, 1}}, {{5, {1, 2}}}, {}},
        {"; only a comment\n   \n\x1a", {}, {}, {}},
        {"5,1,2\n5,8\n5,word", {{5, 8}}, {{5, {8}}}, {"V.RES:3: non-numeric value 'word'"}},
        {"word,1\n\n12\n", {}, {}, {"V.RES:1: word,1", "V.RES:3: 12"}},
        {"99999999999,1", {}, {}, {"V.RES:1: 99999999999,1"}},
        {"-3,-9223372036854775808", {{-3, INT64_MIN}}, {{-3, {INT64_MIN}}}, {}},
        {"4,9223372036854775808", {}, {}, {"V.RES:1: non-numeric value '9223372036854775808'"}},
        {" 6 ,\t4\t,5\r\n7,1\r\n", {{6, 4}, {7, 1}}, {{6, {4, 5}}, {7, {1}}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const ValueTable t = parse_value_table(c.text, "V.RES");
        EXPECT_EQ(t.values, c.values);
        EXPECT_EQ(t.lists, c.lists);
        EXPECT_EQ(t.warnings, c.warnings);
    }
}

// list_value(id, index, fallback) returns the index-th number of the id's list. It returns the
// fallback when the index is past the end or the id has no list; "6,," stores none.
TEST(ValueTableRead, ListValueFallsBackPastTheEndAndForUnknownIds) {
    const ValueTable t = parse_value_table("5,10,20,30\n6,,\n", "V.RES");
    EXPECT_EQ(t.list_value(5, 0, -1), 10);
    EXPECT_EQ(t.list_value(5, 2, -1), 30);
    // A three-number list has no index 3.
    EXPECT_EQ(t.list_value(5, 3, -1), -1);
    EXPECT_EQ(t.list_value(6, 0, -7), -7);
    EXPECT_EQ(t.list_value(99, 0, 42), 42);
}

// Names are trimmed and cut at the first comma or ';'. Empty names are dropped without a warning
// and later duplicates win. Lines without a numeric id followed by a comma warn with their text.
TEST(SoundListRead, NamesByIdWithWarnings) {
    const TextTable t = parse_sound_list(
        "10,BOMB1 , more\n"
        "11,\n"
        "12,   \n"
        "13,first\n"
        "13,second ; comment\n"
        "noid,X\n"
        "14 no comma\n",
        "SOUNDLST.RES");
    EXPECT_EQ(t.entries, (std::map<std::int32_t, std::string>{{10, "BOMB1"}, {13, "second"}}));
    EXPECT_EQ(t.warnings,
              (std::vector<std::string>{"SOUNDLST.RES:6: noid,X", "SOUNDLST.RES:7: 14 no comma"}));
}

TEST(ResTableRead, FilesNameTheirWarningsAndMissingFilesFail) {
    TempFolder dir;
    const auto values = dir.write("data/res/valuelst.res", "1,2\r\nbad\r\n");
    // The file was written as data/res/valuelst.res but is opened through upper-case names. The
    // warning uses the requested file name without its folders.
    const ValueTable t = read_value_table(dir.path() / "DATA" / "RES" / "VALUELST.RES");
    EXPECT_EQ(t.values, (std::map<std::int32_t, std::int64_t>{{1, 2}}));
    EXPECT_EQ(t.warnings, (std::vector<std::string>{"VALUELST.RES:2: bad"}));
    // The same file read as a sound list gives id 1 the name "2".
    EXPECT_EQ(read_sound_list(values).entries.at(1), "2");

    const auto missing = dir.path() / "DATA" / "RES" / "SOUNDLST.RES";
    EXPECT_EQ(error_text([&] { read_sound_list(missing); }), "cannot open: " + missing.string());
    EXPECT_EQ(error_text([&] { read_value_table(missing); }), "cannot open: " + missing.string());
}

}  // namespace
}  // namespace zephon::game
