#pragma once
// A play time in seconds as text through a message template, shared by the round clock and
// the options screen. No SDL here.
#include <string>

namespace zephon::game {

// The template with its first conversion replaced by the minutes and its second by the
// remaining seconds. A conversion is "%" followed by "u", "0u", "2u" or "02u"; only "02u"
// pads to two digits with zeros. A negative time counts as 0. After two conversions, and
// for a "%" that starts no conversion, characters are copied as they are. Never fails.
std::string format_play_time(const std::string& templ, int seconds);

}  // namespace zephon::game
