#pragma once
// One openquillfire process for whole-program tests, with a folder of its own.
//
//   GameProcess host(root / "host");   // own hard link of the program (netdiag.log lands
//                                      // next to it) and own installation (settings land
//                                      // in it); data files are hard links of the
//                                      // build's sample installation, never written
//                                      // (copies on Windows)
//   host.write_options({"num_to_win_match=2", "playtime=60"});  // into its options.ini
//   host.start({"--host", "5000", "127.0.0.1", "5001"},
//              {{"ZEPHON_TEST_EVENTS", "tick 100 => key Escape"}});
//   host.wait_for("netplay: match config agreed");  // stderr, read as UTF-8
//   host.wait_exit();                  // its exit code; -1 when its limit ended it
//   host.log(); host.netdiag_lines(); host.close_window(); host.kill();
//
// Every process runs headless (offscreen video, dummy audio, software renderer), with the
// installation given on its command line, under a hard limit and dies with the test. The waits wait
// on what the process reports or on its end, never on a guess of how fast the machine is: the hard
// limit is their only bound, a guard against a hung program. Independent GameProcess objects share
// nothing, so tests using them run in parallel.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/child_process.h"

namespace zephon::test {

// The folder for one test's processes: fresh under the build's temporary folder, removed
// when the object goes unless ZEPHON_KEEP_TEST_FOLDERS is set.
class TestFolder {
public:
    explicit TestFolder(const std::string& name);
    ~TestFolder();
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// A loopback UDP port that was free a moment ago.
std::uint16_t free_udp_port();

class GameProcess {
public:
    explicit GameProcess(const std::filesystem::path& folder);
    ~GameProcess();
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    const std::filesystem::path& folder() const { return folder_; }
    std::filesystem::path install() const { return folder_ / "game"; }
    std::filesystem::path program() const;

    // Appends "key=value" lines to the installation's options.ini.
    void write_options(const std::vector<std::string>& lines);

    // Runs the program with `args` after the installation folder; `env` is added to the
    // headless defaults (a value of "" removes the variable). Killed after limit_s, far
    // above any run even on a loaded machine: a hang guard, nothing a test relies on.
    void start(const std::vector<std::string>& args,
               const std::map<std::string, std::string>& env = {}, int limit_s = 240);
    bool running();
    // True once the process has ended or is past its limit.
    bool over();
    // The window is closed (SIGTERM; Ctrl+Break on Windows).
    void close_window();
    // Whether close_window reaches the program here: not on Windows, where the game is a
    // windowed program without a console. The reason a case that needs it skips elsewhere.
    static bool can_close_window() { return ChildProcess::asking_to_end_works(); }
    static constexpr const char* kCannotCloseWindow =
        "no console event (the closed window) reaches the windowed Windows program";
    // The machine is gone.
    void kill();
    // Stops it where it is, and lets it go on.
    void hold();
    void release();
    // Waits for the end: the exit code, or -1 when it died from a signal (its limit).
    int wait_exit();

    // Waits until stderr holds `text` at or after byte `from`; the position just after it,
    // or npos when the process ended without it.
    std::size_t wait_for(const std::string& text, std::size_t from = 0);
    // Everything the process wrote to stderr so far.
    std::string log() const;
    // The lines of its stderr that contain `text`.
    std::vector<std::string> lines_with(const std::string& text) const;
    // The lines of the netdiag.log next to its program.
    std::vector<std::string> netdiag_lines() const;

private:
    std::filesystem::path folder_;
    std::unique_ptr<ChildProcess> process_;
    std::chrono::steady_clock::time_point guard_;  // past its limit, with a margin
};

// Waits until `condition` holds, for as long as every one of `games` runs; false when one of
// them ended first (by itself or at its hard limit).
bool while_running(std::initializer_list<GameProcess*> games,
                   const std::function<bool()>& condition);

// The "key=value" fields of one netdiag line ("" for a field it lacks).
std::map<std::string, std::string> netdiag_fields(const std::string& line);

}  // namespace zephon::test
