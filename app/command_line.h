#pragma once
// Turning the process's arguments into `LaunchOptions`. Parsing never prints: every argument
// is either taken by an option or becomes a positional argument, and what a user cannot have
// meant (an unknown option, an option short of its values, a number the program cannot use)
// is recorded in `LaunchOptions::command_line_error` for the entry to report.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/launch_options.h"

namespace zephon::game {

LaunchOptions parse_launch_options(int argc, char** argv);

// "--demo", "--demo-shots", "--demo-players", "--demo-seed", "--qf-shot", "--menu-shot",
// "--match". True when the argument was taken (its values consumed through the cursor).
bool match_automation_option(const std::string& arg, LaunchOptions& options, ArgCursor& cursor);
// "--host", "--join", "--matchmaker", "--matchmaker-stun", "--seed".
bool match_netplay_option(const std::string& arg, LaunchOptions& options, ArgCursor& cursor);

// "name:tick,name:tick,...": pieces without a name, a colon or a positive tick are skipped.
std::vector<DemoShot> parse_demo_shots(const std::string& list);

// The C library's strtoul with base 0 ("0x" hexadecimal, a leading "0" octal), computed in
// 32 bits whatever the platform's long; a minus sign negates modulo 2^32. Empty when there is
// no digit or the digits do not fit 32 bits, where strtoul would give 0 or saturate.
std::optional<std::uint32_t> parse_number_u32(const std::string& text);

}  // namespace zephon::game
