// Start-up failures through the real program, headless and under a time limit: the exit
// code, the log record, and an installation left exactly as it was.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "data/settings/settings_location.h"
#include "tests/foundation/file_system.h"
#include "tests/foundation/user_settings_folder.h"
#include "tests/presentation_assets/installations.h"
#include "tests/support/child_process.h"

namespace zephon::game {
namespace {
namespace fs = std::filesystem;
using test::InstallCopy;

// Far above a start-up even on two loaded cores: a guard against a hung program only.
constexpr int kHardLimitS = 240;

struct ProgramRun {
    int exit_code = -1;
    std::string log;     // standard error
    std::string output;  // standard output
};

// Exit codes of the child before the program runs.
constexpr int kCouldNotDrop = test::ChildProcess::kCouldNotDrop;
constexpr int kCouldNotStart = test::ChildProcess::kCouldNotStart;
// No child at all: a run as an unprivileged user where the system has none to take.
constexpr int kNeverStarted = -2;

std::string read_text(const fs::path& file) {
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs the program with the headless drivers and waits for its end. Its hard limit ends a
// hung run, which fails the test. `unprivileged`: as "nobody" when the test runs as root
// (on POSIX systems; elsewhere such a run does not start: kNeverStarted). `env` adds to the
// environment.
ProgramRun run_program(const fs::path& program, const std::vector<std::string>& args,
                       const fs::path& work_dir, bool unprivileged = false,
                       const std::map<std::string, std::string>& env = {}) {
    const fs::path logs = test::make_temp_folder("exe-log");
    test::ChildOptions options;
    options.env = {{"SDL_VIDEO_DRIVER", "offscreen"},
                   {"SDL_AUDIO_DRIVER", "dummy"},
                   {"SDL_RENDER_DRIVER", "software"},
                   {"ASAN_OPTIONS", "detect_leaks=0"},
                   {"ZEPHON_GAME_DIR", ""}};
    options.env.insert(env.begin(), env.end());
    options.folder = work_dir;
    options.stderr_file = logs / "stderr.txt";
    options.limit_s = kHardLimitS;
    options.unprivileged = unprivileged;
    std::vector<std::string> argv = {program.string()};
    argv.insert(argv.end(), args.begin(), args.end());
    ProgramRun run;
    {
        test::ChildProcess process(argv, options);
        // Nothing is typed to it: its standard input ends at once.
        process.close_input();
        run.output = process.read_to_end();
        run.exit_code = process.started() ? process.wait() : kNeverStarted;
    }
    if (run.exit_code == -1)
        ADD_FAILURE() << "the program was killed (by a signal, or at its limit of " << kHardLimitS
                      << " s)";
    run.log = read_text(options.stderr_file);
    // Windows' C library ends its lines in "\r\n".
    std::erase(run.log, '\r');
    std::erase(run.output, '\r');
    fs::remove_all(logs);
    return run;
}

int count_of(const std::string& text, const std::string& part) {
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

std::map<std::string, std::pair<std::uintmax_t, fs::file_time_type>> snapshot(
    const fs::path& folder) {
    std::map<std::string, std::pair<std::uintmax_t, fs::file_time_type>> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        files[entry.path().string()] = {entry.is_regular_file() ? entry.file_size() : 0,
                                        entry.last_write_time()};
    }
    return files;
}

const fs::path kProgram = ZEPHON_PROGRAM;
constexpr const char* kHead = "Open Quillfire needs the data files";

// A copy of the program in `folder`, with the libraries Windows loads from the program's
// own folder (SDL's).
fs::path copy_program(const fs::path& folder) {
    const fs::path program = folder / kProgram.filename();
    fs::copy_file(kProgram, program);
    for (const auto& entry : fs::directory_iterator(kProgram.parent_path())) {
        if (entry.path().extension() == ".dll")
            fs::copy_file(entry.path(), folder / entry.path().filename());
    }
    return program;
}

TEST(Executable, NoInstallationAnywhere) {
    // A copy of the program in a folder that holds nothing of the game: no installation
    // next to it or in the working folder. The folder "data" stands for the one of the
    // source tree and of the build folder, which hold the program's own file readers; where
    // case tells no names apart it is the game's "DATA", so there it is left out.
    const fs::path folder = test::make_temp_folder("exe-alone");
    const fs::path program = copy_program(folder);
    if (test::kNamesDifferingInCaseCoexist) fs::create_directory(folder / "data");
    const ProgramRun run = run_program(program, {}, folder);
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_EQ(run.log.rfind(kHead, 0), 0u) << run.log;
    EXPECT_EQ(count_of(run.log, kHead), 1);
    EXPECT_EQ(count_of(run.log, "\nLooked at: (no install found)\n"), 1) << run.log;
    EXPECT_EQ(count_of(run.log, "C:\\Program Files (x86)\\VENTARIS\\QUILFIRE"), 1);
    // Someone without the 1997 game learns how to get the sample installation.
    EXPECT_EQ(count_of(run.log, "\n  oq-makedata SAMPLE-FOLDER --hd "), 1) << run.log;
    fs::remove_all(folder);
}

TEST(Executable, StartUpFailuresOnBrokenInstallations) {
    const fs::path work = test::make_temp_folder("exe-work");
    const fs::path empty = test::make_temp_folder("exe-no-data");
    struct Case {
        const char* name;
        std::string omit;
        std::string truncate;
        const char* expected;
    };
    const Case cases[] = {
        {"no scheme", "DATA/SCHEMES/BASIC.SCH", "", "cannot open scheme: "},
        {"no value list", "DATA/RES/VALUELST.RES", "", "VALUELST.RES"},
        {"animation cut short", "", "DATA/ANI/BOMBS.ANI", "asset load failed: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InstallCopy install(false, c.omit, c.truncate);
        const auto before = snapshot(install.path());
        const ProgramRun run = run_program(kProgram, {install.path().string()}, work);
        EXPECT_EQ(run.exit_code, 1);
        EXPECT_EQ(count_of(run.log, c.expected), 1) << run.log;
        EXPECT_EQ(snapshot(install.path()), before);
    }
    const auto before = snapshot(empty);
    const ProgramRun run = run_program(kProgram, {empty.string()}, work);
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(count_of(run.log, kHead), 1);
    EXPECT_EQ(count_of(run.log, "\nLooked at: " + empty.string() + "\n"), 1) << run.log;
    EXPECT_EQ(snapshot(empty), before);
    fs::remove_all(work);
    fs::remove_all(empty);
}

// Why another user may not reach `folder`: the first folder on its path closed to others.
std::string closed_on_the_way(const fs::path& folder) {
    constexpr const char* kHint = " is closed to other users; set TMPDIR to one they can enter)";
    for (fs::path at = folder;; at = at.parent_path()) {
        if ((fs::status(at).permissions() & fs::perms::others_exec) == fs::perms::none)
            return " (" + at.string() + kHint;
        if (at == at.parent_path()) return "";
    }
}

// A copy of the program that an unprivileged run can start: the build's own folder may lie
// where only its owner can enter (a private home folder), and so may the folder the build
// took SDL from, which the program is linked to find it in. The copy takes SDL's library
// along, and its runs have the loader look beside the program first.
struct ProgramForEveryone {
    fs::path folder = test::make_temp_folder("exe-program");
    fs::path program;
    ProgramForEveryone() {
        fs::permissions(folder, fs::perms::owner_all | fs::perms::group_read |
                                    fs::perms::group_exec | fs::perms::others_read |
                                    fs::perms::others_exec);
        program = copy_program(folder);
#ifdef ZEPHON_PROGRAM_SDL
        const fs::path sdl = ZEPHON_PROGRAM_SDL;
        fs::copy_file(sdl, folder / sdl.filename());
#endif
    }
    ~ProgramForEveryone() { fs::remove_all(folder); }
    ProgramRun run(const std::vector<std::string>& args, const fs::path& work_dir,
                   bool unprivileged, std::map<std::string, std::string> env = {}) const {
#ifdef ZEPHON_PROGRAM_SDL
        env["LD_LIBRARY_PATH"] = folder.string();
#endif
        return run_program(program, args, work_dir, unprivileged, env);
    }
    // A failure to start it is the test's fault, not a missing user: it fails the case.
    void expect_started(const ProgramRun& run) const {
        EXPECT_NE(run.exit_code, kCouldNotStart)
            << program << " could not be started" << closed_on_the_way(folder);
    }
};

// Each of these HD folders holds something that cannot be read; the program still reaches its
// main menu, on the classic artwork of what it could not read.
TEST(Executable, UnreadableHdArtworkReachesTheMenu) {
    struct Case {
        const char* name;
        std::function<void(const InstallCopy&)> damage;
        bool refused_permission;  // needs a user for whom mode bits hold
        const char* logged;
        bool can_be_made = true;
    };
    const auto mode = [](const fs::path& path, mode_t bits) { chmod(path.string().c_str(), bits); };
    const Case cases[] = {
        {"a file of mode 000", [&](const InstallCopy& i) { mode(i / "DATA_HD/ANI/BOMBS.ANI", 0); },
         true, "HD ANI 'BOMBS.ANI' skipped: "},
        {"the folder of mode 000", [&](const InstallCopy& i) { mode(i / "DATA_HD", 0); }, true,
         "HD artwork disabled"},
        {"a link loop inside",
         [](const InstallCopy& i) {
             fs::remove_all(i / "DATA_HD/ANI");
             fs::create_directory_symlink("ANI", i / "DATA_HD/ANI");
         },
         false, "HD artwork disabled", test::kTestsCanMakeLinks},
        {"a folder in place of a file",
         [](const InstallCopy& i) {
             i.remove("DATA_HD/ANI/BOMBS.ANI");
             fs::create_directory(i / "DATA_HD/ANI/BOMBS.ANI");
         },
         false, "HD ANI 'BOMBS.ANI' skipped: "},
        {"a truncated file", [](const InstallCopy& i) { i.truncate("DATA_HD/ANI/BOMBS.ANI"); },
         false, "HD ANI 'BOMBS.ANI' skipped: "},
    };
    const ProgramForEveryone copy;
    std::string skipped;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.can_be_made) {
            skipped += std::string(" '") + c.name + "' (no link can be made here)";
            continue;
        }
        InstallCopy install(true);
        const fs::path out = test::make_temp_folder("exe-hd-shot");
        fs::permissions(out, fs::perms::all);  // the unprivileged run writes its picture here
        c.damage(install);
        const ProgramRun run =
            copy.run({install.path().string(), "--menu-shot", (out / "menu.bmp").string()}, out,
                     c.refused_permission);
        mode(install / "DATA_HD", 0755);
        mode(install / "DATA_HD/ANI/BOMBS.ANI", 0644);
        if (c.refused_permission &&
            (run.exit_code == kCouldNotDrop || run.exit_code == kNeverStarted)) {
            skipped += std::string(" '") + c.name + "' (no unprivileged user here)";
        } else {
            copy.expect_started(run);
            EXPECT_EQ(run.exit_code, 0) << run.log;
            EXPECT_TRUE(fs::exists(out / "menu.bmp"));
            EXPECT_EQ(count_of(run.log, c.logged), 1) << run.log;
            EXPECT_EQ(count_of(run.log, "asset load failed"), 0) << run.log;
        }
        fs::remove_all(out);
    }
    if (!skipped.empty()) GTEST_SKIP() << "not run:" << skipped;
}

// An installation whose folder the player may not write to, as one under Program Files: the
// settings a run changes (the hotkeys of full screen and of the frame-rate indicator, and the
// node name picked for a new player) are kept in the player's own folder, with the lines of
// the installation's file, and the next run reads them from there; the installation stays as
// it was. Run as "nobody", whom the folder refuses, root included.
TEST(Executable, SettingsOfAnInstallationThatTakesNoFilesAreKeptInThePlayersFolder) {
    InstallCopy install(false);
    const ProgramForEveryone copy;
    std::ofstream(install / "options.ini", std::ios::binary)
        << "; mine\nnum_to_win_match=5\nshow_fps=0\n";
    const fs::path user = test::make_temp_folder("exe-user");
    const fs::path work = test::make_temp_folder("exe-work");
    fs::permissions(user, fs::perms::all);
    fs::permissions(work, fs::perms::all);
    const auto before = snapshot(install.path());
    // Refused to the test's own user too, where that is not root.
    constexpr fs::perms kWrite = fs::perms::owner_write | fs::perms::group_write;
    fs::permissions(install.path(), kWrite, fs::perm_options::remove);
    struct Writable {
        const fs::path& folder;
        ~Writable() { fs::permissions(folder, kWrite, fs::perm_options::add); }
    } writable_again{install.path()};
    const std::map<std::string, std::string> env = {
        {test::kUserSettingsVariable, user.string()},
        {"ZEPHON_TEST_EVENTS", "start => key F11; now => key F7; log fps indicator => quit"}};
    // The second run finds the indicator on: it read the first run's save.
    for (const std::string shown : {"on", "off"}) {
        SCOPED_TRACE(shown);
        const ProgramRun run = copy.run({install.path().string()}, work, true, env);
        if (run.exit_code == kCouldNotDrop || run.exit_code == kNeverStarted)
            GTEST_SKIP() << "no unprivileged user here";
        copy.expect_started(run);
        EXPECT_EQ(run.exit_code, 0) << run.log;
        EXPECT_EQ(count_of(run.log, "fps indicator: " + shown), 1) << run.log;
        EXPECT_EQ(count_of(run.log, "the installation's folder takes no new files"),
                  shown == "on" ? 2 : 0)
            << run.log;
    }
    EXPECT_EQ(snapshot(install.path()), before);
    EXPECT_EQ(read_text(own_settings_copy(install / "options.ini", user))
                  .rfind("; mine\nnum_to_win_match=5\nshow_fps=0\n", 0),
              0u);
    EXPECT_NE(read_text(own_settings_copy(install / "nodename.ini", user)), "");
    fs::remove_all(user);
    fs::remove_all(work);
}

// Command lines the program cannot take end it at once with what is wrong, named, and the
// usage; nothing is loaded, written or drawn.
TEST(Executable, CommandLinesThatCannotBeTaken) {
    InstallCopy install(false);
    const fs::path work = test::make_temp_folder("exe-args");
    const std::string inst = install.path().string();
    const std::string shot = (work / "shot.bmp").string();
    struct Case {
        std::vector<std::string> args;
        int exit_code;
        std::string message;  // a line of standard error, the first one for a usage error
    };
    const Case cases[] = {
        {{"--bogus"}, 2, "openquillfire: unknown option: --bogus"},
        {{inst, "--bogus"}, 2, "openquillfire: unknown option: --bogus"},
        {{"--windowed"}, 2, "openquillfire: unknown option: --windowed"},
        {{inst, "-x"}, 2, "openquillfire: unknown option: -x"},
        {{inst, "--qf-shot", shot}, 2, "openquillfire: option --qf-shot needs PAGE PATH [LINES]"},
        {{inst, "--menu-shot"}, 2, "openquillfire: option --menu-shot needs PATH"},
        {{inst, "--host", "8000", "peer"},
         2,
         "openquillfire: option --host needs PORT PEER-HOST PEER-PORT"},
        {{inst, "BASIC.SCH", "extra"},
         2,
         "openquillfire: unexpected argument: extra (an installation folder and a scheme file "
         "come first)"},
        {{inst, "EVIL\nplaytime=5"},
         2,
         "openquillfire: a scheme file name may not hold a line break or other control "
         "character"},
        {{inst, "--qf-shot", "NOSUCHPAGE", shot}, 1, "QF screen 'NOSUCHPAGE' load failed: "},
        // Without a page name the picture's name is taken for the page, which does not exist.
        {{inst, "--qf-shot", shot, shot}, 1, "QF screen '" + shot + "' load failed: "},
    };
    const auto before = snapshot(install.path());
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        const ProgramRun run = run_program(kProgram, c.args, work);
        EXPECT_EQ(run.exit_code, c.exit_code);
        const std::size_t line = ("\n" + run.log).find("\n" + c.message);
        EXPECT_TRUE(c.exit_code == 2 ? line == 0 : line != std::string::npos) << run.log;
        EXPECT_EQ(count_of(run.log, "\nusage: openquillfire "), c.exit_code == 2 ? 1 : 0);
        EXPECT_FALSE(fs::exists(shot));
        EXPECT_EQ(snapshot(install.path()), before);
    }
    const ProgramRun help = run_program(kProgram, {"--help"}, work);
    EXPECT_EQ(help.exit_code, 0);
    EXPECT_EQ(help.output.rfind("usage: openquillfire ", 0), 0u) << help.output;
    EXPECT_EQ(count_of(help.output, "\n  --qf-shot PAGE PATH [LINES] "), 1) << help.output;
    EXPECT_EQ(help.log, "");
    fs::remove_all(work);
}

}  // namespace
}  // namespace zephon::game
