#pragma once
// What the program tells a user whose command line it cannot take: the usage text, and a
// sentence naming an argument that looks like an option but was not taken.
#include <string>

namespace zephon::game {

// Every option with its values, one a line, under the form of the whole command line.
const std::string& usage_text();

// For an argument that begins with a dash and that no option took: "unknown option: X", or,
// for an option name whose values are missing, "option X needs VALUES".
std::string describe_untaken_option(const std::string& arg);

// Whether the argument has the shape of an option: a dash followed by anything.
bool looks_like_option(const std::string& arg);

}  // namespace zephon::game
