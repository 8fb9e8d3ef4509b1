#pragma once
// Whole text files for the line-based readers (RES tables, messages, campaigns).
#include <filesystem>
#include <string>

namespace zephon::game {

// Every byte of the file (found without regard to case), untranslated: the readers cope
// with CR LF themselves. Throws std::runtime_error "cannot open: <path>" when the file
// cannot be read.
std::string read_text_file(const std::filesystem::path& path);

}  // namespace zephon::game
