// Two copies of the program saving one "options.ini" at once, each killed at a random
// point: other processes, killed without warning.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "data/settings/ini_lines.h"
#include "settings_files.h"
#include "tests/data_settings/options_writers.h"
#include "tests/support/child_process.h"

namespace zephon::game {
namespace {
namespace fs = std::filesystem;

// A writer process that saves its settings to `file` over and over, reporting each
// attempt, until it is killed; whatever ends the test, it never outlives this object.
class SavingProcess {
public:
    SavingProcess(const fs::path& file, int writer)
        : process_({ZEPHON_OPTIONS_WRITER, file.string(), std::to_string(writer)}) {}
    // Waits until the process has made `count` more attempts; false when it died first.
    // The failures among them are kept in `failures`.
    bool wait_attempts(int count) {
        for (int i = 0; i < count; ++i) {
            const std::string line = process_.read_line();
            if (line.rfind("f ", 0) == 0) {
                failures.push_back(line.substr(2));
            } else if (line != "s") {
                return false;
            }
        }
        return true;
    }
    std::vector<std::string> failures;
    void kill() { process_.kill_now(); }

private:
    test::ChildProcess process_;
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
    std::string user_text;
    // Few long lines: little work per line, so a save is mostly reading and writing.
    for (int i = 0; i < 200; ++i) user_text += "; the user's line " + std::string(1000, 'x') + "\n";
    std::vector<std::string> whole;  // what each writer saves over the user's file
    for (const int writer : {0, 1}) {
        tmp.write("options.ini", user_text);
        save_options(file, writer_options(writer));
        whole.push_back(file_text(file));
    }
    std::mt19937 random(40);
    std::uniform_int_distribution<int> attempts(20, 60);
    for (int round = 0; round < 4; ++round) {
        tmp.write("options.ini", user_text);
        SavingProcess first(file, 0);
        SavingProcess second(file, 1);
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

// Two copies of the program saving one "options.ini" at the same time, each reading it
// while the other replaces it: not one save is lost. (Windows turns away the reading or
// replacing of a file the other copy holds for that moment.)
TEST(SaveOptions, TwoWritersAtOnceLoseNoSave) {
    const TempFolder tmp;
    const fs::path file = tmp.write("options.ini", "; the user's line\n");
    SavingProcess first(file, 0);
    SavingProcess second(file, 1);
    constexpr int kAttempts = 200;
    EXPECT_TRUE(first.wait_attempts(kAttempts));
    EXPECT_TRUE(second.wait_attempts(kAttempts));
    first.kill();
    second.kill();
    for (const SavingProcess* writer : {&first, &second}) {
        EXPECT_EQ(writer->failures.size(), 0u)
            << writer->failures.size() << " of " << kAttempts
            << " saves lost, the first: " << writer->failures.front();
    }
}

}  // namespace
}  // namespace zephon::game
