/*
 * Reads campaign files. read_campaign loads the text and lets read_text_file's failure propagate.
 * parse_campaign_lines keeps only the lines whose first non-blank characters are "-C" or "-c". For
 * each such line, split_campaign_fields cuts out the nine fields after the tag and
 * make_campaign_entry converts them into a round. A tagged line with fewer than nine fields adds a
 * numbered warning instead of an entry, and read_campaign prefixes each warning with the path.
 */
#include "data/texts/campaign.h"

#include <sstream>

#include "data/platform/replace_file.h"
#include "data/texts/text_fields.h"
#include "data/texts/text_file.h"

namespace zephon::game {

namespace {

constexpr std::size_t kFieldCount = 9;

}  // namespace

std::optional<std::vector<std::string>> split_campaign_fields(std::string_view line,
                                                              std::size_t tag_start) {
    // Fields start after the first comma at or after the tag, so anything between the tag and that
    // comma is skipped.
    std::size_t comma = line.find(',', tag_start);
    std::vector<std::string> fields;
    // Stops at nine, so extra fields are ignored. "-C,A,1,S,2,3,4,5,6,7" yields exactly the nine
    // fields "A" through "7".
    while (comma != std::string_view::npos && fields.size() < kFieldCount) {
        const std::size_t next = line.find(',', comma + 1);
        const std::size_t end = next == std::string_view::npos ? line.size() : next;
        fields.emplace_back(trim_text(line.substr(comma + 1, end - comma - 1)));
        comma = next;
    }
    if (fields.size() < kFieldCount) return std::nullopt;
    return fields;
}

CampaignEntry make_campaign_entry(const std::vector<std::string>& fields) {
    // atol-like: no digits give 0, a value beyond 32 bits its nearest limit.
    std::int32_t numbers[kFieldCount] = {};
    // Fields 0 and 2 are the name and the scheme, and they stay text.
    for (std::size_t i : {1u, 3u, 4u, 5u, 6u, 7u, 8u}) numbers[i] = parse_i32_saturating(fields[i]);
    CampaignEntry entry;
    entry.name = fields[0];
    entry.number2 = numbers[1];
    entry.scheme = fields[2];
    entry.rover1_count = numbers[3];
    entry.rover1_param = numbers[4];
    entry.rover2_count = numbers[5];
    entry.rover2_param = numbers[6];
    entry.computer_players = numbers[7];
    entry.number9 = numbers[8];
    return entry;
}

void parse_campaign_lines(std::istream& in, Campaign& campaign) {
    std::string line;
    // Skipped lines are counted too, so a warning's number is the file's 1-based line number.
    for (std::size_t line_number = 1; std::getline(in, line); ++line_number) {
        std::size_t tag = 0;
        while (tag < line.size() && is_text_blank(line[tag])) ++tag;
        // Needs at least two characters after the leading blanks, a dash and then C in either
        // case.
        if (tag + 1 >= line.size() || line[tag] != '-' ||
            (line[tag + 1] != 'C' && line[tag + 1] != 'c')) {
            continue;
        }
        if (const auto fields = split_campaign_fields(line, tag)) {
            campaign.entries.push_back(make_campaign_entry(*fields));
        } else {
            campaign.warnings.push_back("line " + std::to_string(line_number));
        }
    }
}

Campaign read_campaign(const std::filesystem::path& path) {
    std::istringstream in(read_text_file(path));
    Campaign campaign;
    parse_campaign_lines(in, campaign);
    // "line <n>" alone would not tell the log which file it means.
    for (std::string& warning : campaign.warnings) warning.insert(0, path_text(path) + ": ");
    return campaign;
}

}  // namespace zephon::game
