/*
 * Turns argv into LaunchOptions. parse_launch_options walks the arguments with an ArgCursor and
 * offers each one first to match_automation_option, then to match_netplay_option. Those matchers
 * consume an option's values by advancing cursor.next. Arguments no option takes become
 * positional: the install folder, then the scheme file. Number checks go through checked_decimal
 * and checked_seed, which record an error through refuse and return 0 so that parsing continues.
 * Positional faults are looked at only when no earlier fault was recorded, so exactly one error
 * sentence survives.
 */
#include "app/command_line.h"

#include <cctype>
#include <cstring>
#include <filesystem>
#include <limits>

#include "app/command_line_usage.h"
#include "data/settings/options_ini.h"
#include "data/texts/text_fields.h"
#include "sim/board.h"

namespace zephon::game {
namespace {

// Used only for demo-shot ticks, where a piece that gives no positive tick is silently dropped
// instead of refused.
std::int32_t decimal(const std::string& text) { return parse_atol_i32(text); }

// Arguments are UTF-8 whatever the platform's narrow encoding.
std::filesystem::path path_of(const std::string& text) {
    // The argument's bytes are copied unchanged into a u8string, so the path keeps the UTF-8 text
    // on every platform.
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

// Takes `count` values after the option when that many arguments remain, else nothing.
bool take_values(ArgCursor& cursor, int count, std::vector<std::string>& values) {
    // Worked: argc 5, option at index 2, next 3. Count 3 gives 3+2 >= 5, so false, since only
    // indices 3 and 4 remain. Count 2 takes them both. On false the cursor is not moved.
    if (cursor.next + count - 1 >= cursor.argc) return false;
    for (int k = 0; k < count; ++k) values.emplace_back(cursor.argv[cursor.next++]);
    return true;
}

// 99 exceeds every base used (8, 10, 16), so any other character ends the digit loop; letters give
// 10 to 35 and are cut off by the base comparison.
int digit_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'z') return c - 'a' + 10;
    if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
    return 99;
}

// Only the first fault is reported: the ones after it would repeat the same usage.
void refuse(LaunchOptions& options, const std::string& sentence) {
    if (options.command_line_error.empty()) options.command_line_error = sentence;
}

// A decimal value of an option, `name` being how the usage calls it. One the program cannot
// use is refused rather than cut to fit: a wrapped port or a negative count would run
// something nobody asked for. 0 then; the program ends on the error anyway.
std::int32_t checked_decimal(LaunchOptions& options, const std::string& option, const char* name,
                             const std::string& text, std::int32_t lowest, std::int32_t highest) {
    if (const auto value = parse_decimal(text, lowest, highest))
        return static_cast<std::int32_t>(*value);
    refuse(options, "option " + option + ": " + name + " must be a number from " +
                        std::to_string(lowest) + " to " + std::to_string(highest) + ", not " +
                        text);
    return 0;
}

std::uint32_t checked_seed(LaunchOptions& options, const std::string& option,
                           const std::string& text) {
    if (const auto value = parse_number_u32(text)) return *value;
    refuse(options, "option " + option +
                        ": N must be a 32-bit number (decimal, 0x hexadecimal or 0 octal), not " +
                        text);
    return 0;
}

constexpr std::int32_t kMaxCount = std::numeric_limits<std::int32_t>::max();

}  // namespace

// A leading "0" selects octal without being skipped, so it is read as a digit: "010" gives 8 and
// "0" alone gives 0.
std::optional<std::uint32_t> parse_number_u32(const std::string& text) {
    std::size_t at = 0;
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        negative = text[at] == '-';
        ++at;
    }
    int base = 10;
    if (at < text.size() && text[at] == '0') {
        base = 8;
        // "0x" counts as a prefix only when a hexadecimal digit follows; otherwise the
        // number is the "0" alone.
        if (at + 2 < text.size() && (text[at + 1] == 'x' || text[at + 1] == 'X') &&
            digit_value(text[at + 2]) < 16) {
            base = 16;
            at += 2;
        }
    }
    std::uint64_t value = 0;
    bool any_digit = false;
    for (; at < text.size(); ++at) {
        const int digit = digit_value(text[at]);
        if (digit >= base) break;
        any_digit = true;
        value = value * static_cast<unsigned>(base) + static_cast<unsigned>(digit);
        // Checked after each digit; the running value never exceeds 0xFFFFFFFF before multiplying,
        // so even 0xFFFFFFFF*16+15 fits 64 bits.
        if (value > 0xFFFFFFFFull) return std::nullopt;
    }
    if (!any_digit) return std::nullopt;
    const auto result = static_cast<std::uint32_t>(value);
    // "-1" yields 0xFFFFFFFF.
    return negative ? static_cast<std::uint32_t>(0u - result) : result;
}

std::vector<DemoShot> parse_demo_shots(const std::string& list) {
    std::vector<DemoShot> shots;
    std::size_t start = 0;
    // "<=" lets the piece after the last comma, even an empty one, be read. Example: "a:10,:5,b:0"
    // keeps only {a,10}; ":5" has no name and "b:0" has no positive tick.
    while (start <= list.size()) {
        std::size_t end = list.find(',', start);
        if (end == std::string::npos) end = list.size();
        const std::string piece = list.substr(start, end - start);
        const std::size_t colon = piece.find(':');
        if (!piece.empty() && colon != std::string::npos && colon != 0) {
            const std::int32_t tick = decimal(piece.substr(colon + 1));
            if (tick > 0) shots.push_back({piece.substr(0, colon), tick});
        }
        start = end + 1;
    }
    return shots;
}

