/*
 * Checks format_play_time against a table of templates. The seconds split into minutes and
 * seconds, with no wrap at an hour, and negative time shows as 0:00. Only the first two %u
 * conversions are filled, and only a 02 width pads. Any other conversion, or a lone "%", is copied
 * as written.
 */
#include "presentation/text/play_time_text.h"

#include <gtest/gtest.h>

namespace zephon::game {
namespace {

TEST(PlayTimeText, FillsMinutesAndSecondsIntoTheTemplate) {
    struct Case {
        const char* templ;
        int seconds;
        const char* expected;
    };
    // Worked example: 6005 seconds is 100 minutes and 5 seconds, giving "100:05". "%0u" and "%2u"
    // add no padding, so 65 gives "1-5".
    const Case cases[] = {
        {"%u:%02u", 150, "2:30"},
        {"%u:%02u", 65, "1:05"},
        {"%u:%02u", -5, "0:00"},
        {"%u:%02u", 6005, "100:05"},
        {"%02u:%u", 65, "01:5"},
        {"%0u-%2u", 65, "1-5"},
        {"Time %2u min %02u s", 600, "Time 10 min 00 s"},
        {"%u:%02u %u %02u", 65, "1:05 %u %02u"},  // a third conversion stays as written
        {"100% %u%%02u", 125, "100% 2%05"},       // a lone "%" is copied
        {"%d:%u", 65, "%d:1"},
        {"%", 3, "%"},
        {"", 3, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(format_play_time(c.templ, c.seconds), c.expected) << c.templ << " " << c.seconds;
    }
}

}  // namespace
}  // namespace zephon::game
