/*
 * Tests parse_campaign_lines, which turns "-C" round lines into CampaignEntry records and bad
 * round lines into warnings, and read_campaign, which reads a file by path.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "data/texts/campaign.h"
#include "error_text.h"
#include "tests/foundation/temp_folder.h"

namespace zephon::game {
namespace {

Campaign parse_campaign(const std::string& text) {
    std::istringstream in(text);
    Campaign campaign;
    parse_campaign_lines(in, campaign);
    return campaign;
}

// Tag and name are trimmed and "-campaign" counts as "-C". A number is read up to its first
// non-digit, so "12abc" gives 12, while "abc" or a blank gives 0. Fields after the ninth are
// ignored.
TEST(CampaignRead, RoundLinesGiveEntries) {
    const Campaign c = parse_campaign(
        "; my campaign\n"
        "-C, Two Words ,1,BASIC.SCH,2,300,1,400,3,9\n"
        "  -campaign,x,12abc,arena,abc, ,-1,+5,1,0,tenth,eleventh\n");
    EXPECT_TRUE(c.warnings.empty());
    ASSERT_EQ(c.entries.size(), 2u);
    EXPECT_EQ(c.entries[0], (CampaignEntry{"Two Words", 1, "BASIC.SCH", 2, 300, 1, 400, 3, 9}));
    EXPECT_EQ(c.entries[1], (CampaignEntry{"x", 12, "arena", 0, 0, -1, 5, 1, 0}));
}

TEST(CampaignRead, NumbersBeyondThirtyTwoBitsSaturate) {
    const Campaign c = parse_campaign("-C,a,99999999999,b,-99999999999,2147483648,1,1,1,1\n");
    EXPECT_TRUE(c.warnings.empty());
    ASSERT_EQ(c.entries.size(), 1u);
    EXPECT_EQ(c.entries[0].number2, 2147483647);
    EXPECT_EQ(c.entries[0].rover1_count, -2147483647 - 1);
    EXPECT_EQ(c.entries[0].rover1_param, 2147483647);
}

TEST(CampaignRead, OtherLinesAreIgnoredAndBadRoundsWarn) {
    struct Case {
        const char* text;
        std::size_t entries;
        std::vector<std::string> warnings;
    };
    // Only lines starting with "-C" in either case are rounds; anything else is skipped silently.
    // A round with fewer than nine fields warns with its 1-based line number, blank lines counted.
    // A trailing CR or end-of-file byte spoils nothing.
    const Case cases[] = {
        {"", 0, {}},
        {"; comment\n\n-X,a,1,b,1,1,1,1,1,1\nC,a,1,b,1,1,1,1,1,1\n", 0, {}},
        {"-C,a,1,b,1,1,1,1,1\n", 0, {"line 1"}},  // eight fields
        {"-C no comma\n", 0, {"line 1"}},
        {"\n-c\n", 0, {"line 2"}},
        {"-C,a,1,b,1,1,1,1,1,1\r\n-C,a,1,b,1,1,1,1,1,1\x1a\r\n", 2, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const Campaign campaign = parse_campaign(c.text);
        EXPECT_EQ(campaign.entries.size(), c.entries);
        EXPECT_EQ(campaign.warnings, c.warnings);
    }
}

TEST(CampaignRead, FilesAreReadWhateverTheirLineEnds) {
    TempFolder dir;
    const auto path = dir.write("Quest.cam", "-C,First,0,ONE,1,2,3,4,5,6\r\n-C,bad\r\n");
    // The file was written as Quest.cam but is found as QUEST.CAM, and the warning is prefixed
    // with the path as it was given.
    const Campaign c = read_campaign(dir.path() / "QUEST.CAM");
    ASSERT_EQ(c.entries.size(), 1u);
    EXPECT_EQ(c.entries[0].computer_players, 5);
    EXPECT_EQ(c.entries[0].number9, 6);
    EXPECT_EQ(c.warnings,
              (std::vector<std::string>{(dir.path() / "QUEST.CAM").string() + ": line 2"}));

    const auto missing = dir.path() / "NONE.CAM";
    EXPECT_EQ(error_text([&] { read_campaign(missing); }), "cannot open: " + missing.string());
}

}  // namespace
}  // namespace zephon::game
