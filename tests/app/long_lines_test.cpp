// Long lines of the no-installation box broken so that the box fits the screen.
#include <gtest/gtest.h>

#include <string>

#include "app/long_lines.h"

namespace zephon::game {
namespace {

// One case: the text, the widest line allowed in characters, and the text expected after wrapping.
struct WrapCase {
    const char* name;
    std::string text;
    std::size_t max_chars;
    std::string wrapped;
};

TEST(LongLines, BreakOnlyWhatIsTooLongAndKeepEveryCharacter) {
    // A line longer than the width breaks after the last slash, backslash or space that still
    // fits, and else cuts at the width; a separator just past the width starts the next line. Each
    // two-byte UTF-8 character counts once, so four of them at width 2 make two lines and the x a
    // third.
    const WrapCase cases[] = {
        {"lines that fit, empty ones too", "ab\n\ncde\n", 3, "ab\n\ncde\n"},
        {"exactly the width", "abcde", 5, "abcde"},
        {"no separator: cut at the width", "abcdefghij", 4, "abcd\nefgh\nij"},
        {"after the last slash that fits", "Looked at: /home/user/games/quilfire", 20,
         "Looked at: /home/\nuser/games/quilfire"},
        {"after a space, then a backslash", "C:\\Program Files (x86)\\VENTARIS", 12,
         "C:\\Program \nFiles (x86)\\\nVENTARIS"},
        {"a separator just past the width does not count", "abcd/efg", 4, "abcd\n/efg"},
        {"only the long line of several", "short\n/a/b/c/d/e/f\nend", 6,
         "short\n/a/b/\nc/d/e/\nf\nend"},
        {"characters, not bytes, and never half of one", "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9x", 2,
         "\xC3\xA9\xC3\xA9\n\xC3\xA9\xC3\xA9\nx"},
    };
    for (const WrapCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case must come back exactly, so no character is dropped or added besides the new
        // line breaks.
        const std::string wrapped = wrap_long_lines(c.text, c.max_chars);
        EXPECT_EQ(wrapped, c.wrapped);
    }
}

}  // namespace
}  // namespace zephon::game
