/*
 * Keeps one table of option names, value forms and meanings. build_usage formats the usage text
 * from it, and describe_untaken_option words an error for a rejected argument from it. usage_text
 * builds the text once into a function-local static and returns a reference to it.
 */
#include "app/command_line_usage.h"

#include <algorithm>

namespace zephon::game {
namespace {

// values is an empty string for options that take no value.
struct OptionHelp {
    const char* name;
    const char* values;
    const char* meaning;
};

// describe_untaken_option compares arguments with these names exactly; "-h" is not a name here and
// is accepted by the parser itself.
constexpr OptionHelp kOptions[] = {
    {"--match", "", "start in a match instead of the title pages"},
    {"--demo", "TICKS PATH", "draw a computer round at tick TICKS into PATH"},
    {"--demo-shots", "NAME:TICK,... FOLDER", "save the named ticks of a computer round"},
    {"--demo-players", "N", "computer players of a demo round"},
    {"--demo-seed", "N", "round seed of a demo round"},
    {"--qf-shot", "PAGE PATH [LINES]", "draw a help page, scrolled LINES down, into PATH"},
    {"--menu-shot", "PATH", "draw the main menu into PATH"},
    {"--host", "PORT PEER-HOST PEER-PORT", "host a network match with one peer"},
    {"--join", "PORT PEER-HOST PEER-PORT", "join a peer's network match"},
    {"--seed", "N", "seed of a network match"},
    {"--matchmaker", "URL", "matchmaking server of online play"},
    {"--matchmaker-stun", "HOST[:PORT]", "address discovery server of online play"},
    {"--help", "", "show this text (also -h)"},
};

std::string build_usage() {
    std::string text =
        "usage: openquillfire [INSTALL-FOLDER [SCHEME-FILE]] [OPTION...]\n"
        "\n"
        "INSTALL-FOLDER holds DATA of a Tessel Quillfire (1997) installation; without it the\n"
        "program looks next to itself, in gamedir.txt and in ZEPHON_GAME_DIR. SCHEME-FILE\n"
        "replaces DATA/SCHEMES/BASIC.SCH.\n"
        "\n"
        "options:\n";
    for (const OptionHelp& option : kOptions) {
        std::string head = std::string("  ") + option.name;
        // The space is added only when the option takes values.
        if (*option.values != '\0') head += std::string(" ") + option.values;
        // Pads the name and values to column 40, with at least two spaces before the meaning: "
        // --match" (9 characters) grows to 40, while a head of 39 characters becomes 41.
        head.resize(std::max<std::size_t>(head.size() + 2, 40), ' ');
        text += head + option.meaning + "\n";
    }
    return text;
}

}  // namespace

const std::string& usage_text() {
    static const std::string text = build_usage();
    return text;
}

std::string describe_untaken_option(const std::string& arg) {
    for (const OptionHelp& option : kOptions) {
        // For example, "--demo" with its values missing gives "option --demo needs TICKS PATH".
        if (arg == option.name) return "option " + arg + " needs " + option.values;
    }
    return "unknown option: " + arg;
}

// A lone "-" is not an option and becomes a positional.
bool looks_like_option(const std::string& arg) { return arg.size() > 1 && arg[0] == '-'; }

}  // namespace zephon::game
