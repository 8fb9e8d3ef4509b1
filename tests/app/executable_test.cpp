// Start-up failures through the real program, headless and under a time limit: the exit
// code, the log record, and an installation left exactly as it was.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <map>
#include <sstream>

#include "tests/presentation_assets/installations.h"

namespace zephon::game {
namespace {
namespace fs = std::filesystem;
using test::InstallCopy;

// Far above a start-up even on two loaded cores: a guard against a hung program only.
constexpr unsigned kHardLimitS = 240;

struct ProgramRun {
    int exit_code = -1;
    std::string log;
};

// Runs the program with the headless drivers and waits for its end. Its hard limit (an
// alarm set in the child, which survives exec) ends a hung run, which fails the test.
ProgramRun run_program(const fs::path& program, const std::vector<std::string>& args,
                       const fs::path& work_dir) {
    const fs::path log_file = test::make_temp_folder("exe-log") / "stderr.txt";
    const pid_t pid = fork();
    if (pid == 0) {
        alarm(kHardLimitS);
        if (chdir(work_dir.c_str()) != 0) _exit(126);
        std::FILE* err = std::freopen(log_file.c_str(), "w", stderr);
        if (err == nullptr) _exit(126);
        setenv("SDL_VIDEO_DRIVER", "offscreen", 1);
        setenv("SDL_AUDIO_DRIVER", "dummy", 1);
        setenv("SDL_RENDER_DRIVER", "software", 1);
        setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
        unsetenv("ZEPHON_GAME_DIR");
        std::vector<std::string> owned = {program.string()};
        owned.insert(owned.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& arg : owned) argv.push_back(arg.data());
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    ProgramRun run;
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM)
        ADD_FAILURE() << "the program did not end within its limit of " << kHardLimitS << " s";
    if (WIFEXITED(status)) run.exit_code = WEXITSTATUS(status);
    std::ifstream in(log_file);
    std::ostringstream text;
    text << in.rdbuf();
    run.log = text.str();
    fs::remove_all(log_file.parent_path());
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

TEST(Executable, NoInstallationAnywhere) {
    // A copy of the program in a folder that holds nothing of the game: no installation
    // next to it or in the working folder. The folder "data" stands for the one of the
    // source tree and of the build folder, which hold the program's own file readers.
    const fs::path folder = test::make_temp_folder("exe-alone");
    fs::copy_file(kProgram, folder / "openquillfire");
    fs::create_directory(folder / "data");
    const ProgramRun run = run_program(folder / "openquillfire", {}, folder);
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_EQ(run.log.rfind(kHead, 0), 0u) << run.log;
    EXPECT_EQ(count_of(run.log, kHead), 1);
    EXPECT_EQ(count_of(run.log, "\nLooked at: (no install found)\n"), 1) << run.log;
    EXPECT_EQ(count_of(run.log, "C:\\Program Files (x86)\\VENTARIS\\QUILFIRE"), 1);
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

}  // namespace
}  // namespace zephon::game
