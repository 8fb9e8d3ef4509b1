#pragma once
// The file name a scheme is saved under, made from what the user typed: safe on every file
// system the program runs on, and short enough for any of them.
#include <cstddef>
#include <string>

namespace zephon::game {

inline constexpr std::size_t kSchemeFileNameLimit = 30;

// ASCII letters and digits kept, any other character (a whole UTF-8 sequence counts as one)
// "_"; cut at 30 characters; "EDITED" when nothing is left; "_" appended to a name that
// Windows reserves for a device (CON, PRN, AUX, NUL, COM0-9, LPT0-9, any case).
std::string clean_scheme_file_name(const std::string& typed);

// `text` appended to `buffer` without taking it past 30 bytes or splitting a UTF-8 sequence.
void append_limited(std::string& buffer, const std::string& text);

}  // namespace zephon::game
