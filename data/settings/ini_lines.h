#pragma once
// The in-place rewrite of "options.ini": the program changes the lines of the keys it
// owns and keeps every other line (comments, blank lines, keys of the 1997 game it does
// not use, duplicates) with its text and place.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "data/settings/options_ini.h"

namespace zephon::game {

struct IniLines {
    std::vector<std::string> lines;

    // Replaces every line whose key matches without regard to case by key=text, or
    // appends that line when none does. Line feeds in `text` are left out.
    void set_value(const std::string& key, const std::string& text);
    void set_flag(const std::string& key, bool on);
    // Replaces every "keydef" line the reader takes for this set and slot, or appends one.
    void set_keydef(int set, int slot, std::int32_t code);
    // Every present field, in file order: the game options, the display flags, then the
    // keydef entries of 0 or more.
    void set_options(const OptionsIni& options);
};

// Rewrites the file with `options` set and every other line kept, ending each line with
// a line feed. Throws std::runtime_error "save_options: cannot read <path>" when the file
// exists but cannot be read (rewriting it would lose the user's lines) and
// "save_options: cannot write <path>: <the system's reason>" when it cannot be replaced;
// either way the file is left as it was.
void save_options(const std::filesystem::path& path, const OptionsIni& options);

}  // namespace zephon::game
