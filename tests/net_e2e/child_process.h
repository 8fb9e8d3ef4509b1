#pragma once
// One program run by an end-to-end test: its standard input and output as pipes. Waits are
// for what the program prints or for its end (every program here ends by itself: at its
// own time limit, or when its standard input closes); kGuardMs only guards against one
// that hangs. The destructor closes standard input, waits a little and kills what is left.

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace zephon::net::testing {

class ChildProcess {
public:
    explicit ChildProcess(const std::vector<std::string>& argv);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return pid_ > 0; }
    void write_line(const std::string& line);
    void close_input();
    static constexpr int kGuardMs = 300000;
    // The next line of standard output; "" when the output closed (or none came within
    // the limit).
    std::string read_line(int timeout_ms = kGuardMs);
    // Reads lines until one starts with `prefix`; returns the rest of it ("" when the
    // output closed first).
    std::string expect(const std::string& prefix, int timeout_ms = kGuardMs);
    // The exit code, or -1 when the process was killed (or hung past the guard).
    int wait(int timeout_ms = kGuardMs);
    void kill_now();
    // Everything read from standard output so far.
    const std::string& transcript() const { return transcript_; }

private:
    pid_t pid_ = -1;
    int to_child_ = -1;
    int from_child_ = -1;
    std::string pending_;
    std::string transcript_;
    int exit_code_ = -2;  // -2: still running
};

}  // namespace zephon::net::testing
