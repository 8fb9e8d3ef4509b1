/*
 * Tests how options.ini is read into an OptionsIni, how one key and value is parsed, and how
 * save_options writes options back without losing the lines it does not own. Each test works on
 * real files in a TempFolder. The SaveOptionsTest fixture gives one set of options, which the save
 * tests write over different starting files and then read back. The last test checks IniLines,
 * whose replacement rules the save tests see only through the file's text.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/settings/ini_lines.h"
#include "data/settings/options_ini.h"
#include "settings_files.h"
#include "tests/foundation/file_replacement.h"
#include "tests/foundation/file_size_limit.h"
#include "tests/foundation/file_system.h"

namespace zephon::game {
namespace {
namespace fs = std::filesystem;

// Every slot is -1, which is what the tests expect for a slot that no valid keydef line filled;
// each test then sets only the slots it checks.
KeydefTable no_keys() {
    KeydefTable table;
    for (auto& row : table) row.fill(-1);
    return table;
}

// The message of the runtime error `f` raises, empty when it raises none.
std::string error_of(const std::function<void()>& f) {
    try {
        f();
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return {};
}

TEST(ReadOptionsIni, ReadsKeysInAnyCaseTrimsAndKeepsTheLastOfDuplicates) {
    TempFolder tmp;
    const fs::path file = tmp.write("options.ini",
                                    "; the 1997 game's comment\r\n"
                                    "\r\n"
                                    "PlayTime = 45\r\n"
                                    "Team_Play=yes\r\n"
                                    "goldfire = 2\r\n"
                                    "win_by_kills=\r\n"
                                    "SchemeFileName =  My Scheme.sch \r\n"
                                    "modembaud=  +19200baud\r\n"
                                    "no equals sign here\r\n"
                                    "=7\r\n"
                                    "unknown_key=3\r\n"
                                    "FULLSCREEN=1\r\n"
                                    "vsync=0\r\n"
                                    "enclosement_depth=4\r\n"
                                    "ENCLOSEMENT_DEPTH=2");
    // Traced: "45" is below the playtime range and comes out as 60; "yes" is no number and gives
    // false; 2 gives true; the empty win_by_kills leaves that option unset; the scheme name loses
    // its outer spaces but keeps the inner one; "+19200baud" reads as 19200; and of the two
    // enclosement_depth lines, in either case, the later one wins.
    OptionsIni expected;
    expected.playtime = 60;
    expected.team_play = false;
    expected.goldfire = true;
    expected.schemefilename = "My Scheme.sch";
    expected.modembaud = 19200;
    expected.fullscreen = true;
    expected.vsync = false;
    expected.enclosement_depth = 2;
    EXPECT_EQ(read_options_ini(file), expected);
}

// A missing file is a new installation's: every option absent. One that exists but cannot
// be read holds the player's settings still, and reads as nothing at all.
TEST(ReadOptionsIni, AMissingFileGivesNoOptionsAnUnreadableOneNothing) {
    TempFolder tmp;
    // A folder with the file's name exists but cannot be read as a file, so it is the unreadable
    // case beside the missing one.
    fs::create_directory(tmp.path() / "options.ini");
    EXPECT_EQ(read_options_ini(tmp.path() / "missing.ini"), OptionsIni{});
    EXPECT_EQ(read_options_ini(tmp.path() / "options.ini"), std::nullopt);
    if (test::kTestsCanMakePipes) {
        // This runs only where named pipes can be made, and it passes only if read_options_ini
        // returns instead of waiting for a writer.
        make_fifo(tmp.path() / "pipe.ini");
        EXPECT_EQ(read_options_ini(tmp.path() / "pipe.ini"), std::nullopt);
    }
}

// Numbers follow the atol rule, saturate instead of overflowing, and are clamped to the
// ranges the options allow.
TEST(ParseOptionsKey, NumbersAreCheckedAndClamped) {
    // Each case names its field through a pointer to member, so one loop checks every option.
    // Traced: playtime "45" rises to 60 and 1001 stays; both large values end at
    // kMaxPlayTimeSeconds; levelno stops at -1, num_to_win_match at 1, enclosement_depth at 0, and
    // netprotocol stays within 0 to 3; "-4x" stops at the x and "true" gives 0; the modem fields
    // only saturate at the 32-bit limits; "- 7" is 0 because no digit follows the sign.
    const struct {
        const char* key;
        const char* value;
        std::optional<std::int32_t> OptionsIni::*field;
        std::int32_t expected;
    } cases[] = {
        {"playtime", "45", &OptionsIni::playtime, 60},
        {"playtime", "1001", &OptionsIni::playtime, 1001},
        {"playtime", "99999999999999999999", &OptionsIni::playtime, kMaxPlayTimeSeconds},
        {"playtime", "214748364", &OptionsIni::playtime, kMaxPlayTimeSeconds},
        {"levelno", "-7", &OptionsIni::levelno, -1},
        {"levelno", "-1", &OptionsIni::levelno, -1},
        {"num_to_win_match", "0", &OptionsIni::num_to_win_match, 1},
        {"enclosement_depth", "-3", &OptionsIni::enclosement_depth, 0},
        {"netprotocol", "9", &OptionsIni::netprotocol, 3},
        {"netprotocol", "-1", &OptionsIni::netprotocol, 0},
        {"conveyor_speed", "-4x", &OptionsIni::conveyor_speed, -4},
        {"conveyor_speed", "true", &OptionsIni::conveyor_speed, 0},
        {"modemport", "-99999999999", &OptionsIni::modemport, INT32_MIN},
        {"modemirq", "4294967299", &OptionsIni::modemirq, INT32_MAX},
        {"modemirq", "\v+7", &OptionsIni::modemirq, 7},
        {"modemirq", "- 7", &OptionsIni::modemirq, 0},
    };
    for (const auto& c : cases) {
        OptionsIni options;
        EXPECT_TRUE(parse_options_key(c.key, c.value, options)) << c.key;
        EXPECT_EQ(options.*c.field, c.expected) << c.key << "=" << c.value;
    }
    // The display flags are not game options.
    OptionsIni options;
    // The call returns false for a display flag and for an unknown key alike, and neither one
    // changes the options.
    EXPECT_FALSE(parse_options_key("fullscreen", "1", options));
    EXPECT_FALSE(parse_options_key("whatever", "1", options));
    EXPECT_EQ(options, OptionsIni{});
}

TEST(ParseOptionsKey, KeydefLinesNeedASetASlotAndACode) {
    OptionsIni options;
    // Each of these is taken as a keydef key but leaves keydef absent: set 2 or -1, slot 10, a
    // space before a comma, too few fields, a part that is no number, and an empty value.
    for (const char* ignored :
         {"1,10,3", "2,0,3", "-1,0,3", "0 ,1,2", "0,1", "0,1,x", "a,1,2", ""}) {
        EXPECT_TRUE(parse_options_key("keydef", ignored, options));
        EXPECT_FALSE(options.keydef.has_value()) << ignored;
    }
    // The key's case does not matter, spaces before a number and text after the code are allowed,
    // a huge code saturates to INT32_MAX, and a bad line after good ones changes nothing.
    EXPECT_TRUE(parse_options_key("KEYDEF", "0,1,57", options));
    EXPECT_TRUE(parse_options_key("keydef", " 1, 5, -5 trailing", options));
    EXPECT_TRUE(parse_options_key("keydef", "1,9,99999999999", options));
    EXPECT_TRUE(parse_options_key("keydef", "1,6,0", options));
    EXPECT_TRUE(parse_options_key("keydef", "1,6,8", options));  // the last line wins
    EXPECT_TRUE(parse_options_key("keydef", "1,10,3", options));
    KeydefTable expected = no_keys();
    expected[0][1] = 57;
    expected[1][5] = -5;
    expected[1][6] = 8;
    expected[1][9] = INT32_MAX;
    EXPECT_EQ(options.keydef, expected);
}

class SaveOptionsTest : public ::testing::Test {
protected:
    TempFolder tmp;
    // This is declared after tmp, so the folder already exists when its path is taken here.
    const fs::path file = tmp.path() / "options.ini";
    OptionsIni options;

    void SetUp() override {
        options.playtime = 120;
        options.team_play = true;
        options.schemefilename = "BASIC.SCH";
        options.team_play = true;
        options.fullscreen = false;
        // Of the slots set below, slot 0,1 replaces a line in the test file, and slot 1,0 has no
        // line there and is appended; 0 counts as a code to write.
        options.keydef = no_keys();
        (*options.keydef)[0][1] = 72;
        (*options.keydef)[0][2] = -5;  // below 0: the file's line stays
        (*options.keydef)[1][0] = 0;
    }
};

// Line ends become "\n"; levelno is unset, so its line stays; every line of a set key, duplicates
// and TEAM_PLAY included, is rewritten as a lowercase key=value; comments, unknown keys, keydef
// lines for other slots and the line without "=" stay byte for byte; and set keys with no line are
// appended, keydef last.
TEST_F(SaveOptionsTest, RewritesOwnedLinesInPlaceAndKeepsEverythingElse) {
    tmp.write("options.ini",
              "; comment of the 1997 game\r\n"
              "\r\n"
              "levelno=3\r\n"
              "PlayTime = 90\r\n"
              "playtime=100\r\n"
              "unknown_key = keep me \r\n"
              "keydef=0,10,5\r\n"
              "Keydef = 0,1,17\r\n"
              "keydef=0,2,31\r\n"
              "a line without equals\r\n"
              "TEAM_PLAY=0");
    save_options(file, options);
    EXPECT_EQ(file_text(file),
              "; comment of the 1997 game\n"
              "\n"
              "levelno=3\n"
              "playtime=120\n"
              "playtime=120\n"
              "unknown_key = keep me \n"
              "keydef=0,10,5\n"
              "keydef=0,1,72\n"
              "keydef=0,2,31\n"
              "a line without equals\n"
              "team_play=1\n"
              "schemefilename=BASIC.SCH\n"
              "fullscreen=0\n"
              "keydef=1,0,0\n");
    EXPECT_FALSE(has_temp_files(tmp.path()));

    // Reading back: a duplicate line is rewritten too, so the new value holds.
    const OptionsIni back = read_options_ini(file).value();
    EXPECT_EQ(back.playtime, 120);
    EXPECT_EQ(back.levelno, 3);
    EXPECT_EQ(back.team_play, true);
    EXPECT_EQ((*back.keydef)[0][1], 72);
}

// With no file to keep, the text is just the set keys in a fixed order, not the order they are
// assigned (vsync comes before soft_scaling), with booleans written as 0 or 1, and it reads back
// the same.
TEST_F(SaveOptionsTest, MissingFileGetsTheOwnKeysInFileOrder) {
    OptionsIni all;
    all.levelno = -1;
    all.conveyor_speed = 2;
    all.random_start = false;
    all.modemdial = "555-1212";
    all.netprotocol = 0;
    all.smallmemory = true;
    all.soft_scaling = true;
    all.vsync = true;
    save_options(file, all);
    EXPECT_EQ(file_text(file),
              "levelno=-1\nconveyor_speed=2\nrandom_start=0\nmodemdial=555-1212\nnetprotocol=0\n"
              "smallmemory=1\nvsync=1\nsoft_scaling=1\n");
    EXPECT_EQ(read_options_ini(file), all);
}

TEST_F(SaveOptionsTest, RewritesTheFileFoundWithoutRegardToCase) {
    tmp.write("OPTIONS.INI", "Extra=1\n");
    // The path is lower case but the file is OPTIONS.INI, so the save must rewrite that file and
    // not make a second one beside it.
    save_options(file, options);
    std::vector<std::string> names;  // a file made beside would show, whatever the system
    for (const auto& entry : fs::directory_iterator(tmp.path()))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"OPTIONS.INI"});
    EXPECT_THAT(file_text(tmp.path() / "OPTIONS.INI"),
                ::testing::StartsWith("Extra=1\nteam_play=1\n"));
}

TEST_F(SaveOptionsTest, ALinkedFileIsUpdatedWhereItLives) {
    if (!test::kTestsCanMakeLinks) GTEST_SKIP() << "no link can be made here";
    const fs::path real = tmp.write("elsewhere/real.ini", "mine=1\n");
    fs::create_symlink(real, file);
    // The save goes through the link into its target, and the link stays a link.
    save_options(file, options);
    EXPECT_TRUE(fs::is_symlink(file));
    EXPECT_THAT(file_text(real), ::testing::StartsWith("mine=1\nteam_play=1\n"));
}

// A file that is there but cannot be read is never replaced by the program's own keys
// alone; nor is anything replaced when the new text cannot be written in full.
TEST_F(SaveOptionsTest, FailuresRaiseAndLeaveTheFileAsItWas) {
    const std::string user_text = "; user's line\nplaytime=90\n";
    const std::string cannot_read = "save_options: cannot read " + file.string();
    const std::string cannot_write = "save_options: cannot write " + file.string() + ": ";
    // Each case builds its obstacle in a freshly emptied folder, expects the exact error, then
    // checks with intact() that what was there is unchanged. Cases this platform cannot build are
    // skipped through can_be_made.
    const struct {
        const char* name;
        std::function<void()> make;
        std::string error;
        std::function<bool()> intact;
        bool can_be_made = true;
    } cases[] = {
        {"unreadable pipe", [&] { make_fifo(file); }, cannot_read,
         [&] { return fs::is_fifo(file); }, test::kTestsCanMakePipes},
        {"folder in its place", [&] { tmp.write("options.ini/inside", "x"); }, cannot_read,
         [&] { return fs::is_directory(file); }},
        {"read-only file", [&] { make_read_only(tmp.write("options.ini", user_text)); },
         cannot_write + "Permission denied", [&] { return file_text(file) == user_text; }},
        {"no room for a temporary file's name beside the linked file",
         [&] {
             // The link's target has a name with no room for a suffix, so no temporary file can be
             // named beside it; the error still names the link's path.
             fs::create_symlink(tmp.write(name_without_room_for_a_suffix(".INI"), user_text), file);
         },
         cannot_write + kNameTooLongReason, [&] { return file_text(file) == user_text; },
         test::kTestsCanMakeLinks},
    };
    for (const auto& c : cases) {
        if (!c.can_be_made) continue;
        test::remove_test_folder(tmp.path());
        fs::create_directories(tmp.path());
        c.make();
        EXPECT_EQ(error_of([&] { save_options(file, options); }), c.error) << c.name;
        EXPECT_TRUE(c.intact()) << c.name;
        EXPECT_FALSE(has_temp_files(tmp.path())) << c.name;
    }
    const fs::path no_folder = tmp.path() / "missing" / "options.ini";
    EXPECT_EQ(error_of([&] { save_options(no_folder, options); }),
              "save_options: cannot write " + no_folder.string() + ": No such file or directory");
    // The new text cannot be written in full: the disk is full as far as this process is
    // concerned.
    test::remove_test_folder(tmp.path());
    tmp.write("options.ini", user_text);
    if (FileSizeLimit::available) {
        // While full lives, this process may write files of at most 10 bytes; the new text is
        // longer, so the write fails and the 26-byte user text must survive.
        const FileSizeLimit full(10);
        EXPECT_EQ(error_of([&] { save_options(file, options); }), cannot_write + "File too large");
    }
    EXPECT_EQ(file_text(file), user_text);
    EXPECT_FALSE(has_temp_files(tmp.path()));
}

// A value written is read back as it stood: a carriage return inside it ends no line for the
// reader and is kept; a line feed would start a line of its own (a setting the user never
// made) and is left out.
TEST_F(SaveOptionsTest, AValueReadsBackOnItsOwnLine) {
    // Traced: "x\nplaytime=5" loses its line feed, so no playtime=5 line appears, and
    // "x\r\nteam_play=0" loses only the line feed; playtime and team_play still read as the
    // fixture set them.
    const struct {
        const char* written;
        const char* read;
    } cases[] = {
        {"s\rV", "s\rV"},
        {"a\r\r\rb", "a\r\r\rb"},
        {"x\nplaytime=5", "xplaytime=5"},
        {"x\r\nteam_play=0", "x\rteam_play=0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written);
        const fs::path file = tmp.write("options.ini", "");
        options.schemefilename = c.written;
        save_options(file, options);
        const OptionsIni read = read_options_ini(file).value();
        EXPECT_EQ(read.schemefilename, std::optional<std::string>(c.read));
        EXPECT_EQ(read.playtime, options.playtime);
        EXPECT_EQ(read.team_play, options.team_play);
        // Read back and written again, the file stays as it is.
        const std::string once = file_text(file);
        // Saving what was read must give the same bytes, so a value that was stripped once is
        // stable from then on.
        save_options(file, read);
        EXPECT_EQ(file_text(file), once);
    }
}

// set_keydef(0,1,…) replaces both slot 0,1 lines despite their spaces, but not slot 0,10, whose
// text starts the same way. Slot 1,1 has no line, so it is appended last. set_value matches
// "other" and "OTHER" alike and writes both with the key as given.
TEST(IniLines, KeydefSlotMatchesExactlyAndEveryDuplicateIsReplaced) {
    IniLines ini{{"keydef=0,10,5", "keydef = 0,1,17", "keydef= 0, 1, 18", "other=1", "OTHER=2"}};
    ini.set_keydef(0, 1, 40);
    ini.set_keydef(1, 1, 41);
    ini.set_value("Other", "3");
    EXPECT_EQ(ini.lines,
              (std::vector<std::string>{"keydef=0,10,5", "keydef=0,1,40", "keydef=0,1,40",
                                        "Other=3", "Other=3", "keydef=1,1,41"}));
}

}  // namespace
}  // namespace zephon::game
