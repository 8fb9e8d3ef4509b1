// The command line: every argument is taken by an option or becomes positional, numbers
// follow the C library's rules in 32 bits, and a number the program cannot use is refused.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/command_line.h"

namespace zephon::game {
namespace {

// Prepends a program name as argv[0] and builds a null-terminated char* array that points into
// args, which stays alive for the call. argc counts the program name and the arguments, but not
// the trailing null.
LaunchOptions parse(std::vector<std::string> args) {
    args.insert(args.begin(), "openquillfire");
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    return parse_launch_options(static_cast<int>(args.size()), argv.data());
}

TEST(CommandLine, NoArgumentsKeepsEveryDefault) {
    // No arguments leave both paths empty, no automation, no network role, and the two seeds at
    // their fixed defaults.
    const LaunchOptions o = parse({});
    EXPECT_TRUE(o.install_path.empty());
    EXPECT_TRUE(o.scheme_path.empty());
    EXPECT_FALSE(o.automated);
    EXPECT_FALSE(o.automated_run());
    EXPECT_EQ(o.demo_seed, 0x0B0BB1E5u);
    EXPECT_EQ(o.net_seed, 0x1234u);
    EXPECT_EQ(o.net_role, 0);
    EXPECT_EQ(o.stun_port, 0);
}

// install and scheme are the expected first and second positional arguments.
struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string install;
    std::string scheme;
};

TEST(CommandLine, PositionalArgumentsAndOptionsThatAreNotTaken) {
    // Option names match only exactly; letter case, a single dash or "=value" make them
    // positional. An option short of its values is not taken, so "--demo 100" leaves "--demo" as
    // the install path and "100" as the scheme.
    const std::vector<Case> cases = {
        {"both paths", {"dir", "s.sch"}, "dir", "s.sch"},
        {"third positional ignored", {"a", "b", "c"}, "a", "b"},
        {"match before", {"--match", "dir", "s.sch"}, "dir", "s.sch"},
        {"match between", {"dir", "--match", "s.sch"}, "dir", "s.sch"},
        {"match after", {"dir", "s.sch", "--match"}, "dir", "s.sch"},
        // A value missing turns the option name into a positional argument.
        {"demo with one value", {"--demo", "100"}, "--demo", "100"},
        {"letter case", {"--Demo", "1", "x"}, "--Demo", "1"},
        {"value after equals", {"--demo=5", "x"}, "--demo=5", "x"},
        {"single dash", {"-demo", "5", "x"}, "-demo", "5"},
        {"host short of values", {"--host", "1", "h"}, "--host", "1"},
        {"unknown option", {"--fast", "dir"}, "--fast", "dir"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LaunchOptions o = parse(c.args);
        EXPECT_EQ(o.install_path.string(), c.install);
        EXPECT_EQ(o.scheme_path.string(), c.scheme);
    }
    // The untaken --demo sets nothing.
    const LaunchOptions short_demo = parse({"--demo", "100"});
    EXPECT_FALSE(short_demo.automated);
    EXPECT_EQ(short_demo.demo_ticks, 0);
    EXPECT_TRUE(parse({"dir", "--match", "s.sch"}).start_in_match);
}

TEST(CommandLine, OptionsTakeTheirValuesVerbatim) {
    // Values are taken even when they start with dashes: --demo consumes "--300" and "--shot.png",
    // and "dir" is then the first positional.
    const LaunchOptions demo = parse({"--demo", "--300", "--shot.png", "dir"});
    EXPECT_TRUE(demo.automated);
    EXPECT_EQ(demo.demo_screenshot.string(), "--shot.png");
    EXPECT_EQ(demo.install_path.string(), "dir");
    // "--300" has no digits after its sign: taken as the value, and refused as a number.
    EXPECT_EQ(demo.command_line_error,
              "option --demo: TICKS must be a number from 1 to 2147483647, not --300");

    // Only name:tick pairs with a name and a tick above zero are kept. b:0, :5, c, d:x and the
    // empty piece after the last comma are dropped.
    const LaunchOptions shots = parse({"--demo-shots", "a:10,b:0,:5,c,d:x,e:20,", "out"});
    ASSERT_EQ(shots.demo_shots.size(), 2u);
    EXPECT_EQ(shots.demo_shots[0].name, "a");
    EXPECT_EQ(shots.demo_shots[0].tick, 10);
    EXPECT_EQ(shots.demo_shots[1].name, "e");
    EXPECT_EQ(shots.demo_shots[1].tick, 20);
    EXPECT_EQ(shots.demo_shots_folder.string(), "out");
    EXPECT_TRUE(shots.automated);

    const LaunchOptions menu = parse({"--menu-shot", "m.png"});
    EXPECT_TRUE(menu.automated);
    EXPECT_EQ(menu.menu_shot.string(), "m.png");

    // The leading space, plus sign and trailing letter are handled as strtoul would, giving 7.
    // This option alone does not make the run automated.
    const LaunchOptions players = parse({"--demo-players", " +7z"});
    EXPECT_EQ(players.demo_players, 7);
    EXPECT_FALSE(players.automated);
}

TEST(CommandLine, PageShotTakesAnOptionalScrollStartingWithADigit) {
    // The optional scroll is taken only when its text starts with a digit. "-3" is left as the
    // install path with scroll 0, and "3x" reads as 3, leaving "dir" positional.
    const LaunchOptions three = parse({"--qf-shot", "INPUT", "p.png", "3"});
    EXPECT_EQ(three.page_name, "INPUT");
    EXPECT_EQ(three.page_shot.string(), "p.png");
    EXPECT_EQ(three.page_scroll, 3);
    EXPECT_TRUE(three.install_path.empty());

    const LaunchOptions negative = parse({"--qf-shot", "INPUT", "p.png", "-3"});
    EXPECT_EQ(negative.page_scroll, 0);
    EXPECT_EQ(negative.install_path.string(), "-3");

    const LaunchOptions suffix = parse({"--qf-shot", "INPUT", "p.png", "3x", "dir"});
    EXPECT_EQ(suffix.page_scroll, 3);
    EXPECT_EQ(suffix.install_path.string(), "dir");
}

TEST(CommandLine, NetworkOptions) {
    // A port past 65535 is refused rather than cut to its low 16 bits.
    const LaunchOptions host = parse({"--host", "70000", "peer", "99999999999"});
    EXPECT_EQ(host.net_role, 1);
    EXPECT_EQ(host.peer_host, "peer");
    EXPECT_EQ(host.command_line_error,
              "option --host: PORT must be a number from 0 to 65535, not 70000");
    // 0 is allowed for the local port and 65535 for the peer port.
    const LaunchOptions any_local = parse({"--host", "0", "peer", "65535"});
    EXPECT_EQ(any_local.command_line_error, "");
    EXPECT_EQ(any_local.local_port, 0);
    EXPECT_EQ(any_local.peer_port, 65535);
    const LaunchOptions join =
        parse({"--join", "5000", "10.0.0.1", "6000", "--matchmaker", "wss://example.invalid/ws"});
    EXPECT_EQ(join.net_role, 2);
    EXPECT_EQ(join.local_port, 5000);
    EXPECT_EQ(join.peer_port, 6000);
    EXPECT_EQ(join.matchmaker_url, "wss://example.invalid/ws");
}

TEST(CommandLine, StunAddressSplitsAtTheLastColon) {
    // Splitting at the last colon keeps a bracketed IPv6 host whole. A later value with no colon
    // replaces the host but keeps the earlier port (5), and a leading colon gives an empty host.
    // The port must be from 1 to 65535.
    const LaunchOptions plain = parse({"--matchmaker-stun", "relayhost:9000"});
    EXPECT_EQ(plain.stun_host, "relayhost");
    EXPECT_EQ(plain.stun_port, 9000);
    const LaunchOptions v6 = parse({"--matchmaker-stun", "[::1]:7"});
    EXPECT_EQ(v6.stun_host, "[::1]");
    EXPECT_EQ(v6.stun_port, 7);
    const LaunchOptions kept =
        parse({"--matchmaker-stun", "a:5", "--matchmaker-stun", "relayhost"});
    EXPECT_EQ(kept.stun_host, "relayhost");
    EXPECT_EQ(kept.stun_port, 5);
    const LaunchOptions leading = parse({"--matchmaker-stun", ":7"});
    EXPECT_EQ(leading.stun_host, "");
    EXPECT_EQ(leading.stun_port, 7);
    const LaunchOptions wide = parse({"--matchmaker-stun", ":70000"});
    EXPECT_EQ(wide.command_line_error,
              "option --matchmaker-stun: PORT must be a number from 1 to 65535, not 70000");
}

TEST(CommandLine, NumbersFollowStrtoulInThirtyTwoBits) {
    // Empty where strtoul would saturate or find no digit: such a seed is refused.
    const struct {
        const char* text;
        std::optional<std::uint32_t> value;
    } cases[] = {
        {"0x10", 16},
        {"010", 8},
        {"-1", 0xFFFFFFFFu},
        {"  42abc", 42},
        {"0X1f", 31},
        {"0x", 0},
        {"09", 0},
        {"4294967295", 0xFFFFFFFFu},
        {"4294967296", std::nullopt},
        {"-4294967296", std::nullopt},
        {"-2", 0xFFFFFFFEu},
        {"0x1FFFFFFFF", std::nullopt},
        {"", std::nullopt},
        {"+7", 7},
        {"abc", std::nullopt},
        {"-", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parse_number_u32(c.text), c.value);
    }
    // The seed options go through the same reader.
    EXPECT_EQ(parse({"--seed", "0x10"}).net_seed, 16u);
    EXPECT_EQ(parse({"--seed", "010"}).net_seed, 8u);
    EXPECT_EQ(parse({"--demo-seed", "-1"}).demo_seed, 0xFFFFFFFFu);
}

// Each value at the edge of what its field can use, on both sides: "" where it is taken,
// else the sentence the program prints before the usage.
TEST(CommandLine, NumbersTheProgramCannotUseAreRefused) {
    const std::string ticks = "option --demo: TICKS must be a number from 1 to 2147483647, not ";
    const std::string lines = "option --qf-shot: LINES must be a number from 0 to 2147483647, not ";
    const std::string players = "option --demo-players: N must be a number from 1 to 10, not ";
    const std::string port = "option --join: PORT must be a number from 0 to 65535, not ";
    const std::string peer = "option --join: PEER-PORT must be a number from 1 to 65535, not ";
    const std::string seed = " must be a 32-bit number (decimal, 0x hexadecimal or 0 octal), not ";
    const struct {
        std::vector<std::string> args;
        std::string error;
    } cases[] = {
        {{"--demo", "1", "s.bmp"}, ""},
        {{"--demo", "2147483647", "s.bmp"}, ""},
        {{"--demo", "0", "s.bmp"}, ticks + "0"},
        {{"--demo", "-5", "s.bmp"}, ticks + "-5"},
        {{"--demo", "2147483648", "s.bmp"}, ticks + "2147483648"},
        {{"--demo", "-99999999999", "s.bmp"}, ticks + "-99999999999"},
        {{"--qf-shot", "P", "s.bmp", "0"}, ""},
        {{"--qf-shot", "P", "s.bmp", "2147483647"}, ""},
        {{"--qf-shot", "P", "s.bmp", "99999999999"}, lines + "99999999999"},
        {{"--demo-players", "1"}, ""},
        {{"--demo-players", "10"}, ""},
        {{"--demo-players", "0"}, players + "0"},
        {{"--demo-players", "11"}, players + "11"},
        {{"--join", "0", "h", "1"}, ""},
        {{"--join", "65535", "h", "65535"}, ""},
        {{"--join", "70000", "127.0.0.1", "99999"}, port + "70000"},
        {{"--join", "-1", "h", "5000"}, port + "-1"},
        {{"--join", "5000", "h", "99999"}, peer + "99999"},
        {{"--join", "5000", "h", "0"}, peer + "0"},
        {{"--join", "5000", "h", "x"}, peer + "x"},
        {{"--seed", "0xFFFFFFFF"}, ""},
        {{"--seed", "abc"}, "option --seed: N" + seed + "abc"},
        {{"--seed", "4294967296"}, "option --seed: N" + seed + "4294967296"},
        {{"--demo-seed", ""}, "option --demo-seed: N" + seed},
        // Only the first fault is told.
        {{"--seed", "x", "--demo", "0", "s.bmp"}, "option --seed: N" + seed + "x"},
    };
    for (const auto& c : cases) {
        // PrintToString lets the trace show the whole argument vector.
        SCOPED_TRACE(::testing::PrintToString(c.args));
        EXPECT_EQ(parse(c.args).command_line_error, c.error);
    }
}

TEST(CommandLine, HelpHasAShortForm) {
    EXPECT_TRUE(parse({"--help"}).show_usage);
    // -h is recognised anywhere and is not an error.
    EXPECT_TRUE(parse({"dir", "-h"}).show_usage);
    EXPECT_EQ(parse({"-h"}).command_line_error, "");
}

TEST(CommandLine, AutomatedRunTestsEveryAutomationField) {
    LaunchOptions o;
    EXPECT_FALSE(o.automated_run());
    o.demo_ticks = 1;
    EXPECT_TRUE(o.automated_run());
    // The options are reset between checks, so each automation field is shown to switch
    // automated_run() on by itself.
    o = {};
    o.demo_shots.push_back({"a", 1});
    EXPECT_TRUE(o.automated_run());
    o = {};
    o.page_name = "INPUT";
    EXPECT_TRUE(o.automated_run());
    o = {};
    o.menu_shot = "m.png";
    EXPECT_TRUE(o.automated_run());
}

}  // namespace
}  // namespace zephon::game
