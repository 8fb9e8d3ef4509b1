// The font file, the message texts and the colour remaps of the game folder.
#include <gtest/gtest.h>

#include <memory>

#include "presentation/asset_store.h"
#include "tests/data_decoders/sample_files.h"
#include "tests/foundation/temp_folder.h"
#include "tests/presentation_support/log_capture.h"

namespace zephon::game {
namespace {

// Turns byte vectors into the string form that folder.write takes.
std::string text_of(const test::Bytes& bytes) { return {bytes.begin(), bytes.end()}; }

class SmallFilesTest : public ::testing::Test {
protected:
    TempFolder folder;
    std::unique_ptr<AssetStore> store = std::make_unique<AssetStore>();
    test::LogCapture log;
};

// A missing font file and a missing message file are silent. Each of the ten missing remaps logs
// one line, in colour order.
TEST_F(SmallFilesTest, AnEmptyFolderLogsOnlyTheTenMissingRemaps) {
    store->load_font_file(folder.path());
    store->load_messages(folder.path());
    for (int c = 0; c < 10; ++c) store->load_remap(folder.path(), c);
    std::vector<std::string> expected;
    for (int c = 0; c < 10; ++c) {
        expected.push_back(std::to_string(c) + ".RMP missing; using fallback recolour");
    }
    EXPECT_EQ(log.lines(), expected);
    EXPECT_TRUE(store->font.glyphs.empty());
    EXPECT_TRUE(store->messages.entries.empty());
    for (bool has : store->has_remap) EXPECT_FALSE(has);
}

// A remap file is 256 map bytes followed by 3 tint bytes. Here a zero entry reads as mapping to
// its own index.
TEST_F(SmallFilesTest, RemapsAreReadWholeOrNotAtAll) {
    test::Bytes zeros(259, 0);
    zeros[256] = 10;
    zeros[257] = 20;
    zeros[258] = 30;
    folder.write("2.RMP", text_of(zeros));
    test::Bytes short_file = test::remap_file();
    short_file.pop_back();
    folder.write("3.RMP", text_of(short_file));
    // These tints are prefilled so the test can show that a failed read leaves them as they were.
    store->tints[3] = {1, 2, 3};

    store->load_remap(folder.path(), 2);
    store->load_remap(folder.path(), 3);
    ASSERT_TRUE(store->has_remap[2]);
    for (int i = 0; i < 256; ++i) EXPECT_EQ(store->remaps[2][i], i);  // zero maps to itself
    EXPECT_EQ(store->tints[2], (std::array<std::uint8_t, 3>{10, 20, 30}));
    EXPECT_FALSE(store->has_remap[3]);
    EXPECT_EQ(store->tints[3], (std::array<std::uint8_t, 3>{1, 2, 3}));
    // The log line names the file and carries the full path plus the reader's error text.
    EXPECT_EQ(log.lines(),
              std::vector<std::string>{"3.RMP load failed (" + (folder.path() / "3.RMP").string() +
                                       ": BinaryReader: read past end); using fallback recolour"});
}

// Reading the same font twice gives identical glyphs. A later broken read keeps the previous
// glyphs.
TEST_F(SmallFilesTest, FontReadsAreRepeatableAndAFailedReadKeepsTheGlyphs) {
    folder.write("FONT6.FON", text_of(test::small_fon()));
    store->load_font_file(folder.path());
    const FontFile once = store->font;
    ASSERT_EQ(once.glyphs.size(), 3u);
    store->load_font_file(folder.path());
    EXPECT_EQ(store->font.height, once.height);
    EXPECT_EQ(store->font.spacing, once.spacing);
    ASSERT_EQ(store->font.glyphs.size(), once.glyphs.size());
    for (std::size_t i = 0; i < once.glyphs.size(); ++i) {
        EXPECT_EQ(store->font.glyphs[i].width, once.glyphs[i].width);
        EXPECT_EQ(store->font.glyphs[i].coverage, once.glyphs[i].coverage);
    }
    EXPECT_TRUE(log.lines().empty());

    test::Bytes truncated = test::small_fon();
    truncated.resize(10);
    // With the upper-case file removed, the lower-case name is the only one left, so it must be
    // found regardless of case.
    std::filesystem::remove(folder.path() / "FONT6.FON");
    folder.write("font6.fon", text_of(truncated));
    store->load_font_file(folder.path());  // found in any case, and broken
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].rfind("FONT6.FON load failed: ", 0), 0u) << log.lines()[0];
    EXPECT_EQ(store->font.glyphs.size(), 3u);
}

// Loading replaces all old entries. The malformed line becomes a reader warning kept in
// messages.warnings, not a log line.
TEST_F(SmallFilesTest, MessagesKeepTheReadersWarningsUnlogged) {
    store->messages.entries = {{99, "old"}};
    folder.write("MESSAGES.TXT", "12,HELLO\nnot a line\n");
    store->load_messages(folder.path());
    EXPECT_EQ(store->messages.entries.size(), 1u);  // replaced as a whole
    EXPECT_EQ(store->text(12, "fallback"), "HELLO");
    EXPECT_EQ(store->text(99, "fallback"), "fallback");
    EXPECT_EQ(store->messages.warnings.size(), 1u);
    EXPECT_TRUE(log.lines().empty());
}

}  // namespace
}  // namespace zephon::game
