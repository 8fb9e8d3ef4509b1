#include "app/long_lines.h"

#include <algorithm>

namespace zephon::game {
namespace {

bool starts_character(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) != 0x80; }

bool is_break_after(char byte) { return byte == ' ' || byte == '/' || byte == '\\'; }

// Where the first line of `line` ends once broken: after the last separator that fits, or
// at the start of character `max_chars` + 1 (a break inside a character would garble it);
// the length of `line` when it fits. A piece holds at least one character.
std::size_t first_piece(std::string_view line, std::size_t max_chars) {
    std::size_t characters = 0;
    std::size_t after_separator = 0;
    for (std::size_t at = 0; at < line.size(); ++at) {
        if (starts_character(line[at]) && ++characters > max_chars && at > 0) {
            return after_separator > 0 ? after_separator : at;
        }
        if (is_break_after(line[at])) after_separator = at + 1;
    }
    return line.size();
}

}  // namespace

std::string wrap_long_lines(std::string_view text, std::size_t max_chars) {
    std::string wrapped;
    wrapped.reserve(text.size());
    std::size_t line_start = 0;
    for (;;) {
        const std::size_t line_end = std::min(text.find('\n', line_start), text.size());
        std::string_view rest = text.substr(line_start, line_end - line_start);
        for (std::size_t piece = first_piece(rest, max_chars); piece < rest.size();
             piece = first_piece(rest, max_chars)) {
            wrapped.append(rest.substr(0, piece)).push_back('\n');
            rest.remove_prefix(piece);
        }
        wrapped.append(rest);
        if (line_end == text.size()) return wrapped;
        wrapped.push_back('\n');
        line_start = line_end + 1;
    }
}

}  // namespace zephon::game
