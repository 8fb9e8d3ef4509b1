#include "data/settings/ini_lines.h"

#include <stdexcept>

#include "data/platform/case_path.h"
#include "data/platform/replace_file.h"
#include "data/settings/text_lines.h"

namespace zephon::game {
namespace fs = std::filesystem;

namespace {

// Splits a line at its first "="; false for a line without one.
bool split_line(const std::string& line, std::string& key, std::string& value) {
    const std::size_t eq = line.find('=');
    if (eq == std::string::npos) return false;
    key = trim_blanks(line.substr(0, eq));
    value = trim_blanks(line.substr(eq + 1));
    return true;
}

}  // namespace

// Every line the reader would take for the key is rewritten, not only the first: the
// reader keeps the last of duplicates, so a later duplicate left alone would bring the old
// value back at the next start.
void IniLines::set_value(const std::string& key, const std::string& value) {
    // A line feed in the value would end the line, and the next read would take the rest
    // for a setting of its own: a value stays on its key's line whatever it holds. A
    // carriage return ends no line for the reader, so one inside the value is kept and
    // reads back as it was.
    std::string text = value;
    std::erase(text, '\n');
    std::string line_key;
    std::string line_value;
    bool found = false;
    for (std::string& line : lines) {
        if (split_line(line, line_key, line_value) && equals_ignore_case(line_key, key.c_str())) {
            line = key + "=" + text;
            found = true;
        }
    }
    if (!found) lines.push_back(key + "=" + text);
}

void IniLines::set_flag(const std::string& key, bool on) { set_value(key, on ? "1" : "0"); }

// Lines are matched by the set and slot the reader would take from them (blanks included,
// so slot 1 never matches a line for slot 10), every one of them for the same reason as
// above.
void IniLines::set_keydef(int set, int slot, std::int32_t code) {
    const std::string replacement =
        "keydef=" + std::to_string(set) + "," + std::to_string(slot) + "," + std::to_string(code);
    std::string line_key;
    std::string line_value;
    bool found = false;
    for (std::string& line : lines) {
        if (!split_line(line, line_key, line_value) || !equals_ignore_case(line_key, "keydef"))
            continue;
        const auto entry = parse_keydef_value(line_value);
        if (entry && entry->set == set && entry->slot == slot) {
            line = replacement;
            found = true;
        }
    }
    if (!found) lines.push_back(replacement);
}

void IniLines::set_options(const OptionsIni& options) {
    const auto set_keys = [&](std::span<const OptionKey> keys) {
        for (const OptionKey& k : keys) {
            if (k.number && options.*k.number)
                set_value(k.key, std::to_string(*(options.*k.number)));
            if (k.flag && options.*k.flag) set_flag(k.key, *(options.*k.flag));
            if (k.text && options.*k.text) set_value(k.key, *(options.*k.text));
        }
    };
    set_keys(game_option_keys());
    set_keys(display_flag_keys());
    if (!options.keydef) return;
    for (int set = 0; set < 2; ++set) {
        for (int slot = 0; slot < 10; ++slot) {
            // Entries below 0 mean "no binding written": the file's line stays as it is.
            const std::int32_t code = (*options.keydef)[set][slot];
            if (code >= 0) set_keydef(set, slot, code);
        }
    }
}

void save_options(const fs::path& path, const OptionsIni& options) {
    const fs::path target = resolve_case(path);
    auto current = read_text_lines(target);
    if (!current) throw std::runtime_error("save_options: cannot read " + path_text(path));

    IniLines ini{std::move(*current)};
    ini.set_options(options);
    std::string text;
    for (const std::string& line : ini.lines) text += line + "\n";
    if (const ReplaceResult result = replace_file_contents(target, text); !result.ok) {
        throw std::runtime_error("save_options: cannot write " + path_text(path) + ": " +
                                 result.reason);
    }
}

}  // namespace zephon::game
