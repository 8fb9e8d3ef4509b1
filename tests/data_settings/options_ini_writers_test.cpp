// Two copies of the program saving one "options.ini" at once, each killed at a random
// point: other processes, killed without warning, as only POSIX systems let a test do it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>
#include <string>
#include <vector>

#include "data/settings/ini_lines.h"
#include "data/settings/options_ini.h"
#include "settings_files.h"

namespace zephon::game {
namespace {
namespace fs = std::filesystem;

// A writer process that saves `options` to `file` over and over, reporting one byte after
// each attempt, until it is killed; whatever ends the test, it never outlives this object.
class SavingProcess {
public:
    SavingProcess(const fs::path& file, const OptionsIni& options) {
        int ends[2];
        if (::pipe(ends) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ends[0]);
            for (;;) {
                try {
                    save_options(file, options);
                } catch (const std::exception&) {
                    // The test judges the file, not each attempt.
                }
                if (::write(ends[1], "s", 1) != 1) ::_exit(1);
            }
        }
        ::close(ends[1]);
        report_ = ends[0];
    }
    ~SavingProcess() {
        kill();
        if (report_ >= 0) ::close(report_);
    }
    SavingProcess(const SavingProcess&) = delete;
    SavingProcess& operator=(const SavingProcess&) = delete;

    // Waits until the process has made `count` more attempts; false when it died first.
    bool wait_attempts(int count) {
        char byte = 0;
        for (int i = 0; i < count; ++i) {
            if (report_ < 0 || ::read(report_, &byte, 1) != 1) return false;
        }
        return true;
    }
    void kill() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    int report_ = -1;
};

// Two copies of the program saving one "options.ini" at once, each killed at a random point
// of its save loop: every time, the file is the user's lines with one writer's settings,
// whole.
TEST(SaveOptions, TwoWritersKilledAtRandomLeaveOneWritersWholeFile) {
    // In memory where the system offers it: each save then spends its time writing the
    // file, where the writers meet, rather than waiting for the disk.
    std::error_code no_memory_folder;
    const TempFolder tmp(fs::is_directory("/dev/shm", no_memory_folder)
                             ? fs::path("/dev/shm")
                             : fs::temp_directory_path());
    const fs::path file = tmp.path() / "options.ini";
    OptionsIni options;
    options.playtime = 120;
    options.schemefilename = "BASIC.SCH";
    options.team_play = true;
    std::string user_text;
    // Few long lines: little work per line, so a save is mostly reading and writing.
    for (int i = 0; i < 200; ++i) user_text += "; the user's line " + std::string(1000, 'x') + "\n";
    OptionsIni writers[2] = {options, options};
    writers[1].playtime = 180;
    writers[1].team_play = false;
    std::vector<std::string> whole;  // what each writer saves over the user's file
    for (const OptionsIni& writer : writers) {
        tmp.write("options.ini", user_text);
        save_options(file, writer);
        whole.push_back(file_text(file));
    }
    std::mt19937 random(40);
    std::uniform_int_distribution<int> attempts(20, 60);
    for (int round = 0; round < 4; ++round) {
        tmp.write("options.ini", user_text);
        SavingProcess first(file, writers[0]);
        SavingProcess second(file, writers[1]);
        // Both saving all along, then both killed wherever they are.
        EXPECT_TRUE(first.wait_attempts(attempts(random)));
        EXPECT_TRUE(second.wait_attempts(attempts(random)));
        first.kill();
        second.kill();
        const std::string text = file_text(file);
        EXPECT_TRUE(text == whole[0] || text == whole[1])
            << "round " << round << ": " << text.size() << " bytes, not a writer's whole file";
    }
}

}  // namespace
}  // namespace zephon::game
