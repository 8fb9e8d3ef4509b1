#include "data/texts/res_table.h"

#include <optional>

#include "data/platform/replace_file.h"
#include "data/texts/text_fields.h"
#include "data/texts/text_file.h"

namespace zephon::game {

namespace {

// A comment runs from the first ';' anywhere in the line.
std::string_view strip_res_comment(std::string_view line) {
    return trim_text(line.substr(0, line.find(';')));
}

// The first comma-separated field of the text after the id, without surrounding blanks.
std::string_view first_value_text(std::string_view rest) {
    return trim_spaces_tabs(rest.substr(0, rest.find(',')));
}

std::vector<std::int64_t> parse_value_list(std::string_view rest) {
    std::vector<std::int64_t> list;
    while (true) {
        const std::size_t comma = rest.find(',');
        const std::string_view piece = trim_spaces_tabs(rest.substr(0, comma));
        if (!piece.empty()) {
            const auto value = parse_i64(piece);
            if (!value) break;  // the list ends at the first piece that is not a number
            list.push_back(*value);
        }
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    return list;
}

struct ResLine {
    std::int32_t id;
    std::string_view rest;  // everything after the first comma
};

// Walks the lines of a RES table, hands each well-formed one to `on_line` and records a
// warning for each line without an id.
template <typename OnLine>
void for_each_res_line(std::string_view text, const std::string& file_name,
                       std::vector<std::string>& warnings, OnLine on_line) {
    std::size_t line_number = 0;
    for (const std::string_view raw : split_lines(text)) {
        ++line_number;
        const std::string_view line = strip_res_comment(raw);
        if (line.empty()) continue;
        const std::string where = file_name + ":" + std::to_string(line_number) + ": ";
        const std::size_t comma = line.find(',');
        const std::optional<std::int32_t> id =
            comma == std::string_view::npos ? std::nullopt : parse_i32(line.substr(0, comma));
        if (!id) {
            warnings.push_back(where + std::string(line));
            continue;
        }
        on_line(ResLine{*id, line.substr(comma + 1)}, where);
    }
}

}  // namespace

std::int64_t ValueTable::list_value(std::int32_t id, std::size_t index,
                                    std::int64_t fallback) const {
    const auto it = lists.find(id);
    if (it == lists.end() || index >= it->second.size()) return fallback;
    return it->second[index];
}

ValueTable parse_value_table(std::string_view text, const std::string& file_name) {
    ValueTable table;
    for_each_res_line(
        text, file_name, table.warnings, [&](const ResLine& line, const std::string& where) {
            const std::string_view first = first_value_text(line.rest);
            if (const auto value = parse_i64(first)) {
                table.values[line.id] = *value;
            } else {
                table.warnings.push_back(where + "non-numeric value '" + std::string(first) + "'");
            }
            // The list is read even when the first value was not a number.
            std::vector<std::int64_t> list = parse_value_list(line.rest);
            if (!list.empty()) table.lists[line.id] = std::move(list);
        });
    return table;
}

TextTable parse_sound_list(std::string_view text, const std::string& file_name) {
    TextTable table;
    for_each_res_line(text, file_name, table.warnings,
                      [&](const ResLine& line, const std::string&) {
                          const std::string_view name = first_value_text(line.rest);
                          if (!name.empty()) table.entries[line.id] = std::string(name);
                      });
    return table;
}

ValueTable read_value_table(const std::filesystem::path& path) {
    return parse_value_table(read_text_file(path), path_text(path.filename()));
}

TextTable read_sound_list(const std::filesystem::path& path) {
    return parse_sound_list(read_text_file(path), path_text(path.filename()));
}

}  // namespace zephon::game
