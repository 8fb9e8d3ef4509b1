// The real program through its automation entry: headless, each run under a time limit,
// reading the sample installation and writing only into a temporary folder. Also the numbers
// of its command line that it refuses.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <vector>

#include "tests/foundation/temp_folder.h"
#include "tests/support/child_process.h"
#include "tests/support/sample_install.h"

namespace {

namespace fs = std::filesystem;

// Holds what one run of the program left behind: the exit code, stdout, all of stderr, and the
// trace lines taken out of stderr.
struct ProgramRun {
    // Keeps -1 until wait() stores the real exit code.
    int code = -1;
    std::string out;
    std::string log;    // standard error
    std::string trace;  // the event trace lines of the log
};

// Reads the whole file as bytes. A file that cannot be opened yields an empty string, which never
// equals a real picture.
std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Each test gets its own temporary folder. run() starts the program with its path, the sample
// installation, and then the test's arguments.
class Program : public ::testing::Test {
protected:
    // Runs the program on the sample installation with `args` and `env` added to the test's
    // own environment, under a hard limit.
    ProgramRun run(const std::vector<std::string>& args,
                   const std::map<std::string, std::string>& env = {}) {
        // stderr goes to a file in the test's folder and is read once the program has ended.
        const fs::path err = folder.path() / "stderr.txt";
        std::vector<std::string> argv = {ZEPHON_PROGRAM,
                                         zephon::test::sample_install(false).string()};
        argv.insert(argv.end(), args.begin(), args.end());
        zephon::test::ChildOptions options;
        // SDL's drivers keep a few allocations to the end; leak checking is off for SDL users.
        options.env = env;
        // This is set after the caller's variables are copied in, so it wins over any ASAN_OPTIONS
        // in env.
        options.env["ASAN_OPTIONS"] = "detect_leaks=0";
        options.stderr_file = err;
        options.limit_s = 120;
        zephon::test::ChildProcess program(argv, options);
        // Closing stdin means the program sees end of input instead of waiting for it.
        program.close_input();
        ProgramRun result;
        // stdout is drained before waiting, so a program that writes more than a pipe holds cannot
        // stall waiting for a reader.
        result.out = program.read_to_end();
        result.code = program.wait();
        // Windows' C library ends its lines in "\r\n".
        std::erase(result.out, '\r');
        result.log = read_file(err);
        std::erase(result.log, '\r');
        std::istringstream log(result.log);
        // Only the event lines ("  t=") and the tuning line are kept, so comparisons between runs
        // ignore the rest of the log.
        for (std::string line; std::getline(log, line);) {
            if (line.find("  t=") != std::string::npos ||
                line.find("tuning: ") != std::string::npos)
                result.trace += line + "\n";
        }
        return result;
    }
    std::string at(const std::string& name) const { return (folder.path() / name).string(); }

