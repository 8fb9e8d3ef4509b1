/*
 * Turns "options.ini" lines into an OptionsIni. parse_options_lines splits each line at its first
 * "=", offers it to the game-option table and "keydef" through parse_options_key, then to the
 * display-flag table. store_key fills the field named by an entry's member pointer, clamping
 * numbers to that entry's range. The writer walks the same tables through game_option_keys and
 * display_flag_keys.
 */
#include "data/settings/options_ini.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "data/platform/case_path.h"
#include "data/settings/text_lines.h"
#include "data/texts/text_fields.h"

namespace zephon::game {
namespace fs = std::filesystem;

// Blanks may precede each number but not a comma; anything after the code is ignored.
std::optional<KeydefEntry> parse_keydef_value(const std::string& value) {
    std::size_t pos = 0;
    const auto set = scan_i32_saturating(value, pos);
    // Each scan moves pos past its number, and a comma must follow at once: "1,5,44" gives set 1,
    // slot 5, code 44.
    if (!set || pos >= value.size() || value[pos++] != ',') return std::nullopt;
    const auto slot = scan_i32_saturating(value, pos);
    if (!slot || pos >= value.size() || value[pos++] != ',') return std::nullopt;
    const auto code = scan_i32_saturating(value, pos);
    // Only set and slot are range-checked, which keeps them valid indices into KeydefTable.
    // "2,0,82" gives none, while the code itself may hold any value.
    if (!code || *set < 0 || *set > 1 || *slot < 0 || *slot > 9) return std::nullopt;
    return KeydefEntry{*set, *slot, *code};
}

namespace {

using O = OptionsIni;

// Entries that give no range keep INT32_MIN to INT32_MAX, so clamping leaves them as parsed.
// "playtime=30" stores 60, and "levelno=-5" stores -1.
constexpr OptionKey kGameKeys[] = {
    {"levelno", &O::levelno, nullptr, nullptr, -1},
    {"num_to_win_match", &O::num_to_win_match, nullptr, nullptr, 1},
    {"enclosement_depth", &O::enclosement_depth, nullptr, nullptr, 0},
    {"conveyor_speed", &O::conveyor_speed},
    {"team_play", nullptr, &O::team_play},
    {"random_start", nullptr, &O::random_start},
    {"stomped_bombs_detonate", nullptr, &O::stomped_bombs_detonate},
    {"win_by_kills", nullptr, &O::win_by_kills},
    {"goldfire", nullptr, &O::goldfire},
    {"schemefilename", nullptr, nullptr, &O::schemefilename},
    {"playtime", &O::playtime, nullptr, nullptr, 60, kMaxPlayTimeSeconds},
    {"assign_keyboards", nullptr, &O::assign_keyboards},
    {"diseases_destroyable", nullptr, &O::diseases_destroyable},
    {"lost_net_revert_ai", nullptr, &O::lost_net_revert_ai},
    {"disable_game_music", nullptr, &O::disable_game_music},
    {"modemport", &O::modemport},
    {"modembaud", &O::modembaud},
    {"modemirq", &O::modemirq},
    {"modemdial", nullptr, nullptr, &O::modemdial},
    {"netprotocol", &O::netprotocol, nullptr, nullptr, 0, 3},
    {"smallmemory", nullptr, &O::smallmemory},
};

// These flags are consulted only by parse_options_lines, and only after parse_options_key has
// declined the key.
constexpr OptionKey kDisplayKeys[] = {
    {"fullscreen", nullptr, &O::fullscreen},         {"vsync", nullptr, &O::vsync},
    {"native_cadence", nullptr, &O::native_cadence}, {"show_fps", nullptr, &O::show_fps},
    {"soft_scaling", nullptr, &O::soft_scaling},
};

// "set,slot,code": a line naming no valid slot changes nothing.
bool parse_keydef(const std::string& value, OptionsIni& options) {
    const auto entry = parse_keydef_value(value);
    // A recognised key whose value names no valid slot still reports true, so the line is not
    // offered to the display flags.
    if (!entry) return true;
    if (!options.keydef) {
        KeydefTable none;
        // The first valid keydef line creates the table with every slot at -1, so slots never
        // named stay unbound, and the writer skips them.
        for (auto& row : none) row.fill(-1);
        options.keydef = none;
    }
    (*options.keydef)[entry->set][entry->slot] = entry->code;
    return true;
}

// Stores `value` under `key` when `key` is one of `keys`.
bool store_key(std::span<const OptionKey> keys, const std::string& key, const std::string& value,
               OptionsIni& options) {
    for (const OptionKey& k : keys) {
        if (!equals_ignore_case(key, k.key)) continue;
        if (k.number) {
            options.*k.number = std::clamp(parse_atol_i32(value), k.lowest, k.highest);
        } else if (k.flag) {
            // Any nonzero number is on. A value without leading digits reads as 0 under the atol
            // rule, so "yes" stores false.
            options.*k.flag = parse_atol_i32(value) != 0;
        } else {
            options.*k.text = value;
        }
        // Each line stores afresh, so of duplicate lines the last one decides.
        return true;
    }
    return false;
}

}  // namespace

std::span<const OptionKey> game_option_keys() { return kGameKeys; }
std::span<const OptionKey> display_flag_keys() { return kDisplayKeys; }

std::int32_t parse_atol_i32(const std::string& text) { return parse_i32_saturating(text); }

bool parse_options_key(const std::string& key, const std::string& value, OptionsIni& options) {
    if (store_key(kGameKeys, key, value, options)) return true;
    if (equals_ignore_case(key, "keydef")) return parse_keydef(value, options);
    return false;
}

std::optional<OptionsIni> read_options_ini(const fs::path& path) {
    const auto lines = read_text_lines(resolve_case(path));
    // A missing file gives an empty list, and so an OptionsIni with every field absent.
    if (!lines) return std::nullopt;
    return parse_options_lines(*lines);
}

OptionsIni parse_options_lines(const std::vector<std::string>& lines) {
    OptionsIni options;
    for (const std::string& line : lines) {
        const std::size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        const std::string key = trim_blanks(line.substr(0, eq));
        const std::string value = trim_blanks(line.substr(eq + 1));
        // "levelno=" is skipped rather than stored as 0, so an earlier value of the key survives.
        if (key.empty() || value.empty()) continue;
        if (!parse_options_key(key, value, options)) store_key(kDisplayKeys, key, value, options);
    }
    return options;
}

}  // namespace zephon::game
