#pragma once
// Line-level helpers of the program's own small text files ("gamedir.txt", "options.ini",
// "nodename.ini").
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zephon::game {

// `text` without leading and trailing spaces, tabs, line feeds and carriage returns;
// other control characters are kept.
std::string trim_blanks(const std::string& text);

// Byte-wise comparison after lowering ASCII letters on both sides; lengths must match.
bool equals_ignore_case(const std::string& a, const char* b);

// Every line of a text file without its line feed and without one trailing carriage
// return. A missing file has no lines; a file that exists but cannot be read (a folder,
// a pipe, no permission, a read error, on Windows a file another program kept to itself
// for longer than open_for_reading waits) gives nothing at all, so that a caller about to
// rewrite it can tell the two apart and not lose the user's lines.
std::optional<std::vector<std::string>> read_text_lines(const std::filesystem::path& path);

// The same split on text in memory: lines up to each line feed, one trailing carriage
// return removed; a final line feed starts no further line.
std::vector<std::string> split_text_lines(std::string_view text);

}  // namespace zephon::game
