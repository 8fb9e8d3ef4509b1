/*
 * Tests scheme files end to end: parse_scheme reads the -V, -N, -B, -R, -S and -P records, and
 * format_scheme and write_scheme write them back. find_scheme looks up a scheme by name under
 * data/schemes. Parsing faults raise errors that name the scheme. Failed writes must leave the old
 * file intact and no temporary files behind.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "data/texts/scheme.h"
#include "data/texts/scheme_search.h"
#include "error_text.h"
#include "tests/foundation/file_replacement.h"
#include "tests/foundation/file_size_limit.h"
#include "tests/foundation/file_system.h"
#include "tests/foundation/temp_folder.h"

namespace zephon::game {
namespace {

namespace fs = std::filesystem;

// A minimal valid row record, added wherever a parse has to succeed.
constexpr const char* kRows = "-R,0,#.:#\n";

TEST(SchemeRead, ReadsEveryRecordKind) {
    const Scheme s = parse_scheme(
        "; comment\n"
        "\n"
        "-V,2\n"
        "-N,  Big Arena \n"
        "-B, 75\n"
        "-R,0,#.:.#\n"
        "-R,7,#.:.#   \n"
        "-S,3,4,5\n"
        "-S,1,2,3,2,99\n"
        "-S,0,1,1,0\n"
        "-P,1,2,1,-3,0, Flame, hot \n"
        "-P,4,0,0,0,1\n"
        "-x,ignored\n"
        "-Q,ignored\n"
        "  -V,3\n",  // a later version replaces the earlier one; blanks before '-' are trimmed
        "T.SCH");
    EXPECT_EQ(s.version, 3);
    EXPECT_EQ(s.name, "Big Arena");
    EXPECT_EQ(s.brick_density, 75);
    // The number in -R does not place the row: rows 0 and 7 become the first two rows, in file
    // order.
    EXPECT_EQ(s.rows, (std::vector<std::string>{"#.:.#", "#.:.#"}));
    ASSERT_EQ(s.starts.size(), 3u);
    // A start with only three numbers gets flag 0, marked absent. A fourth field marks the flag
    // present; the 2 comes back as 1 and the extra 99 is ignored.
    EXPECT_EQ(s.starts[0], (SchemeStart{3, 4, 5, 0, false}));
    EXPECT_EQ(s.starts[1], (SchemeStart{1, 2, 3, 1, true}));
    EXPECT_EQ(s.starts[2], (SchemeStart{0, 1, 1, 0, true}));
    ASSERT_EQ(s.powerups.size(), 2u);
    // A -P name keeps its inner comma and loses its outer blanks; the unknown -x and -Q records
    // were skipped.
    EXPECT_EQ(s.powerups[0], (SchemePowerup{1, 2, 1, -3, 0, "Flame, hot"}));
    EXPECT_EQ(s.powerups[1], (SchemePowerup{4, 0, 0, 0, 1, ""}));
}

// -B accepts a leading blank or '+', stops at trailing non-digits such as '%', and covers the
// whole 32-bit int range.
TEST(SchemeRead, NumbersFollowTheDecimalConversionRules) {
    struct Case {
        const char* density_line;
        int expected;
    };
    for (const Case& c :
         {Case{"-B, 75", 75}, Case{"-B,75%", 75}, Case{"-B,+5", 5},
          Case{"-B,-2147483648", -2147483647 - 1}, Case{"-B,2147483647", 2147483647}}) {
        SCOPED_TRACE(c.density_line);
        EXPECT_EQ(parse_scheme(std::string(c.density_line) + "\n" + kRows, "T.SCH").brick_density,
                  c.expected);
    }
}

TEST(SchemeRead, FaultsRaiseTheirExactMessage) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"; only a comment\n\n", "scheme has no rows: T.SCH"},
        {"-R,0 no comma\n", "bad -R line: T.SCH"},
        {"-R,0,##\n-R,1,###\n", "scheme rows differ in width: T.SCH"},
        {"-R,0,##\n-S,1,2\n", "bad -S line: T.SCH"},
        {"-R,0,##\n-P,1,2,3,4\n", "bad -P line: T.SCH"},
        {"-R,0,##\n-S,3,x,5\n", "scheme: bad numeric field 'x' on line 2: T.SCH"},
        {"\n;c\n-V,\n-R,0,##\n", "scheme: bad numeric field '' on line 3: T.SCH"},
        {"-B,2147483648\n-R,0,##\n", "scheme: bad numeric field '2147483648' on line 1: T.SCH"},
        {"-R,0,##\n-P,1,2,3,4,five\n", "scheme: bad numeric field 'five' on line 2: T.SCH"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(error_text([&] { parse_scheme(c.text, "T.SCH"); }), c.message);
    }
    // A quoted field is cut after 64 characters, so a huge one cannot flood the log.
    const std::string x64(64, 'x');
    // A field of exactly 64 characters is shown whole; a longer one shows its first 64 followed by
    // '...'.
    EXPECT_EQ(error_text([&] { parse_scheme("-V," + x64 + "\n", "T.SCH"); }),
              "scheme: bad numeric field '" + x64 + "' on line 1: T.SCH");
    EXPECT_EQ(error_text([&] { parse_scheme("-B," + std::string(1 << 20, '9') + "\n", "T.SCH"); }),
              "scheme: bad numeric field '" + std::string(64, '9') + "...' on line 1: T.SCH");
}

TEST(SchemeRead, LineEndsAndMissingFilesOnDisk) {
    TempFolder dir;
    const std::string lf = "-V,2\n-N,A\n-R,0,#:.\n-R,1,...\n-S,0,1,1\n";
    std::string crlf;
    for (char c : lf) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    crlf += "\x1a";  // DOS end-of-file byte
    const Scheme a = read_scheme(dir.write("LF.SCH", lf));
    const Scheme b = read_scheme(dir.write("crlf.sch", crlf));
    // CR LF line ends and the trailing 0x1a byte make no difference to the parsed scheme.
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.rows[0], "#:.");
    // Found without regard to case.
    EXPECT_EQ(read_scheme(dir.path() / "CRLF.SCH"), a);

    const fs::path missing = dir.path() / "NONE.SCH";
    // A missing file fails with "cannot open scheme: " followed by the path.
    EXPECT_EQ(error_text([&] { read_scheme(missing); }), "cannot open scheme: " + missing.string());
}

// Every start has its flag marked and one powerup name contains a comma, so a round trip compares
// every field.
Scheme sample_scheme() {
    Scheme s;
    s.version = 2;
    s.name = "Round Trip";
    s.brick_density = 60;
    s.rows = {"#:.:#", ".:::.", "#...#"};
    s.starts = {{0, 1, 1, 1, true}, {5, 3, 2, 0, true}, {9, 14, 10, 0, true}};
    s.powerups = {{0, 2, 1, 5, 0, "Extra Bomb"}, {12, 0, 0, 0, 1, ""}, {3, 1, 0, 0, 0, "a,b"}};
    return s;
}

TEST(SchemeWrite, FormatsTheRecordsInOrder) {
    Scheme s = sample_scheme();
    s.starts = {{3, 4, 5, 0, false}};
    s.powerups = {{1, 2, 1, -3, 0, "Flame"}, {4, 0, 0, 0, 1, ""}};
    // Two comment lines head the file, followed by -V, -N and -B. Then come one -R per row
    // numbered from 0, one -S per start and one -P per powerup. An absent flag is written as 0,
    // and an empty name adds no trailing comma.
    EXPECT_EQ(format_scheme(s),
              "; Tessel Quillfire scheme file\n"
              "; written by Open Quillfire's scheme editor (docs/re/results-and-options.md #5)\n"
              "-V,2\n"
              "-N,Round Trip\n"
              "-B,60\n"
              "-R,0,#:.:#\n"
              "-R,1,.:::.\n"
              "-R,2,#...#\n"
              "-S,3,4,5,0\n"
              "-P,1,2,1,-3,0,Flame\n"
              "-P,4,0,0,0,1\n");
}

TEST(SchemeWrite, ReadWriteReadKeepsEveryField) {
    TempFolder dir;
    const fs::path path = dir.path() / "RT.SCH";
    const Scheme original = sample_scheme();
    // Written, read, then written and read again: both reads equal the original.
    write_scheme(original, path);
    const Scheme once = read_scheme(path);
    EXPECT_EQ(once, original);
    write_scheme(once, path);
    EXPECT_EQ(read_scheme(path), original);

    // A start without a flag comes back with flag 0, now marked present; surrounding blanks
    // of names and rows are gone.
    Scheme loose = original;
    loose.name = " Padded ";
    loose.starts = {{3, 4, 5, 0, false}};
    write_scheme(loose, path);
    const Scheme back = read_scheme(path);
    EXPECT_EQ(back.name, "Padded");
    EXPECT_EQ(back.starts, (std::vector<SchemeStart>{{3, 4, 5, 0, true}}));
}

TEST(SchemeWrite, ReplacesTheExistingFileWhateverItsCase) {
    TempFolder dir;
    const fs::path existing = dir.write("Schemes/Basic.sch", "-R,0,#\n");
    // Written through an upper-case path, the new text replaces the existing mixed-case file, and
    // no second file appears beside it.
    write_scheme(sample_scheme(), dir.path() / "SCHEMES" / "BASIC.SCH");
    EXPECT_EQ(read_scheme(existing), sample_scheme());
    EXPECT_EQ(
        std::distance(fs::directory_iterator(dir.path() / "Schemes"), fs::directory_iterator()), 1);
}

TEST(SchemeWrite, AFailedWriteLeavesTheOldSchemeIntact) {
    TempFolder dir;
    const fs::path path = dir.write("OLD.SCH", "-N,Old\n-R,0,#\n");
    // The new text cannot be written in full (the disk is full, as far as this process
    // is concerned): the system's reason follows the path.
    if (FileSizeLimit::available) {
        const FileSizeLimit full(10);
        EXPECT_EQ(error_text([&] { write_scheme(sample_scheme(), path); }),
                  "failed writing scheme: " + path.string() + ": File too large");
    }
    // The old scheme is still readable, so a short write never replaces the file.
    EXPECT_EQ(read_scheme(path).name, "Old");
    EXPECT_FALSE(has_temp_files(dir.path()));

    // No temporary file can be made (there is no room for its suffix in the name), a
    // folder in the file's place, no folder at all, and a read-only file: none of them can
    // be opened for writing, each for its own reason. These fail for root too.
    const fs::path long_named =
        dir.write(name_without_room_for_a_suffix(".SCH"), "-N,Long\n-R,0,#\n");
    // This message starts with "cannot write scheme: ", while a write cut short starts with
    // "failed writing scheme: ".
    EXPECT_EQ(error_text([&] { write_scheme(sample_scheme(), long_named); }),
              "cannot write scheme: " + long_named.string() + ": " + kNameTooLongReason);
    EXPECT_EQ(read_scheme(long_named).name, "Long");

    const fs::path folder = dir.path() / "FOLDER.SCH";
    fs::create_directories(folder / "inside");
    const fs::path nowhere = dir.path() / "no" / "such" / "X.SCH";
    const fs::path read_only = dir.write("KEPT.SCH", "-N,Kept\n-R,0,#\n");
    // Only the read bits are set for owner, group and others.
    fs::permissions(read_only,
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const std::pair<fs::path, std::string> cases[] = {
        {folder, "Is a directory"},
        {nowhere, "No such file or directory"},
        {read_only, "Permission denied"},
    };
    for (const auto& [target, reason] : cases) {
        EXPECT_EQ(error_text([&] { write_scheme(sample_scheme(), target); }),
                  "cannot write scheme: " + target.string() + ": " + reason);
    }
    // The folder in the way keeps its contents, and the read-only file keeps its old scheme.
    EXPECT_TRUE(fs::is_directory(folder / "inside"));
    EXPECT_EQ(read_scheme(read_only).name, "Kept");
    EXPECT_FALSE(has_temp_files(dir.path()));
}

// The requested name is cut at its last dot and compared with scheme file stems, ignoring case. On
// a match, find_scheme reads that scheme into out and returns true; otherwise out is left
// untouched.
TEST(FindScheme, MatchesTheStemCutAtTheLastDotWithoutRegardToCase) {
    TempFolder dir;
    dir.write("data/schemes/Basic.sch", "-N,basic\n-R,0,#\n");
    dir.write("data/schemes/ARENA.V2.SCH", "-N,arena v2\n-R,0,#\n");
    dir.write("data/schemes/BASIC.TXT", "not a scheme");
    dir.write("data/schemes/BROKEN.SCH", "no rows\n");

    struct Case {
        const char* name;
        bool found;
        const char* scheme_name;
    };
    const Case cases[] = {
        {"basic", true, "basic"},          {"BASIC.SCH", true, "basic"},
        {"basic.whatever", true, "basic"}, {"arena.v2.sch", true, "arena v2"},
        {"Arena.V2", false, "untouched"},  // ".V2" counts as the extension
        {"arena", false, "untouched"},     {"", false, "untouched"},
        {".SCH", false, "untouched"},      {"missing", false, "untouched"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scheme out;
        out.name = "untouched";
        EXPECT_EQ(find_scheme(out, dir.path(), c.name), c.found);
        EXPECT_EQ(out.name, c.scheme_name);
    }
    // An entry whose status cannot be read (a link looping on itself) is skipped, whatever
    // its name, and the search goes on.
    if (test::kTestsCanMakeLinks) {
        // The link points at its own name, so reading its status fails.
        fs::create_symlink("LOOP.SCH", dir.path() / "data" / "schemes" / "LOOP.SCH");
        for (const char* name : {"loop", "missing"}) {
            Scheme out;
            out.name = "untouched";
            EXPECT_FALSE(find_scheme(out, dir.path(), name)) << name;
            EXPECT_EQ(out.name, "untouched") << name;
        }
    }
    Scheme basic;
    EXPECT_TRUE(find_scheme(basic, dir.path(), "basic"));
    EXPECT_EQ(basic.name, "basic");
    // A matching file that does not read passes the reader's error on.
    Scheme out;
    // Only the start of the message is checked, since the rest names the file.
    EXPECT_EQ(error_text([&] {
                  find_scheme(out, dir.path(), "broken");
              }).rfind("scheme has no rows: ", 0),
              0u);
    // No scheme folder: nothing found, no error.
    TempFolder empty;
    // The empty folder has no data/schemes at all.
    EXPECT_FALSE(find_scheme(out, empty.path(), "basic"));
}

}  // namespace
}  // namespace zephon::game
