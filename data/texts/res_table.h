#pragma once
// The game's numbered text tables in "RES": "VALUELST.RES" (settings by id, each a list of
// numbers) and "SOUNDLST.RES" (sound names by id). Both share one line grammar, "id, value
// [, value ...] ; comment", and never stop at a bad line: it is skipped with a warning of
// the form "<file>:<line>: <fault>".
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace zephon::game {

struct ValueTable {
    std::map<std::int32_t, std::int64_t> values;              // first value of each id
    std::map<std::int32_t, std::vector<std::int64_t>> lists;  // every value of each id
    std::vector<std::string> warnings;

    // Element `index` of the list of `id`, or `fallback` when there is no such element.
    std::int64_t list_value(std::int32_t id, std::size_t index, std::int64_t fallback) const;
};

// An id-to-text table with the warnings of its read ("SOUNDLST.RES", "MESSAGES.TXT").
struct TextTable {
    std::map<std::int32_t, std::string> entries;
    std::vector<std::string> warnings;
};

// Both throw std::runtime_error "cannot open: <path>" when the file cannot be read.
ValueTable read_value_table(const std::filesystem::path& path);
TextTable read_sound_list(const std::filesystem::path& path);

// The grammar on text in memory; `file_name` heads the warnings.
ValueTable parse_value_table(std::string_view text, const std::string& file_name);
TextTable parse_sound_list(std::string_view text, const std::string& file_name);

}  // namespace zephon::game
