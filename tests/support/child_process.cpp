/*
 * Reads a child process's output line by line, keeps a full transcript of everything read, and
 * waits for the child to end. pending_ holds bytes not yet returned as lines, while transcript_
 * keeps everything read, including lines already consumed. output_closed_ is set the first time a
 * read reports end of output, and expect and read_to_end stop on it. wait and ends_within keep
 * draining output while they poll reap.
 */
#include "tests/support/child_process.h"

#include <chrono>
#include <thread>

namespace zephon::test {

// Returns one line without its newline; when output ends, returns "" and leaves any unterminated
// tail in pending_.
std::string ChildProcess::read_line() {
    for (;;) {
        const auto nl = pending_.find('\n');
        if (nl != std::string::npos) {
            std::string line = pending_.substr(0, nl);
            pending_.erase(0, nl + 1);
            // Strips a trailing CR, so "ok\r\n" comes back as "ok".
            if (!line.empty() && line.back() == '\r') line.pop_back();
            return line;
        }
        char chunk[4096];
        const long got = read_some(chunk, sizeof chunk, -1);
        // A negative count is taken as end of output.
        if (got < 0) {
            output_closed_ = true;
            return "";
        }
        pending_.append(chunk, static_cast<std::size_t>(got));
        transcript_.append(chunk, static_cast<std::size_t>(got));
    }
}

// Skips lines until one starts with prefix and returns the rest, so prefix "port=" and line
// "port=5000" give "5000". It returns "" once output has closed and nothing is pending; an empty
// prefix matches the first line.
std::string ChildProcess::expect(const std::string& prefix) {
    for (;;) {
        const std::string line = read_line();
        if (line.rfind(prefix, 0) == 0) return line.substr(prefix.size());
        if (line.empty() && output_closed_ && pending_.empty()) return "";
    }
}

// The returned transcript includes lines already handed out by read_line and expect.
const std::string& ChildProcess::read_to_end() {
    while (!output_closed_) read_line();
    return transcript_;
}

bool ChildProcess::running() { return started() && !reap(); }

// A read limited by 20, unlike read_line's -1, so polling loops get back to reap.
void ChildProcess::drain_a_moment() {
    char chunk[4096];
    const long got = read_some(chunk, sizeof chunk, 20);
    if (got > 0) {
        pending_.append(chunk, static_cast<std::size_t>(got));
        transcript_.append(chunk, static_cast<std::size_t>(got));
    } else if (got < 0) {
        output_closed_ = true;
        // After the close, reads return at once; the sleep keeps the reap loops from spinning.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// Returns -1 for a child that was never started; draining while waiting keeps a child that writes
// a lot from blocking on a full pipe.
int ChildProcess::wait() {
    if (!started()) return -1;
    while (!reap()) drain_a_moment();
    return exit_code_;
}

// Returns false at the deadline with the child still running; it does not stop the child.
bool ChildProcess::ends_within(int ms) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!reap()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        drain_a_moment();
    }
    return true;
}

}  // namespace zephon::test
