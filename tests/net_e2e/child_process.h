#pragma once
// One program run by an end-to-end test: its standard input and output as pipes, every
// wait bounded. The destructor closes standard input (the programs end when it closes),
// waits a little and kills what is left.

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
    // The next line of standard output; "" when none came within the limit.
    std::string read_line(int timeout_ms);
    // Reads lines until one starts with `prefix`; returns the rest of it ("" on time-out).
    std::string expect(const std::string& prefix, int timeout_ms);
    // The exit code, or -1 when the process did not end within the limit (or was killed).
    int wait(int timeout_ms);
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
