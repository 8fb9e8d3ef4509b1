/*
 * Implements the view-based text helpers: blank trimming, line splitting, ASCII upper case, a
 * control-byte test and decimal conversion. parse_i32 and parse_i64 both go through parse_decimal,
 * which rejects out-of-range values, while parse_i32_saturating goes through scan_i32_saturating,
 * which clamps them instead.
 */
#include "data/texts/text_fields.h"

#include <algorithm>

#include <limits>

namespace zephon::game {

bool is_text_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\x1a'; }

std::string_view trim_text(std::string_view text) {
    while (!text.empty() && is_text_blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_text_blank(text.back())) text.remove_suffix(1);
    return text;
}

std::string_view trim_spaces_tabs(std::string_view text) {
    // Unlike trim_text, CRs and 0x1A bytes stay in the field.
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

std::vector<std::string_view> split_lines(std::string_view text) {
    // Examples: "a\nb\n" gives "a" and "b", "\n" gives one empty line, and empty text gives none.
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

std::optional<std::int64_t> parse_decimal(std::string_view text, std::int64_t lowest,
                                          std::int64_t highest) {
    std::size_t i = 0;
    // Bytes 9 to 13 are tab, LF, VT, FF and CR, which together with ' ' make the C locale's white
    // space.
    const auto space = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (i < text.size() && space(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // Accumulate the magnitude as unsigned and stop as soon as it cannot fit any more, so a
    // run of digits of any length is rejected without overflow.
    constexpr std::uint64_t limit = std::uint64_t{1} << 63;
    std::uint64_t magnitude = 0;
    bool any_digit = false;
    bool too_big = false;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        any_digit = true;
        const std::uint64_t digit = static_cast<std::uint64_t>(text[i] - '0');
        // True when magnitude * 10 + digit would exceed 2^63; later digits are still consumed but
        // the result is discarded, so twenty nines fail.
        if (magnitude > (limit - digit) / 10) {
            too_big = true;
        } else {
            magnitude = magnitude * 10 + digit;
        }
    }
    if (!any_digit || too_big) return std::nullopt;
    // 2^63 fits only as a negative int64, so "9223372036854775808" is rejected while
    // "-9223372036854775808" yields the minimum, built directly because negating 2^63 as int64
    // would overflow.
    if (!negative && magnitude == limit) return std::nullopt;
    const std::int64_t value = !negative            ? static_cast<std::int64_t>(magnitude)
                               : magnitude == limit ? std::numeric_limits<std::int64_t>::min()
                                                    : -static_cast<std::int64_t>(magnitude);
    if (value < lowest || value > highest) return std::nullopt;
    return value;
}

std::optional<std::int32_t> parse_i32(std::string_view text) {
    const auto value = parse_decimal(text, std::numeric_limits<std::int32_t>::min(),
                                     std::numeric_limits<std::int32_t>::max());
    if (!value) return std::nullopt;
    return static_cast<std::int32_t>(*value);
}

std::optional<std::int32_t> scan_i32_saturating(std::string_view text, std::size_t& pos) {
    const auto space = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    std::size_t i = pos;
    while (i < text.size() && space(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    // A sign without a digit, as in "-x", gives empty and leaves pos where it was.
    if (i >= text.size() || !digit(text[i])) return std::nullopt;
    // Accumulated with room to spare and capped, so a run of digits of any length is safe.
    std::int64_t magnitude = 0;
    for (; i < text.size() && digit(text[i]); ++i) {
        // The cap 2^32 lies beyond the int32 range in both signs, so clamping still picks the
        // right limit: "99999999999" gives 2147483647 and "-99999999999" gives -2147483648.
        magnitude = std::min<std::int64_t>(magnitude * 10 + (text[i] - '0'), std::int64_t{1} << 32);
    }
    pos = i;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        negative ? -magnitude : magnitude, std::numeric_limits<std::int32_t>::min(),
        std::numeric_limits<std::int32_t>::max()));
}

std::int32_t parse_i32_saturating(std::string_view text) {
    std::size_t pos = 0;
    return scan_i32_saturating(text, pos).value_or(0);
}

std::optional<std::int64_t> parse_i64(std::string_view text) {
    return parse_decimal(text, std::numeric_limits<std::int64_t>::min(),
                         std::numeric_limits<std::int64_t>::max());
}

std::string upper_ascii(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        // Bytes outside 'a' to 'z', including those above 127, are left as they are.
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return out;
}

bool has_control_characters(std::string_view text) {
    for (const char c : text) {
        // Taken as unsigned so that bytes above 127, which are negative where char is signed, are
        // not counted as control characters.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 32 || byte == 127) return true;
    }
    return false;
}

}  // namespace zephon::game