    TempFolder folder;
};

// Width and height from a BMP header.
std::pair<std::int32_t, std::int32_t> bmp_size(const std::string& bytes) {
    // Width and height sit at byte offsets 18 and 22, so fewer than 26 bytes, or a missing "BM"
    // mark, gives {0, 0}, which never matches a real size. A negative height marks top-down rows,
    // so its absolute value is returned.
    if (bytes.size() < 26 || bytes.compare(0, 2, "BM") != 0) return {0, 0};
    std::int32_t w = 0, h = 0;
    std::memcpy(&w, bytes.data() + 18, 4);
    std::memcpy(&h, bytes.data() + 22, 4);
    return {w, h < 0 ? -h : h};
}

// Two runs with the same arguments must match byte for byte in stdout, trace and picture. Seed 7
// must change both the trace and the picture. Without ZEPHON_DEMO_TRACE, no trace lines are
// written.
TEST_F(Program, DemoIsRepeatableAndTheSeedMatters) {
    const std::map<std::string, std::string> trace_on = {{"ZEPHON_DEMO_TRACE", "1"}};
    const ProgramRun first = run({"--demo", "120", at("a.bmp")}, trace_on);
    ASSERT_EQ(first.code, 0) << first.out;
    // rfind(..., 0) == 0 checks that the output starts with this text.
    EXPECT_EQ(first.out.rfind("demo: 120 ticks, alive ", 0), 0u) << first.out;
    EXPECT_NE(first.out.find("screenshot " + at("a.bmp") + "\n"), std::string::npos);
    EXPECT_NE(first.trace.find("tuning: fuse="), std::string::npos);
    EXPECT_NE(first.trace.find(" BombPlaced player=0 "), std::string::npos);
    const std::string image = read_file(at("a.bmp"));
    // The picture is the render target: the logical screen the software renderer draws on.
    EXPECT_EQ(bmp_size(image), (std::pair<std::int32_t, std::int32_t>{640, 480}));

    const ProgramRun again = run({"--demo", "120", at("a.bmp")}, trace_on);
    EXPECT_EQ(again.code, 0);
    EXPECT_EQ(again.out, first.out);
    EXPECT_EQ(again.trace, first.trace);
    // The second run overwrote a.bmp, so equal bytes show that it drew the same frame.
    EXPECT_EQ(read_file(at("a.bmp")), image);

    const ProgramRun other = run({"--demo", "120", at("b.bmp"), "--demo-seed", "7"}, trace_on);
    EXPECT_EQ(other.code, 0);
    EXPECT_NE(other.trace, first.trace);
    EXPECT_NE(read_file(at("b.bmp")), image);

    const ProgramRun quiet = run({"--demo", "10", at("c.bmp")});
    EXPECT_EQ(quiet.trace, "");
}

// Entries are "name:tick". Lines come out sorted by tick, entries on the same tick keep their list
// order (a before c), and tick-0 entries produce nothing.
TEST_F(Program, ShotListsInOrderFailuresAndEmptyLists) {
    {
        SCOPED_TRACE("duplicate ticks and a tick-0 entry");
        const ProgramRun shots = run({"--demo-shots", "a:3,b:5,c:3,z:0", at("shots")});
        EXPECT_EQ(shots.code, 0);
        std::istringstream lines(shots.out);
        std::vector<std::string> got;
        for (std::string line; std::getline(lines, line);) got.push_back(line);
        ASSERT_EQ(got.size(), 3u) << shots.out;
        EXPECT_EQ(got[0].rfind("demo-shots: tick 3 (a) alive ", 0), 0u);
        EXPECT_EQ(got[1].rfind("demo-shots: tick 3 (c) alive ", 0), 0u);
        EXPECT_EQ(got[2].rfind("demo-shots: tick 5 (b) alive ", 0), 0u);
        EXPECT_NE(got[2].find(" -> " + (fs::path(at("shots")) / "b.bmp").string()),
                  std::string::npos);
        EXPECT_TRUE(fs::is_regular_file(fs::path(at("shots")) / "c.bmp"));
    }
    {
        SCOPED_TRACE("a folder where the file goes");
        // A folder named x.bmp makes saving x fail, while y must still be taken, so a failure does
        // not stop the list.
        fs::create_directories(fs::path(at("bad")) / "x.bmp");
        const ProgramRun failed = run({"--demo-shots", "x:2,y:4", at("bad")});
        EXPECT_EQ(failed.code, 1);
        EXPECT_NE(failed.out.find("(x)"), std::string::npos);
        EXPECT_NE(failed.out.find("x.bmp (FAILED)\n"), std::string::npos) << failed.out;
        EXPECT_NE(failed.out.find("y.bmp\n"), std::string::npos) << failed.out;  // went on
        EXPECT_TRUE(fs::is_regular_file(fs::path(at("bad")) / "y.bmp"));
    }
    {
        SCOPED_TRACE("a single shot that cannot be saved");
        fs::create_directories(at("single.bmp"));
        // A lone picture that cannot be saved gives exit code 1 and nothing on stdout.
        const ProgramRun failed = run({"--demo", "5", at("single.bmp")});
        EXPECT_EQ(failed.code, 1);
        EXPECT_EQ(failed.out, "");
    }
    {
        SCOPED_TRACE("every tick 0");
        const ProgramRun none = run({"--demo-shots", "a:0,b:0", at("none")});
        EXPECT_EQ(none.code, 0);
        EXPECT_EQ(none.out, "");
    }
}

TEST_F(Program, PageAndMenuShots) {
    // The arguments are the page name, the picture path and the number of scroll steps, echoed
    // back in the one output line.
    const ProgramRun page = run({"--qf-shot", "CREDITS", at("credits.bmp"), "3"});
    EXPECT_EQ(page.code, 0);
    EXPECT_EQ(page.out, "qf-shot: CREDITS scroll 3 -> " + at("credits.bmp") + "\n");
    EXPECT_EQ(bmp_size(read_file(at("credits.bmp"))),
              (std::pair<std::int32_t, std::int32_t>{640, 480}));
    const ProgramRun menu = run({"--menu-shot", at("menu.bmp")});
    EXPECT_EQ(menu.code, 0);
    EXPECT_EQ(menu.out, "menu-shot -> " + at("menu.bmp") + "\n");
    EXPECT_TRUE(fs::is_regular_file(at("menu.bmp")));
}

// The one line that names the picture, followed by a reason.
bool names_the_failed_picture(const std::string& log, const std::string& path) {
    // The "\n" prefix lets a match on the log's first line count like any later one. The match
    // position in the prefixed string equals the head's start in log. For "cannot save the picture
    // P: Not a directory\n", at is 0 and the next character is 'N', so a reason follows.
    const std::string head = "cannot save the picture " + path + ": ";
    const std::size_t at = ("\n" + log).find("\n" + head);
    return at != std::string::npos && log.size() > at + head.size() &&
           log[at + head.size()] != '\n';
}

TEST_F(Program, APictureThatCannotBeSavedIsNamedWithItsReason) {
    // A folder below a plain file cannot exist, whoever runs the program.
    std::ofstream(at("file")) << "x";
    const fs::path nowhere = fs::path(at("file")) / "dir";
    const std::string shot = (nowhere / "p.bmp").string();
    // All three single-picture modes must fail with code 1, print nothing, and name the path in
    // the log.
    const std::vector<std::vector<std::string>> kinds = {
        {"--menu-shot", shot},
        {"--qf-shot", "CREDITS", shot},
        {"--demo", "5", shot},
    };
    for (const auto& args : kinds) {
        SCOPED_TRACE(args[0]);
        const ProgramRun failed = run(args);
        EXPECT_EQ(failed.code, 1);
        EXPECT_EQ(failed.out, "");
        EXPECT_TRUE(names_the_failed_picture(failed.log, shot)) << failed.log;
    }
    // The list mode still prints its line for the failed picture, marked (FAILED).
    const ProgramRun shots = run({"--demo-shots", "a:2", nowhere.string()});
    EXPECT_EQ(shots.code, 1);
    const std::string path = (nowhere / "a.bmp").string();
    EXPECT_EQ(shots.out, "demo-shots: tick 2 (a) alive 2 -> " + path + " (FAILED)\n");
    EXPECT_TRUE(names_the_failed_picture(shots.log, path)) << shots.log;
}

// Each command line also asks for a menu picture, which a program that took the number
// would save before ending by itself; refused, nothing is loaded or drawn.
TEST_F(Program, NumbersItCannotUseEndItWithTheUsage) {
    const std::string shot = at("shot.bmp");
    // The seed options share this message: a decimal, 0x-prefixed or 0-prefixed value that fits 32
    // bits.
    const std::string seed = " must be a 32-bit number (decimal, 0x hexadecimal or 0 octal), not ";
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"--join", "70000", "127.0.0.1", "99999", "--menu-shot", shot},
         "option --join: PORT must be a number from 0 to 65535, not 70000"},
        {{"--join", "7000", "127.0.0.1", "99999", "--menu-shot", shot},
         "option --join: PEER-PORT must be a number from 1 to 65535, not 99999"},
        {{"--host", "7000", "127.0.0.1", "0", "--menu-shot", shot},
         "option --host: PEER-PORT must be a number from 1 to 65535, not 0"},
        {{"--seed", "abc", "--menu-shot", shot}, "option --seed: N" + seed + "abc"},
        {{"--demo-seed", "0x100000000", "--menu-shot", shot},
         "option --demo-seed: N" + seed + "0x100000000"},
        {{"--demo", "-5", shot},
         "option --demo: TICKS must be a number from 1 to 2147483647, not -5"},
        {{"--qf-shot", "BASICS", shot, "99999999999"},
         "option --qf-shot: LINES must be a number from 0 to 2147483647, not 99999999999"},
        {{"--demo-players", "11", "--menu-shot", shot},
         "option --demo-players: N must be a number from 1 to 10, not 11"},
        {{"--matchmaker-stun", "relay:70000", "--menu-shot", shot},
         "option --matchmaker-stun: PORT must be a number from 1 to 65535, not 70000"},
    };
    // Refusal means exit code 2, the message, a blank line and the usage on stderr, nothing on
    // stdout, and no picture file.
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        const ProgramRun refused = run(c.args);
        EXPECT_EQ(refused.code, 2);
        EXPECT_EQ(refused.log.rfind("openquillfire: " + c.message + "\n\nusage: openquillfire ", 0),
                  0u)
            << refused.log;
        EXPECT_EQ(refused.out, "");
        EXPECT_FALSE(fs::exists(shot));
        fs::remove(shot);  // so that each case shows only its own fault
    }
    // -h prints the usage on stdout and exits 0 before the menu picture is taken.
    const ProgramRun help = run({"-h", "--menu-shot", shot});
    EXPECT_EQ(help.code, 0);
    EXPECT_EQ(help.out.rfind("usage: openquillfire ", 0), 0u) << help.out;
    EXPECT_EQ(help.log, "");
    EXPECT_FALSE(fs::exists(shot));
}

}  // namespace
