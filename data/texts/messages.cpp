/*
 * Reads the numbered screen texts into a TextTable. read_messages loads the file and lets
 * read_text_file's failure propagate, and parse_message_lines fills the entries. Blank lines and
 * lines starting with ';' are skipped. Every other line needs a number before its first comma, or
 * it adds a numbered warning.
 */
#include "data/texts/messages.h"

#include <sstream>
#include <string>

#include "data/platform/replace_file.h"
#include "data/texts/text_fields.h"
#include "data/texts/text_file.h"

namespace zephon::game {

void parse_message_lines(std::istream& in, TextTable& table) {
    std::string raw;
    for (std::size_t line_number = 1; std::getline(in, raw); ++line_number) {
        std::string_view line = raw;
        while (!line.empty() && is_text_blank(line.front())) line.remove_prefix(1);
        if (line.empty() || line.front() == ';') continue;
        const std::size_t comma = line.find(',');
        const auto number =
            comma == std::string_view::npos ? std::nullopt : parse_i32(line.substr(0, comma));
        if (!number) {
            table.warnings.push_back("line " + std::to_string(line_number));
            continue;
        }
        std::string_view text = trim_text(line.substr(comma + 1));
        // Texts may be quoted to keep their blanks; nothing inside is unescaped.
        if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
            text = text.substr(1, text.size() - 2);
        }
        // A repeated number overwrites the text of the earlier line.
        table.entries[*number] = std::string(text);
    }
}

TextTable read_messages(const std::filesystem::path& path) {
    std::istringstream in(read_text_file(path));
    TextTable table;
    parse_message_lines(in, table);
    // "line <n>" alone would not tell the log which file it means.
    for (std::string& warning : table.warnings) warning.insert(0, path_text(path) + ": ");
    return table;
}

}  // namespace zephon::game
