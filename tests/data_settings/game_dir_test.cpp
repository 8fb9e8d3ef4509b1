/*
 * Tests the search for the game's folder. A fixture builds a working folder, an executable folder
 * and fixed folders inside a temporary folder, and holds a GameDirSearch over them. Each test
 * makes or breaks entries there and checks which folder find_game_dir picks. The order it checks
 * is the environment value, gamedir.txt in the working folder, then the executable folder's, DATA
 * and then QUILFIRE beside the program, the same two in the working folder, and then the fixed
 * list; an empty path means none was found. The last tests use the real process, its folder and
 * its environment, which are put back afterwards.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "data/platform/os_layer.h"
#include "data/settings/game_dir.h"
#include "settings_files.h"
#include "tests/foundation/environment.h"

namespace zephon::game {
namespace {
namespace fs = std::filesystem;

// Members are built in the order they are declared, so tmp exists before root and the paths under
// it are derived from it.
class GameDirTest : public ::testing::Test {
protected:
    TempFolder tmp;
    const fs::path root = tmp.path();
    const fs::path work = root / "work";
    const fs::path exe = root / "exe";
    const fs::path fixed = root / "fixed";
    // No environment value to start. The first fixed folder is never made, so reaching `fixed`
    // shows that missing fixed folders are skipped.
    GameDirSearch search{std::nullopt, work, exe, {root / "no-such-drive", fixed}};

    // Only the bare folders exist, with no DATA, QUILFIRE or gamedir.txt, so an untouched search
    // answers `fixed`.
    void SetUp() override {
        fs::create_directories(work);
        fs::create_directories(exe);
        fs::create_directories(fixed);
    }
    // Returns the path it made, so a folder can be created and passed along in one expression.
    fs::path dir(const fs::path& path) const {
        fs::create_directories(path);
        return path;
    }
    // tmp.write takes a path below root, hence lexically_relative; the target is written as one
    // line with a line end.
    void pointer_file(const fs::path& file, const fs::path& target) const {
        tmp.write(file.lexically_relative(root), target.string() + "\n");
    }
};

// Every candidate exists at first and they are taken away best first, so each check sees the next
// rule down win. After the last, nothing is left and the answer is the empty path.
TEST_F(GameDirTest, EachRuleWinsInTurn) {
    search.env_game_dir = dir(root / "from-env").string();
    pointer_file(work / "gamedir.txt", dir(root / "from-work-txt"));
    pointer_file(exe / "gamedir.txt", dir(root / "from-exe-txt"));
    dir(exe / "DATA");
    dir(exe / "QUILFIRE");
    dir(work / "DATA");
    dir(work / "QUILFIRE");

    // Each step: the answer expected now, then what takes that candidate away.
    const struct {
        fs::path expected;
        std::function<void()> remove;
    } steps[] = {
        {root / "from-env", [&] { search.env_game_dir.reset(); }},
        {root / "from-work-txt", [&] { fs::remove(work / "gamedir.txt"); }},
        {root / "from-exe-txt", [&] { fs::remove(exe / "gamedir.txt"); }},
        {exe, [&] { fs::remove(exe / "DATA"); }},
        {exe / "QUILFIRE", [&] { fs::remove(exe / "QUILFIRE"); }},
        {work, [&] { fs::remove(work / "DATA"); }},
        {work / "QUILFIRE", [&] { fs::remove(work / "QUILFIRE"); }},
        {fixed, [&] { fs::remove(fixed); }},
        {fs::path(), [] {}},
    };
    for (const auto& step : steps) {
        EXPECT_EQ(find_game_dir(search), step.expected);
        step.remove();
    }
}

// An empty value, a file, a missing path and a path below a file all fall through to `fixed`.
TEST_F(GameDirTest, EnvironmentCountsOnlyWhenItNamesAFolder) {
    tmp.write("a-file", "x");
    dir(root / "no-data-inside");
    const struct {
        std::string value;
        fs::path expected;
    } cases[] = {
        {"", fixed},
        {(root / "a-file").string(), fixed},
        {(root / "missing").string(), fixed},
        {(root / "a-file" / "below").string(), fixed},
        // The search never looks inside: a folder without DATA still wins.
        {(root / "no-data-inside").string(), root / "no-data-inside"},
    };
    for (const auto& c : cases) {
        search.env_game_dir = c.value;
        EXPECT_EQ(find_game_dir(search), c.expected) << c.value;
    }
}

// "DATA" counts only as the game spells it: a source tree or a build folder holds a "data"
// folder of the program's own beside the program and in the working folder. Where the file
// system ignores case, as the game's own did, any spelling is the game's folder.
TEST_F(GameDirTest, InstallationFoldersMatchThroughLinksAndQuilfireInAnyCase) {
    // Where two names differing only in case can coexist, a lower-case "data" is a folder other
    // than DATA and does not count, so the answer falls to `fixed`.
    const bool case_counts = test::kNamesDifferingInCaseCoexist;
    const struct {
        const char* name;
        std::function<void()> make;
        fs::path expected;
        bool can_be_made = true;
    } cases[] = {
        {"lower-case data beside the program", [&] { dir(exe / "data"); },
         case_counts ? fixed : exe},
        {"lower-case data in the working folder", [&] { dir(work / "Data"); },
         case_counts ? fixed : work},
        {"mixed-case folder", [&] { dir(exe / "Quilfire"); }, exe / "Quilfire"},
        {"linked data", [&] { fs::create_directory_symlink(dir(root / "real"), work / "DATA"); },
         work, test::kTestsCanMakeLinks},
    };
    // Skips cases this system cannot build, such as links without the right to make them.
    for (const auto& c : cases) {
        if (!c.can_be_made) continue;
        // Clears both folders, so a folder left by an earlier case cannot decide this one.
        for (const fs::path& folder : {exe, work}) {
            fs::remove_all(folder);
            fs::create_directories(folder);
        }
        c.make();
        // Compares by file system entry, so a found path spelled differently from the expected one
        // still matches.
        EXPECT_PRED2(test::names_same_entry, find_game_dir(search), c.expected) << c.name;
    }
}

// Entries of the wrong type, unreadable or malformed, are passed over like missing
// ones; the search goes on to the last candidate and never throws.
TEST_F(GameDirTest, BrokenEntriesCountAsAbsent) {
    // After each case, every candidate before `fixed` is broken or missing, so the search must end
    // at `fixed`.
    const struct {
        const char* name;
        std::function<void()> make;
        bool can_be_made = true;
    } cases[] = {
        {"executable folder is a file",
         [&] {
             // The folder is removed so that a plain file can take its name.
             fs::remove(exe);
             tmp.write("exe", "x");
         }},
        {"DATA is a file", [&] { tmp.write("exe/DATA", "x"); }},
        {"QUILFIRE is a link loop", [&] { fs::create_symlink(exe / "QUILFIRE", exe / "QUILFIRE"); },
         test::kTestsCanMakeLinks},
        {"DATA is a dangling link", [&] { fs::create_symlink(root / "gone", work / "DATA"); },
         test::kTestsCanMakeLinks},
        {"gamedir.txt is a folder", [&] { dir(work / "gamedir.txt"); }},
        {"gamedir.txt is a pipe", [&] { make_fifo(work / "gamedir.txt"); },
         test::kTestsCanMakePipes},
        {"gamedir.txt is a dangling link",
         [&] { fs::create_symlink(root / "gone", exe / "gamedir.txt"); }, test::kTestsCanMakeLinks},
        {"gamedir.txt names a file",
         [&] { pointer_file(exe / "gamedir.txt", tmp.write("f", "x")); }},
        {"gamedir.txt names a missing folder",
         [&] { pointer_file(work / "gamedir.txt", root / "gone"); }},
    };
    for (const auto& c : cases) {
        if (!c.can_be_made) continue;
        fs::remove_all(exe);
        fs::remove_all(work);
        fs::create_directories(exe);
        fs::create_directories(work);
        c.make();
        // Declared outside EXPECT_NO_THROW, so the result is still available to the next check.
        fs::path found;
        EXPECT_NO_THROW(found = find_game_dir(search)) << c.name;
        EXPECT_EQ(found, fixed) << c.name;
    }
}

// Only the first line counts. Outer blanks, a tab, the carriage return and a UTF-8 byte-order mark
// are dropped, and a relative name is resolved against the second argument, here root. No match
// yields the empty path.
TEST_F(GameDirTest, GamedirTxtNamesTheFolderOnItsFirstLine) {
    const fs::path target = dir(root / "Game Dir");
    const std::string abs = target.string();
    const struct {
        std::string text;
        bool found;
    } cases[] = {
        {"  " + abs + " \r\n", true},
        {abs + "\t\r\nsecond line", true},
        {"\xEF\xBB\xBF" + abs + "\n", true},
        {abs, true},                 // no line end at all
        {"Game Dir\n", true},        // relative to the working folder
        {"\n" + abs + "\n", false},  // an empty first line hides the second
        {abs + "/missing\n" + abs + "\n", false},
        {"\xEF\xBB\xBF\n", false},
        {"", false},
        {abs + std::string("\0tail", 5) + "\n", false},  // a NUL would cut the name short
    };
    for (const auto& c : cases) {
        const fs::path file = tmp.write("gamedir.txt", c.text);
        EXPECT_EQ(read_gamedir_txt(file, root), c.found ? target : fs::path()) << c.text;
    }
}

TEST_F(GameDirTest, WorkingFolderGamedirTxtWinsOverTheExecutables) {
    pointer_file(work / "gamedir.txt", dir(root / "a"));
    pointer_file(exe / "gamedir.txt", dir(root / "b"));
    EXPECT_EQ(find_game_dir(search), root / "a");
}

// The real process: environment variable, working folder, relative answers.
TEST_F(GameDirTest, ProcessSearchReadsEnvironmentAndWorkingFolder) {
    // The current folder and ZEPHON_GAME_DIR are saved here and restored at the end, so later
    // tests see the process unchanged.
    const fs::path saved_cwd = fs::current_path();
    const auto saved_env = environment_value("ZEPHON_GAME_DIR");
    fs::current_path(work);
    ::unsetenv("ZEPHON_GAME_DIR");

    // An empty path argument makes the search use the process's own folder and environment;
    // nothing is there yet, so nothing is found.
    EXPECT_EQ(find_game_dir(fs::path()), fs::path());
    dir(work / "Quilfire");
    // Answers found in the working folder are relative, such as "./Quilfire", not absolute.
    EXPECT_PRED2(test::names_same_entry, find_game_dir(fs::path()), fs::path("./Quilfire"));
    dir(work / "data");  // the program's own source folder, not the game's, where case counts
    EXPECT_PRED2(test::names_same_entry, find_game_dir(fs::path()),
                 fs::path(test::kNamesDifferingInCaseCoexist ? "./Quilfire" : "."));
    dir(work / "DATA");
    // DATA in the working folder outranks QUILFIRE there, and its answer is the working folder
    // itself, ".".
    EXPECT_EQ(find_game_dir(fs::path()), fs::path("."));
    ::setenv("ZEPHON_GAME_DIR", fixed.string().c_str(), 1);
    // The environment value outranks everything in the working folder.
    EXPECT_EQ(find_game_dir(fs::path()), fixed);

    if (saved_env) {
        ::setenv("ZEPHON_GAME_DIR", saved_env->c_str(), 1);
    } else {
        ::unsetenv("ZEPHON_GAME_DIR");
    }
    fs::current_path(saved_cwd);
}

// The test program's file name carries ".exe" only on Windows, so the expected name depends on the
// platform.
TEST(ExecutableDir, IsTheFolderOfThisTestProgram) {
    const fs::path folder = executable_dir();
    ASSERT_FALSE(folder.empty());
#ifdef _WIN32
    EXPECT_TRUE(fs::exists(folder / "test_data_settings.exe"));
#else
    EXPECT_TRUE(fs::exists(folder / "test_data_settings"));
#endif
}

}  // namespace
}  // namespace zephon::game
