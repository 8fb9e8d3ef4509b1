/*
 * Tests the cleaning of a node name, and the reading and saving of nodename.ini. Reading takes the
 * first line, cleaned. Saving writes the cleaned name with no line end. A failed save throws
 * std::runtime_error whose message names the file and the system's reason, and it leaves the old
 * file and no temporary files behind.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "data/settings/node_name.h"
#include "settings_files.h"
#include "tests/foundation/file_size_limit.h"

namespace zephon::game {
namespace {
namespace fs = std::filesystem;

// Fifty bytes are cut to 39. Tab, DEL and non-ASCII bytes are dropped before counting, so "\x01"
// plus 38 'a' plus "bc" keeps 38 'a' and "b". A leading blank counts toward the 39, so " " plus 38
// 'z' fills them, and trimming then leaves 38 'z'.
TEST(SanitizeNodeName, KeepsAtMost39PrintableBytesWithoutOuterBlanks) {
    const std::string fifty(50, 'n');
    const struct {
        std::string in;
        std::string out;
    } cases[] = {
        {fifty, fifty.substr(0, 39)},
        {"  Bo\tmb\x7F\xC3\xA9"
         "er  ",
         "Bomber"},
        {"\x01" + std::string(38, 'a') + "bc",
         std::string(38, 'a') + "b"},                                   // dropped bytes don't count
        {" " + std::string(38, 'z') + "  tail", std::string(38, 'z')},  // cut first, then trimmed
        {"    ", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(sanitize_node_name(c.in), c.out) << c.in;
}

TEST(NodeNameFile, ReadsTheFirstLineAndWritesTheBareName) {
    TempFolder tmp;
    const fs::path file = tmp.path() / "nodename.ini";
    // A missing file and an empty file both read as the empty name.
    EXPECT_EQ(read_node_name(file), "");
    tmp.write("nodename.ini", "");
    EXPECT_EQ(read_node_name(file), "");
    // A name that cannot be read is not the empty name of a new installation.
    fs::remove(file);
    fs::create_directory(file);
    // A folder in the file's place cannot be read, so the result is nullopt rather than "".
    EXPECT_EQ(read_node_name(file), std::nullopt);
    fs::remove(file);

    tmp.write("nodename.ini", " Alice\r\nBob\r\n");
    EXPECT_EQ(read_node_name(file), "Alice");

    // Save keeps only "Carol": no outer blanks and no line end.
    save_node_name(file, "  Carol\n");
    EXPECT_EQ(file_text(file), "Carol");
    EXPECT_EQ(read_node_name(file), "Carol");
    EXPECT_FALSE(has_temp_files(tmp.path()));

    // An installation copied from a case-blind system keeps its own spelling.
    fs::remove(file);
    // The lower-case path finds the upper-case file, and the save writes to it instead of making a
    // second file.
    tmp.write("NODENAME.INI", "Dave");
    EXPECT_EQ(read_node_name(file), "Dave");
    save_node_name(file, "Eve");
    EXPECT_EQ(file_text(tmp.path() / "NODENAME.INI"), "Eve");
}

TEST(NodeNameFile, FailedSaveRaisesAndKeepsWhatWasThere) {
    TempFolder tmp;
    const fs::path file = tmp.path() / "nodename.ini";
    // A file inside nodename.ini makes it a folder that cannot be replaced.
    tmp.write("nodename.ini/inside", "x");
    try {
        save_node_name(file, "Frank");
        FAIL() << "no error raised";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()),
                  "save_node_name: cannot write " + file.string() + ": Is a directory");
    }
    EXPECT_TRUE(fs::is_directory(file));

    fs::remove_all(file);
    tmp.write("nodename.ini", "Grace");
    make_read_only(file);
    EXPECT_THROW(save_node_name(file, "Heidi"), std::runtime_error);
    EXPECT_EQ(file_text(file), "Grace");

    // A write that fails half-way says why and keeps the old name.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    if (FileSizeLimit::available) {
        // Limits writes to 3 bytes, so the 5-byte "Heidi" fails part-way; this runs only where
        // such a limit exists.
        const FileSizeLimit full(3);
        try {
            save_node_name(file, "Heidi");
            ADD_FAILURE() << "no error raised";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()),
                      "save_node_name: cannot write " + file.string() + ": File too large");
        }
    }
    EXPECT_EQ(file_text(file), "Grace");
    EXPECT_FALSE(has_temp_files(tmp.path()));
}

}  // namespace
}  // namespace zephon::game
