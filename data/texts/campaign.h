#pragma once
// Campaign files (".CAM"): the rounds of a campaign, one "-C" line each, with the title,
// the scheme to load, the board monsters and the number of computer opponents.
#include <cstdint>
#include <filesystem>
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zephon::game {

struct CampaignEntry {
    std::string name;          // title of the round
    std::int32_t number2 = 0;  // read, not used
    std::string scheme;        // scheme stem to load (an extension is ignored)
    std::int32_t rover1_count = 0;
    std::int32_t rover1_param = 0;
    std::int32_t rover2_count = 0;
    std::int32_t rover2_param = 0;
    std::int32_t computer_players = 0;
    std::int32_t number9 = 0;  // read, not used

    bool operator==(const CampaignEntry&) const = default;
};

struct Campaign {
    std::vector<CampaignEntry> entries;
    // "line <n>" for each malformed round line; read_campaign puts "<path>: " in front
    std::vector<std::string> warnings;
};

// Throws std::runtime_error "cannot open: <path>" when the file cannot be read.
Campaign read_campaign(const std::filesystem::path& path);

// The line loop: adds the rounds and warnings of every line of `in` to `campaign`.
void parse_campaign_lines(std::istream& in, Campaign& campaign);

// The nine trimmed fields after the tag that starts at `tag_start`, or none when the line
// has fewer.
std::optional<std::vector<std::string>> split_campaign_fields(std::string_view line,
                                                              std::size_t tag_start);

// The round of nine fields; numbers convert like atol, saturating at the 32-bit limits.
CampaignEntry make_campaign_entry(const std::vector<std::string>& fields);

}  // namespace zephon::game
