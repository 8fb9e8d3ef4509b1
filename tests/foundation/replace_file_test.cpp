#include "data/platform/replace_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "data/platform/os_layer.h"
#include "temp_folder.h"

namespace zephon::game {
namespace {
namespace fs = std::filesystem;
using std::chrono::minutes;

std::string text_of(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A second exclusive creation of a name fails with EEXIST and leaves the first file as its
// writer left it: two saves never share, nor empty, one temporary file.
TEST(CreateForWriting, ASecondCreationOfTheNameFailsAndKeepsTheFirstFile) {
    TempFolder dir;
    const fs::path path = dir.path() / "options.ini.0123abcd.tmp";
    std::FILE* first = create_for_writing(path);
    ASSERT_NE(first, nullptr);
    ASSERT_GE(std::fputs("first writer", first), 0);
    ASSERT_EQ(std::fclose(first), 0);

    errno = 0;
    std::FILE* second = create_for_writing(path);
    EXPECT_EQ(second, nullptr);
    EXPECT_EQ(errno, EEXIST);
    if (second != nullptr) std::fclose(second);
    EXPECT_EQ(text_of(path), "first writer");
}

// A save removes what earlier saves of the same file left when they were killed midway,
// once it is old enough that no live save can own it; a fresh temporary file may be a
// concurrent save's, and other files' temporaries and names of other shapes are not this
// save's business.
TEST(ReplaceFileContents, RemovesOnlyItsOwnFilesLeftoverTemporaries) {
    TempFolder dir;
    const fs::path target = dir.write("options.ini", "old");
    struct Leftover {
        const char* name;
        minutes age;
        bool removed;
    };
    const Leftover leftovers[] = {
        {"options.ini.0123abcd.tmp", minutes(60 * 24), true},
        {"options.ini.89abcdef.tmp", minutes(11), true},
        {"options.ini.00000000.tmp", minutes(0), false},  // a live save's
        {"options.ini.fedcba98.tmp", minutes(9), false},
        {"scheme.sch.0123abcd.tmp", minutes(60), false},
        {"options.ini.4567CDEF.tmp", minutes(60), false},
        {"options.ini.0123abc.tmp", minutes(60), false},
        {"options.ini.notes.tmp", minutes(60), false},
        {"options.ini.0123abcd.tmp.keep", minutes(60), false},
    };
    const auto now = fs::file_time_type::clock::now();
    for (const Leftover& leftover : leftovers) {
        const fs::path path = dir.write(leftover.name, "half a save");
        fs::last_write_time(path, now - leftover.age);
    }
    // A folder of such a name is nobody's temporary file. (Windows' C library sets no
    // folder's time; the folder is then a fresh one.)
    fs::create_directory(dir.path() / "options.ini.76543210.tmp");
    std::error_code no_folder_time;
    fs::last_write_time(dir.path() / "options.ini.76543210.tmp", now - minutes(60), no_folder_time);

    const ReplaceResult result = replace_file_contents(target, "new");
    ASSERT_TRUE(result.ok) << result.reason;
    EXPECT_EQ(text_of(target), "new");
    for (const Leftover& leftover : leftovers) {
        EXPECT_EQ(fs::exists(dir.path() / leftover.name), !leftover.removed) << leftover.name;
    }
    EXPECT_TRUE(fs::is_directory(dir.path() / "options.ini.76543210.tmp"));
}

}  // namespace
}  // namespace zephon::game
