#pragma once
// Text-with-images pages (the help pages and the credits): plain lines in the game's
// single-byte character set with inline "<IMG name>" picture tags.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace zephon::game {

struct RichTextRun {
    bool is_image = false;
    std::string text;  // the text of a text run, the picture name of an image run

    bool operator==(const RichTextRun&) const = default;
};

struct RichText {
    std::vector<std::vector<RichTextRun>> lines;  // a line without characters has no runs
};

// read_file, then parse_rich_text; errors of both pass to the caller, those of the page
// preceded by "<path>: ".
RichText read_rich_text_file(const std::filesystem::path& path);

// Throws std::runtime_error "qftext: unterminated <IMG tag" when a tag has no closing '>'
// on its line: the whole page is rejected.
RichText parse_rich_text(const std::uint8_t* data, std::size_t size);

// Tabs to the next multiple of 4; the line stops once it holds 255 characters or more.
std::string expand_tabs(std::string_view line);

std::vector<RichTextRun> parse_rich_text_line(std::string_view expanded);

}  // namespace zephon::game
