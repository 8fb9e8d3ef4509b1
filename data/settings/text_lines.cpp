/*
 * Reads a settings text file whole and splits it into lines; it also supplies the blank trimming
 * and case-blind comparison the settings readers and writers share. read_text_lines returns three
 * distinct results: an empty list for a missing file, nothing for one that is unreadable or not
 * regular, and the split lines otherwise.
 */
#include "data/settings/text_lines.h"

#include <cstdio>

#include "data/platform/case_path.h"
#include "data/platform/os_layer.h"

namespace zephon::game {
namespace fs = std::filesystem;

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

}  // namespace

std::string trim_blanks(const std::string& text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && is_blank(text[begin])) ++begin;
    while (end > begin && is_blank(text[end - 1])) --end;
    // An all-blank text leaves begin equal to end and gives an empty string.
    return text.substr(begin, end - begin);
}

bool equals_ignore_case(const std::string& a, const char* b) { return equals_nocase(a, b); }

std::optional<std::vector<std::string>> read_text_lines(const fs::path& path) {
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    // This is tested before ec, so a missing file is an empty list and never counts as a failure.
    if (status.type() == fs::file_type::not_found) return std::vector<std::string>{};
    // Only a regular file is read: a folder fails oddly, and opening a pipe would block.
    if (ec || status.type() != fs::file_type::regular) return std::nullopt;

    std::FILE* file = open_for_reading(path);
    if (file == nullptr) return std::nullopt;
    std::string text;
    char buffer[4096];
    // The loop ends on a zero-byte read, which both end of file and an error give; ferror below
    // tells the two apart.
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
        text.append(buffer, n);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) return std::nullopt;
    return split_text_lines(text);
}

std::vector<std::string> split_text_lines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        const std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
        if (end == std::string_view::npos) end = text.size();
        // A single carriage return before the line feed is dropped: "a\r\nb" gives "a" and "b". A
        // final "\n" starts no extra line, and empty text gives no lines.
        if (end > start && text[end - 1] == '\r') --end;
        lines.emplace_back(text.substr(start, end - start));
        start = next;
    }
    return lines;
}

}  // namespace zephon::game
