#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <stdexcept>

#include "data/platform/whole_file.h"
#include "temp_folder.h"

namespace zephon::game {
namespace {

std::string error_of(const std::function<void()>& op) {
    try {
        op();
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "no error";
}

TEST(ReadFile, ReturnsEveryByteUntranslated) {
    TempFolder dir;
    const std::string bytes("a\r\nb\0\xff", 6);
    const auto path = dir.write("f.bin", bytes);
    const auto read = read_file(path);
    EXPECT_EQ(std::string(read.begin(), read.end()), bytes);
    EXPECT_TRUE(read_file(dir.write("empty", "")).empty());
}

TEST(ReadFile, FailuresNameThePathAndCreateNothing) {
    TempFolder dir;
    const auto missing = dir.path() / "missing.ani";
    EXPECT_EQ(error_of([&] { read_file(missing); }), "cannot open file: " + missing.string());
    EXPECT_FALSE(std::filesystem::exists(missing));
    // A folder where a file is expected fails for root too.
    std::filesystem::create_directory(dir.path() / "folder");
    EXPECT_EQ(error_of([&] { read_file(dir.path() / "folder"); }),
              "cannot open file: " + (dir.path() / "folder").string());
}

#ifndef _WIN32  // Windows keeps no named pipe among the files
// A named pipe in a data file's place, also behind a link, fails at once instead of waiting
// for a writer that never comes.
TEST(ReadFile, ANamedPipeFailsAtOnce) {
    TempFolder dir;
    const auto pipe = dir.path() / "KFONT.ANI";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    std::filesystem::create_symlink(pipe, dir.path() / "LINK.ANI");
    EXPECT_EQ(error_of([&] { read_file(pipe); }), "cannot open file: " + pipe.string());
    EXPECT_EQ(error_of([&] { read_file(dir.path() / "link.ani"); }),
              "cannot open file: " + (dir.path() / "link.ani").string());
}
#endif

TEST(ReadFile, FindsTheFileWhateverTheCaseOfItsName) {
    TempFolder dir;
    dir.write("Data/Res/ValueLst.res", "x");
    EXPECT_EQ(read_file(dir.path() / "DATA" / "RES" / "VALUELST.RES").size(), 1u);
}

TEST(ReadRss, PairsBytesIntoSignedSamplesAndDropsAnOddByte) {
    TempFolder dir;
    const auto path = dir.write("s.rss", std::string("\xFF\x7F\x00\x80\x01", 5));
    EXPECT_EQ(read_rss(path), (std::vector<std::int16_t>{32767, -32768}));
    EXPECT_TRUE(read_rss(dir.write("one.rss", "\x01")).empty());
}

}  // namespace
}  // namespace zephon::game
