/*
 * Tests rich text pages. expand_tabs widens tabs and caps line length, and parse_rich_text_line
 * splits a line into text runs and <IMG...> image runs. parse_rich_text splits raw bytes into
 * lines, and read_rich_text_file loads a file and puts its path in front of parse errors.
 */
#include <gtest/gtest.h>

#include "data/texts/rich_text.h"
#include "error_text.h"
#include "tests/foundation/temp_folder.h"

namespace zephon::game {
namespace {

using Line = std::vector<RichTextRun>;

// The flag is true for an image run, whose string is then the image name.
RichTextRun text(const std::string& t) { return {false, t}; }
RichTextRun image(const std::string& name) { return {true, name}; }

// Passes the string's bytes to parse_rich_text as unsigned bytes.
RichText parse_text(const std::string& data) {
    return parse_rich_text(reinterpret_cast<const std::uint8_t*>(data.data()), data.size());
}

TEST(RichText, TabsExpandToMultiplesOfFourAndLinesStopAt255) {
    EXPECT_EQ(expand_tabs("A\tB"), "A   B");
    EXPECT_EQ(expand_tabs("\tX"), "    X");
    EXPECT_EQ(expand_tabs("A\tB\tC"), "A   B   C");
    // ABCD fills the first four columns exactly, so the tab adds a full four spaces: tab stops
    // fall on multiples of four.
    EXPECT_EQ(expand_tabs("ABCD\tE"), "ABCD    E");
    EXPECT_EQ(expand_tabs(std::string(300, 'x')), std::string(255, 'x'));
    // A tab that crosses the limit still completes its column.
    EXPECT_EQ(expand_tabs(std::string(253, 'x') + "\tyz"), std::string(253, 'x') + "   ");
}

TEST(RichText, LinesSplitIntoTextAndImageRuns) {
    struct Case {
        const char* line;
        Line runs;
    };
    // An image run goes from '<IMG' to the next '>', and its name is kept as written, blanks
    // included. Lower-case '<img' and an incomplete '<IM' stay plain text.
    const Case cases[] = {
        {"ab<IMGLOGO>cd", {text("ab"), image("LOGO"), text("cd")}},
        {"<IMG>", {image("")}},
        {"<IMG a b ><IMGc>", {image(" a b "), image("c")}},
        {"<img x> a > b", {text("<img x> a > b")}},
        {"x <IM", {text("x <IM")}},
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(parse_rich_text_line(c.line), c.runs);
    }
    // '<IMG' without a closing '>' on the same line is an error, even if a '>' comes on a later
    // line.
    for (const char* bad : {"x <IMG", "<IMGname", "<IMG a\n>"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(error_text([&] { parse_text(bad); }), "qftext: unterminated <IMG tag");
    }
}

TEST(RichText, PagesSplitAtLineFeedsAndEndAtEofByte) {
    struct Case {
        std::string data;
        std::vector<Line> lines;
    };
    // Only LF ends a line; a CR right before it is removed, while other CRs stay. A 0x1a byte ends
    // the page, so nothing after it is read, not even an unclosed tag. A final LF adds no empty
    // line, but a lone LF gives one empty line.
    const Case cases[] = {
        {"one\r\n\r\nthree", {{text("one")}, {}, {text("three")}}},
        {"one\n", {{text("one")}}},
        {"a\r\r\n", {{text("a\r")}}},
        {"a\nb\x1a"
         "c\n<IMG never closed",
         {{text("a")}, {text("b")}}},
        {"", {}},
        {"\n", {{}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data);
        EXPECT_EQ(parse_text(c.data).lines, c.lines);
    }
}

TEST(RichText, FilesAreReadWithTheWholeFileReader) {
    TempFolder dir;
    dir.write("Help.qf", "Title\r\n\t<IMGPIC1>\r\n");
    // The file is opened by its upper-case name although it was written as Help.qf. The tab
    // becomes a four-blank text run before the image.
    const RichText page = read_rich_text_file(dir.path() / "HELP.QF");
    EXPECT_EQ(page.lines, (std::vector<Line>{{text("Title")}, {text("    "), image("PIC1")}}));
    // A page fault read from a file names the file.
    const auto broken = dir.write("BROKEN.QF", "fine\n<IMG never closed\n");
    EXPECT_EQ(error_text([&] { read_rich_text_file(broken); }),
              broken.string() + ": qftext: unterminated <IMG tag");
    const auto missing = dir.path() / "NONE.QF";
    // The missing-file text here is "cannot open file: ", unlike the message and table readers.
    EXPECT_EQ(error_text([&] { read_rich_text_file(missing); }),
              "cannot open file: " + missing.string());
}

}  // namespace
}  // namespace zephon::game
