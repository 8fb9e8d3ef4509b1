#pragma once
// One program a test runs, the same way on every system (fork and exec on POSIX systems,
// CreateProcessW on Windows): its standard input and output as pipes, or both on the null
// device with its standard error in a file. Waits are for what the program prints or for
// its end, never on a clock: every program here ends by itself (at its own time limit, or
// when its standard input closes), and a hard limit per child ends one that hangs. The
// process never outlives the test, even one that crashes; the destructor closes its input,
// gives it a moment to end and kills what is left.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zephon::test {

struct ChildOptions {
    // Added to the test's own environment; a value of "" removes the variable.
    std::map<std::string, std::string> env;
    // Its working folder; empty: the test's.
    std::filesystem::path folder;
    // Without pipes, standard input and output are the null device.
    bool pipes = true;
    // Its standard error goes to this file (made anew); empty: the test's own.
    std::filesystem::path stderr_file;
    // A hard limit in seconds past which it is ended (0: none); a guard against a hung
    // program, nothing a test relies on, far above any run even on two loaded cores. On
    // POSIX systems an alarm set in the child (it survives exec); elsewhere the helper's
    // own waits kill the process once it is past the limit.
    int limit_s = kHardLimitS;
    static constexpr int kHardLimitS = 600;
    // Runs it as the identity "nobody" (65534) when the test runs as root, for whom no mode
    // bit holds, so that a permission can be refused to it. POSIX systems only: elsewhere
    // the process does not start.
    bool unprivileged = false;
};

class ChildProcess {
public:
    // Exit codes of the child before the program runs (POSIX systems).
    static constexpr int kCouldNotDrop = 125;   // the unprivileged identity was refused
    static constexpr int kCouldNotEnter = 126;  // its folder or standard error file
    static constexpr int kCouldNotStart = 127;  // the program itself

    explicit ChildProcess(const std::vector<std::string>& argv, const ChildOptions& options = {});
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const;
    void write_line(const std::string& line);
    void close_input();
    // The next line of standard output; "" when the output closed.
    std::string read_line();
    // Reads lines until one starts with `prefix`; returns the rest of it ("" when the
    // output closed first).
    std::string expect(const std::string& prefix);
    // Reads until its output closes; everything it wrote there.
    const std::string& read_to_end();
    // True until the process has ended.
    bool running();
    // Waits for the end: the exit code, or -1 when it was killed (its hard limit,
    // kill_now).
    int wait();
    // Asks it to end as a closed window does: SIGTERM on POSIX systems, Ctrl+Break (which
    // the program takes as SIGINT) on Windows.
    void ask_to_end();
    // Whether ask_to_end reaches the game here: not on Windows, where the game is a
    // windowed program without a console.
    static bool asking_to_end_works();
    // Ends it at once, as a machine that is gone.
    void kill_now();
    // Stops it where it is (SIGSTOP), and lets it go on (SIGCONT).
    void hold();
    void release();
    // Everything read from standard output so far.
    const std::string& transcript() const { return transcript_; }
    // The system's number for the process (its pid on POSIX systems); 0 when it never
    // started.
    long pid() const;

private:
    // What the system keeps of the process (child_process_posix.cpp,
    // child_process_windows.cpp).
    struct Os;
    // Up to `size` bytes of standard output within `timeout_ms` (-1: until some come):
    // the number read, 0 when none came, -1 when the output is closed (or was never a
    // pipe).
    long read_some(char* buffer, std::size_t size, int timeout_ms);
    // Keeps the output drained for a moment, so that a chatty process never blocks on a
    // full pipe while its end is awaited.
    void drain_a_moment();
    // Sets exit_code_ once the process has ended; false while it runs.
    bool reap();
    // Whether it ends within `ms` once its input is closed (the destructor's grace only).
    bool ends_within(int ms);

    std::unique_ptr<Os> os_;
    std::string pending_;
    std::string transcript_;
    bool output_closed_ = false;
    int exit_code_ = -2;  // -2: still running
};

// A number for names that tell this test process's files from another's.
std::uint32_t current_process_number();

}  // namespace zephon::test
