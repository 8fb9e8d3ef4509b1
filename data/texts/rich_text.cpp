/*
 * Splits a text-with-images page into lines of runs. parse_rich_text cuts the bytes at 0x1A,
 * splits them at LF, drops one trailing CR, widens tabs with expand_tabs and hands each line to
 * parse_rich_text_line. read_rich_text_file reads the whole file before parsing.
 */
#include "data/texts/rich_text.h"

#include <stdexcept>

#include "data/platform/replace_file.h"
#include "data/platform/whole_file.h"

namespace zephon::game {

namespace {
constexpr std::size_t kMaxLineLength = 255;
constexpr std::string_view kImageTag = "<IMG";
}  // namespace

std::string expand_tabs(std::string_view line) {
    std::string out;
    for (const char c : line) {
        if (c == '\t') {
            // A do-while, so a tab always adds at least one space: after "ab" it adds 2 to reach
            // 4, and at column 0 or 4 it adds a full 4.
            do {
                out += ' ';
            } while (out.size() % 4 != 0);
        } else {
            out += c;
        }
        if (out.size() >= kMaxLineLength) break;
    }
    return out;
}

std::vector<RichTextRun> parse_rich_text_line(std::string_view expanded) {
    std::vector<RichTextRun> runs;
    std::string pending;
    std::size_t i = 0;
    while (i < expanded.size()) {
        // The match is case sensitive, and the name is everything between "<IMG" and '>', so
        // "ab<IMG x>cd" gives "ab", then image " x" with its space, then "cd".
        if (expanded.substr(i, kImageTag.size()) == kImageTag) {
            const std::size_t close = expanded.find('>', i + kImageTag.size());
            if (close == std::string_view::npos) {
                throw std::runtime_error("qftext: unterminated <IMG tag");
            }
            if (!pending.empty()) runs.push_back({false, std::move(pending)});
            // A moved-from string has no specified contents, so it is emptied before reuse.
            pending.clear();
            const std::size_t name_start = i + kImageTag.size();
            runs.push_back({true, std::string(expanded.substr(name_start, close - name_start))});
            i = close + 1;
        } else {
            pending += expanded[i++];
        }
    }
    if (!pending.empty()) runs.push_back({false, std::move(pending)});
    return runs;
}

RichText parse_rich_text(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    text = text.substr(0, text.find('\x1a'));  // DOS end-of-file: the page stops there
    RichText page;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        page.lines.push_back(parse_rich_text_line(expand_tabs(line)));
        // A final LF leaves start at the size, so no empty line follows it; "a\n\nb" still gives
        // three lines, the middle one without runs.
        start = end + 1;
    }
    return page;
}

RichText read_rich_text_file(const std::filesystem::path& path) {
    const std::vector<std::uint8_t> bytes = read_file(path);
    return naming_errors(path_text(path) + ": ",
                         [&] { return parse_rich_text(bytes.data(), bytes.size()); });
}

}  // namespace zephon::game
