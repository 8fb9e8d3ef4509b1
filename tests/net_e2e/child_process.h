#pragma once
// One program run by an end-to-end test: its standard input and output as pipes. Waits are
// for what the program prints or for its end, never on a clock: every program here ends by
// itself (at its own time limit, or when its standard input closes), and a hard limit set
// in the child (kHardLimitS, an alarm that survives exec) ends one that hangs. The child
// dies with the test. The destructor closes standard input, waits a little and kills what
// is left.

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
    // Far above any run even on two loaded cores: a guard against a hung program only.
    static constexpr unsigned kHardLimitS = 600;
    // The next line of standard output; "" when the output closed.
    std::string read_line();
    // Reads lines until one starts with `prefix`; returns the rest of it ("" when the
    // output closed first).
    std::string expect(const std::string& prefix);
    // Waits for the end: the exit code, or -1 when the process was killed (its hard limit).
    int wait();
    // True until the process has ended.
    bool running();
    void kill_now();
    // Everything read from standard output so far.
    const std::string& transcript() const { return transcript_; }

private:
    // Reads what the child wrote within `timeout_ms` (-1: until it comes); false when the
    // output closed.
    bool read_more(int timeout_ms);
    bool reap();

    pid_t pid_ = -1;
    int to_child_ = -1;
    int from_child_ = -1;
    std::string pending_;
    std::string transcript_;
    int exit_code_ = -2;  // -2: still running
};

}  // namespace zephon::net::testing
