#include "app/command_line.h"

#include <cctype>
#include <cstring>
#include <filesystem>

#include "app/command_line_usage.h"
#include "data/settings/options_ini.h"
#include "data/texts/text_fields.h"

namespace zephon::game {
namespace {

std::int32_t decimal(const std::string& text) { return parse_atol_i32(text); }

// Arguments are UTF-8 whatever the platform's narrow encoding.
std::filesystem::path path_of(const std::string& text) {
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

// Takes `count` values after the option when that many arguments remain, else nothing.
bool take_values(ArgCursor& cursor, int count, std::vector<std::string>& values) {
    if (cursor.next + count - 1 >= cursor.argc) return false;
    for (int k = 0; k < count; ++k) values.emplace_back(cursor.argv[cursor.next++]);
    return true;
}

int digit_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'z') return c - 'a' + 10;
    if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
    return 99;
}

}  // namespace

std::uint32_t parse_number_u32(const std::string& text) {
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
    bool overflow = false;
    for (; at < text.size(); ++at) {
        const int digit = digit_value(text[at]);
        if (digit >= base) break;
        value = value * static_cast<unsigned>(base) + static_cast<unsigned>(digit);
        if (value > 0xFFFFFFFFull) {
            overflow = true;
            value = 0xFFFFFFFFull;
        }
    }
    if (overflow) return 0xFFFFFFFFu;
    const auto result = static_cast<std::uint32_t>(value);
    return negative ? static_cast<std::uint32_t>(0u - result) : result;
}

std::vector<DemoShot> parse_demo_shots(const std::string& list) {
    std::vector<DemoShot> shots;
    std::size_t start = 0;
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

bool match_automation_option(const std::string& arg, LaunchOptions& options, ArgCursor& cursor) {
    std::vector<std::string> v;
    if (arg == "--demo") {
        if (!take_values(cursor, 2, v)) return false;
        options.automated = true;
        options.demo_ticks = decimal(v[0]);
        options.demo_screenshot = path_of(v[1]);
    } else if (arg == "--demo-shots") {
        if (!take_values(cursor, 2, v)) return false;
        options.automated = true;
        options.demo_shots = parse_demo_shots(v[0]);
        options.demo_shots_requested = true;
        options.demo_shots_folder = path_of(v[1]);
    } else if (arg == "--demo-players") {
        if (!take_values(cursor, 1, v)) return false;
        options.demo_players = decimal(v[0]);
    } else if (arg == "--demo-seed") {
        if (!take_values(cursor, 1, v)) return false;
        options.demo_seed = parse_number_u32(v[0]);
    } else if (arg == "--qf-shot") {
        if (!take_values(cursor, 2, v)) return false;
        options.automated = true;
        options.page_name = v[0];
        options.page_shot = path_of(v[1]);
        if (cursor.next < cursor.argc &&
            std::isdigit(static_cast<unsigned char>(cursor.argv[cursor.next][0]))) {
            options.page_scroll = decimal(cursor.argv[cursor.next++]);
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
        options.net_role = arg == "--host" ? 1 : 2;
        options.local_port = static_cast<std::uint16_t>(decimal(v[0]));
        options.peer_host = v[1];
        options.peer_port = static_cast<std::uint16_t>(decimal(v[2]));
    } else if (arg == "--matchmaker") {
        if (!take_values(cursor, 1, v)) return false;
        options.matchmaker_url = v[0];
    } else if (arg == "--matchmaker-stun") {
        if (!take_values(cursor, 1, v)) return false;
        options.set_stun_address(v[0]);
    } else if (arg == "--seed") {
        if (!take_values(cursor, 1, v)) return false;
        options.net_seed = parse_number_u32(v[0]);
    } else {
        return false;
    }
    return true;
}

LaunchOptions parse_launch_options(int argc, char** argv) {
    LaunchOptions options;
    std::vector<std::string> positional;
    ArgCursor cursor{argc, argv, 0};
    for (int i = 1; i < argc; i = cursor.next) {
        cursor.next = i + 1;
        const std::string arg = argv[i];
        if (match_automation_option(arg, options, cursor)) continue;
        if (match_netplay_option(arg, options, cursor)) continue;
        if (arg == "--help") {
            options.show_usage = true;
            continue;
        }
        if (options.command_line_error.empty() && looks_like_option(arg))
            options.command_line_error = describe_untaken_option(arg);
        positional.push_back(arg);
    }
    if (!positional.empty()) options.install_path = path_of(positional[0]);
    if (positional.size() > 1) options.scheme_path = path_of(positional[1]);
    if (!options.command_line_error.empty()) return options;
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
