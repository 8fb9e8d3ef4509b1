#pragma once
// Small text helpers shared by the readers of the game's text files (schemes, RES
// tables, messages, campaigns, board extras). They work on views of a file held whole in
// memory and never throw.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zephon::game {

// The game's text files pad lines with spaces, tabs, CRs (DOS line ends) and the DOS
// end-of-file byte 0x1A; all four count as blanks.
bool is_text_blank(char c);
std::string_view trim_text(std::string_view text);

// Spaces and tabs only: the RES tables keep other bytes inside their fields.
std::string_view trim_spaces_tabs(std::string_view text);

// Lines up to each LF, the way a line-by-line stream read sees them: a last line without
// LF counts, a final LF starts no further line. CRs stay in the lines.
std::vector<std::string_view> split_lines(std::string_view text);

// A decimal number in the manner of the C library conversions: leading white space
// skipped, an optional sign, at least one digit, anything after the digits ignored.
// Empty when there are no digits or the value lies outside [lowest, highest]; unlike
// atol this never overflows.
std::optional<std::int64_t> parse_decimal(std::string_view text, std::int64_t lowest,
                                          std::int64_t highest);
std::optional<std::int32_t> parse_i32(std::string_view text);
std::optional<std::int64_t> parse_i64(std::string_view text);

// The same conversion where the game's files ask for the C library's saturating form: a
// value beyond the 32-bit range gives the nearest limit. The scanning form starts at
// `pos`, moves it past the number and is empty when there are no digits; the plain form
// gives 0 then, like atol.
std::optional<std::int32_t> scan_i32_saturating(std::string_view text, std::size_t& pos);
std::int32_t parse_i32_saturating(std::string_view text);

// ASCII upper case, byte by byte (the C locale's toupper).
std::string upper_ascii(std::string_view text);

// True when the text holds a byte below 32 or 127: a line break or the like, which no name
// the program shows or writes into a settings line may carry.
bool has_control_characters(std::string_view text);

}  // namespace zephon::game
