/*
 * Tests parse_message_lines and read_messages, which turn lines of the form id,text into a
 * TextTable of entries and warnings. Parsing is checked on in-memory streams. Reading is checked
 * on temporary files with LF and CRLF line ends, and on a missing path.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "data/texts/messages.h"
#include "error_text.h"
#include "tests/foundation/temp_folder.h"

namespace zephon::game {
namespace {

// Parses without a file name, so warnings read just "line N".
TextTable parse(const std::string& text) {
    std::istringstream in(text);
    TextTable table;
    parse_message_lines(in, table);
    return table;
}

TEST(MessagesRead, LinesGiveEntriesOrWarnings) {
    struct Case {
        const char* text;
        std::map<std::int32_t, std::string> entries;
        std::vector<std::string> warnings;
    };
    const Case cases[] = {
        {"7,\"word\"", {{7, "word"}}, {}},
        {"7,\"", {{7, "\""}}, {}},
        {"7,\" padded \"", {{7, " padded "}}, {}},
        {"   12 ,  two  words  ", {{12, "two  words"}}, {}},
        {"12x,text", {{12, "text"}}, {}},
        {"5,a; not a comment", {{5, "a; not a comment"}}, {}},
        {"5,", {{5, ""}}, {}},
        {"5,first\n5,second", {{5, "second"}}, {}},
        {"  \t \n  ; indented comment\nno comma\nabc,text", {}, {"line 3", "line 4"}},
        {"99999999999,big", {}, {"line 1"}},
        {"-4,negative\x1a", {{-4, "negative"}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const TextTable t = parse(c.text);
        EXPECT_EQ(t.entries, c.entries);
        EXPECT_EQ(t.warnings, c.warnings);
    }
}

TEST(MessagesRead, CrLfFilesReadLikeLfFilesAndMissingFilesFail) {
    TempFolder dir;
    const std::string lf = "; texts\n1230,Prepare!\n\nbad line\n1231,\"Go \"\n";
    std::string crlf;
    // Builds the same text with every LF turned into CR LF.
    for (char c : lf) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    const auto lf_file = dir.write("MESSAGES.TXT", lf);
    const auto crlf_file = dir.write("crlf/messages.txt", crlf);
    const TextTable a = read_messages(lf_file);
    const TextTable b = read_messages(crlf_file);
    EXPECT_EQ(a.entries, (std::map<std::int32_t, std::string>{{1230, "Prepare!"}, {1231, "Go "}}));
    // Read from a file, a warning names it.
    EXPECT_EQ(a.warnings, (std::vector<std::string>{lf_file.string() + ": line 4"}));
    EXPECT_EQ(b.entries, a.entries);
    EXPECT_EQ(b.warnings, (std::vector<std::string>{crlf_file.string() + ": line 4"}));

    const auto missing = dir.path() / "none" / "MESSAGES.TXT";
    // A missing file raises an error whose text is "cannot open: " followed by the path.
    EXPECT_EQ(error_text([&] { read_messages(missing); }), "cannot open: " + missing.string());
}

}  // namespace
}  // namespace zephon::game
