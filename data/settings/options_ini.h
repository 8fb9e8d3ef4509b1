#pragma once
// "options.ini": the game options under the 1997 game's own key names plus this
// program's display flags and keyboard definitions. This is the file layer only; which
// setting each key feeds is the settings code's business.
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace zephon::game {

// Keyboard player (0, 1) by slot (0-5 up, right, down, left, first button, second
// button; 6-9 carried but unused), in the 1997 game's scan codes; -1 = none.
using KeydefTable = std::array<std::array<std::int32_t, 10>, 2>;

// Every field is absent until a line sets it. Fields are named after their keys and
// listed in the order they are written back.
struct OptionsIni {
    std::optional<std::int32_t> levelno;
    std::optional<std::int32_t> num_to_win_match;
    std::optional<std::int32_t> enclosement_depth;
    std::optional<std::int32_t> conveyor_speed;
    std::optional<bool> team_play;
    std::optional<bool> random_start;
    std::optional<bool> stomped_bombs_detonate;
    std::optional<bool> win_by_kills;
    std::optional<bool> goldfire;
    std::optional<std::string> schemefilename;
    std::optional<std::int32_t> playtime;  // seconds
    std::optional<bool> assign_keyboards;
    std::optional<bool> diseases_destroyable;
    std::optional<bool> lost_net_revert_ai;
    std::optional<bool> disable_game_music;
    std::optional<std::int32_t> modemport;
    std::optional<std::int32_t> modembaud;
    std::optional<std::int32_t> modemirq;
    std::optional<std::string> modemdial;
    std::optional<std::int32_t> netprotocol;
    std::optional<bool> smallmemory;
    std::optional<KeydefTable> keydef;
    std::optional<bool> fullscreen;
    std::optional<bool> vsync;
    std::optional<bool> native_cadence;
    std::optional<bool> show_fps;
    std::optional<bool> soft_scaling;

    bool operator==(const OptionsIni&) const = default;
};

// The longest play time kept: the round clock counts it in 50 ms ticks in 32 bits.
inline constexpr std::int32_t kMaxPlayTimeSeconds = INT32_MAX / 20;

// One plain key of the file: its name, the field it fills (exactly one of the three
// pointers is set) and, for numbers, the range values are clamped to.
struct OptionKey {
    const char* key;
    std::optional<std::int32_t> OptionsIni::*number = nullptr;
    std::optional<bool> OptionsIni::*flag = nullptr;
    std::optional<std::string> OptionsIni::*text = nullptr;
    std::int32_t lowest = INT32_MIN;
    std::int32_t highest = INT32_MAX;
};

// The keys "levelno" to "smallmemory", in file order ("keydef" has its own rule).
std::span<const OptionKey> game_option_keys();
// "fullscreen", "vsync", "native_cadence", "show_fps", "soft_scaling", in file order.
std::span<const OptionKey> display_flag_keys();

// Keys compare without regard to case; a key given twice keeps its last value. Every field
// is absent when the file is missing; nothing when it exists but cannot be read, which a
// caller must tell from a missing file: the player's settings are still in it.
std::optional<OptionsIni> read_options_ini(const std::filesystem::path& path);

// The same on the lines of a file already read (see read_text_lines).
OptionsIni parse_options_lines(const std::vector<std::string>& lines);

// Stores one key of the game options or "keydef" (not the display flags); false for any
// other key. Numbers follow the atol rule but saturate instead of overflowing.
bool parse_options_key(const std::string& key, const std::string& value, OptionsIni& options);

// One "keydef" value: keyboard player, slot and code.
struct KeydefEntry {
    std::int32_t set = 0;
    std::int32_t slot = 0;
    std::int32_t code = 0;
};
// "set,slot,code" as the reader takes it; none when the value names no valid slot.
std::optional<KeydefEntry> parse_keydef_value(const std::string& value);

// The atol rule: leading white space, an optional sign, decimal digits up to the first
// other character, 0 when there are none; values beyond 32 bits saturate.
std::int32_t parse_atol_i32(const std::string& text);

}  // namespace zephon::game