// Returns false both for an unknown argument and for a known option short of its values, which
// leaves the cursor where it was.
bool match_automation_option(const std::string& arg, LaunchOptions& options, ArgCursor& cursor) {
    std::vector<std::string> v;
    if (arg == "--demo") {
        if (!take_values(cursor, 2, v)) return false;
        options.automated = true;
        // No tick drawn is a black picture.
        options.demo_ticks = checked_decimal(options, arg, "TICKS", v[0], 1, kMaxCount);
        options.demo_screenshot = path_of(v[1]);
    } else if (arg == "--demo-shots") {
        if (!take_values(cursor, 2, v)) return false;
        options.automated = true;
        options.demo_shots = parse_demo_shots(v[0]);
        options.demo_shots_requested = true;
        options.demo_shots_folder = path_of(v[1]);
    } else if (arg == "--demo-players") {
        if (!take_values(cursor, 1, v)) return false;
        options.demo_players = checked_decimal(options, arg, "N", v[0], 1, sim::kSeats);
    } else if (arg == "--demo-seed") {
        if (!take_values(cursor, 1, v)) return false;
        options.demo_seed = checked_seed(options, arg, v[0]);
    } else if (arg == "--qf-shot") {
        if (!take_values(cursor, 2, v)) return false;
        options.automated = true;
        options.page_name = v[0];
        options.page_shot = path_of(v[1]);
        // The optional LINES is taken only when the next argument begins with a digit; otherwise
        // it stays for the main loop.
        if (cursor.next < cursor.argc &&
            std::isdigit(static_cast<unsigned char>(cursor.argv[cursor.next][0]))) {
            options.page_scroll =
                checked_decimal(options, arg, "LINES", cursor.argv[cursor.next++], 0, kMaxCount);
        }
    } else if (arg == "--menu-shot") {
        if (!take_values(cursor, 1, v)) return false;
        options.automated = true;
        options.menu_shot = path_of(v[0]);
    } else if (arg == "--match") {
        options.start_in_match = true;
    } else {
        return false;
    }
    return true;
}

bool match_netplay_option(const std::string& arg, LaunchOptions& options, ArgCursor& cursor) {
    std::vector<std::string> v;
    if (arg == "--host" || arg == "--join") {
        if (!take_values(cursor, 3, v)) return false;
        // 1 for host, 2 for join.
        options.net_role = arg == "--host" ? 1 : 2;
        // A local port of 0 takes any free one; the peer's must be a real one.
        options.local_port =
            static_cast<std::uint16_t>(checked_decimal(options, arg, "PORT", v[0], 0, 65535));
        options.peer_host = v[1];
        options.peer_port =
            static_cast<std::uint16_t>(checked_decimal(options, arg, "PEER-PORT", v[2], 1, 65535));
    } else if (arg == "--matchmaker") {
        if (!take_values(cursor, 1, v)) return false;
        options.matchmaker_url = v[0];
    } else if (arg == "--matchmaker-stun") {
        if (!take_values(cursor, 1, v)) return false;
        if (!options.set_stun_address(v[0]))
            refuse(options, "option " + arg + ": PORT must be a number from 1 to 65535, not " +
                                v[0].substr(v[0].rfind(':') + 1));
    } else if (arg == "--seed") {
        if (!take_values(cursor, 1, v)) return false;
        options.net_seed = checked_seed(options, arg, v[0]);
    } else {
        return false;
    }
    return true;
}

LaunchOptions parse_launch_options(int argc, char** argv) {
    LaunchOptions options;
    std::vector<std::string> positional;
    ArgCursor cursor{argc, argv, 0};
    // i jumps to cursor.next, which a matcher has moved past any values it consumed.
    for (int i = 1; i < argc; i = cursor.next) {
        cursor.next = i + 1;
        const std::string arg = argv[i];
        if (match_automation_option(arg, options, cursor)) continue;
        if (match_netplay_option(arg, options, cursor)) continue;
        if (arg == "--help" || arg == "-h") {
            options.show_usage = true;
            continue;
        }
        // The argument is still kept as a positional after the fault is recorded; the early return
        // below then ends parsing with that fault.
        if (looks_like_option(arg)) refuse(options, describe_untaken_option(arg));
        positional.push_back(arg);
    }
    if (!positional.empty()) options.install_path = path_of(positional[0]);
    if (positional.size() > 1) options.scheme_path = path_of(positional[1]);
    // An option fault wins over any positional fault, keeping only the first one reported.
    if (!options.command_line_error.empty()) return options;
    // For example, "folder scheme extra" refuses "extra".
    if (positional.size() > 2) {
        options.command_line_error = "unexpected argument: " + positional[2] +
                                     " (an installation folder and a scheme file come first)";
    } else if (positional.size() > 1 && has_control_characters(positional[1])) {
        // The name would be written into "options.ini" and into the editor's file names,
        // where a line break splits it.
        options.command_line_error =
            "a scheme file name may not hold a line break or other control character";
    }
    return options;
}

}  // namespace zephon::game
