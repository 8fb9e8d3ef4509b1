// Start-up failures through the real program, headless and under a time limit: the exit
// code, the log record, and an installation left exactly as it was.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "tests/presentation_assets/installations.h"
#include "tests/support/child_process.h"

namespace zephon::game {
namespace {
namespace fs = std::filesystem;
using test::InstallCopy;

struct ProgramRun {
    int exit_code = -1;
    std::string log;
};

// Runs the program with the headless drivers; a run that outlives the limit is killed and
// fails the test.
ProgramRun run_program(const fs::path& program, const std::vector<std::string>& args,
                       const fs::path& work_dir) {
    const fs::path log_folder = test::make_temp_folder("exe-log");
    test::ChildOptions options;
    options.env = {{"SDL_VIDEO_DRIVER", "offscreen"},
                   {"SDL_AUDIO_DRIVER", "dummy"},
                   {"SDL_RENDER_DRIVER", "software"},
                   {"ASAN_OPTIONS", "detect_leaks=0"},
                   {"ZEPHON_GAME_DIR", ""}};
    options.folder = work_dir;
    options.pipes = false;
    options.stderr_file = log_folder / "stderr.txt";
    std::vector<std::string> argv = {program.string()};
    argv.insert(argv.end(), args.begin(), args.end());
    ProgramRun run;
    {
        test::ChildProcess process(argv, options);
        run.exit_code = process.wait(90000);
        if (process.running()) ADD_FAILURE() << "the program did not end within 90 s";
    }
    std::ifstream in(options.stderr_file);
    std::ostringstream text;
    text << in.rdbuf();
    run.log = text.str();
    std::erase(run.log, '\r');  // Windows' C library ends its lines in "\r\n"
    in.close();
    fs::remove_all(log_folder);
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
    const fs::path program = folder / kProgram.filename();
    fs::copy_file(kProgram, program);
    // The libraries Windows loads from the program's own folder (SDL's).
    for (const auto& entry : fs::directory_iterator(kProgram.parent_path())) {
        if (entry.path().extension() == ".dll")
            fs::copy_file(entry.path(), folder / entry.path().filename());
    }
    fs::create_directory(folder / "data");
    const ProgramRun run = run_program(program, {}, folder);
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
