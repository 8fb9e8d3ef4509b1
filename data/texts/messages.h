#pragma once
// "MESSAGES.TXT": the game's numbered screen texts, one "number,text" entry per line.
#include <filesystem>
#include <istream>

#include "data/texts/res_table.h"

namespace zephon::game {

// Throws std::runtime_error "cannot open: <path>" when the file cannot be read; bad lines
// only add a warning "<path>: line <n>".
TextTable read_messages(const std::filesystem::path& path);

// The line loop: adds the entries and warnings of every line of `in` to `table`.
void parse_message_lines(std::istream& in, TextTable& table);

}  // namespace zephon::game
