#pragma once
// One program a test runs, the same way on every system (fork and exec on POSIX systems,
// CreateProcessW on Windows): its standard input and output as pipes, or both on the null
// device with its standard error in a file. Waits are for what the program prints or for
// its end (every program here ends by itself: at its own time limit, or when its standard
// input closes); kGuardMs only guards against one that hangs. The process never outlives
// the test, even one that crashes; the destructor closes its input, gives it a moment to
// end and kills what is left.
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
    // A hard limit in seconds past which the system ends it (0: none); a guard against a
    // hung program, nothing a test relies on. Where the system offers no such limit,
    // wait() past it kills the process instead.
    int limit_s = 0;
};

class ChildProcess {
public:
    explicit ChildProcess(const std::vector<std::string>& argv, const ChildOptions& options = {});
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const;
    void write_line(const std::string& line);
    void close_input();
    static constexpr int kGuardMs = 300000;
    // The next line of standard output; "" when the output closed (or none came within
    // the limit).
    std::string read_line(int timeout_ms = kGuardMs);
    // Reads lines until one starts with `prefix`; returns the rest of it ("" when the
    // output closed first).
    std::string expect(const std::string& prefix, int timeout_ms = kGuardMs);
    // Reads until its output closes (or the time is up); everything it wrote there.
    const std::string& read_to_end(int timeout_ms = kGuardMs);
    bool running();
    // The exit code, or -1 when it was killed (its limit, kill_now) or still runs after
    // `timeout_ms`.
    int wait(int timeout_ms = kGuardMs);
    // Asks it to end as a closed window does: SIGTERM on POSIX systems, Ctrl+Break (which
    // the program takes as SIGINT) on Windows.
    void ask_to_end();
    // Whether ask_to_end reaches a process here: Wine hands no console event to another
    // process.
    static bool asking_to_end_works();
    // Ends it at once, as a machine that is gone.
    void kill_now();
    // Stops it where it is (SIGSTOP), and lets it go on (SIGCONT).
    void hold();
    void release();
    // Everything read from standard output so far.
    const std::string& transcript() const { return transcript_; }

private:
    // What the system keeps of the process (child_process_posix.cpp,
    // child_process_windows.cpp).
    struct Os;
    // Up to `size` bytes of standard output within `timeout_ms`: the number read, 0 when
    // none came, -1 when the output is closed (or was never a pipe).
    long read_some(char* buffer, std::size_t size, int timeout_ms);
    // Sets exit_code_ once the process has ended; false while it runs.
    bool reap();

    std::unique_ptr<Os> os_;
    std::string pending_;
    std::string transcript_;
    bool output_closed_ = false;
    int exit_code_ = -2;  // -2: still running
};

// A number for names that tell this test process's files from another's.
std::uint32_t current_process_number();

}  // namespace zephon::test
