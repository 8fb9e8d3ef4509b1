#include "tests/support/child_process.h"

#include <chrono>
#include <thread>

namespace zephon::test {

namespace {

using Clock = std::chrono::steady_clock;

int ms_until(Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left < 0 ? 0 : static_cast<int>(left);
}

}  // namespace

std::string ChildProcess::read_line(int timeout_ms) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
        const auto nl = pending_.find('\n');
        if (nl != std::string::npos) {
            std::string line = pending_.substr(0, nl);
            pending_.erase(0, nl + 1);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            return line;
        }
        const int left = ms_until(deadline);
        if (left <= 0) return "";
        char chunk[4096];
        const long got = read_some(chunk, sizeof chunk, left);
        if (got < 0) {
            output_closed_ = true;
            return "";
        }
        pending_.append(chunk, static_cast<std::size_t>(got));
        transcript_.append(chunk, static_cast<std::size_t>(got));
    }
}

std::string ChildProcess::expect(const std::string& prefix, int timeout_ms) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
    while (Clock::now() < deadline) {
        const std::string line = read_line(ms_until(deadline));
        if (line.rfind(prefix, 0) == 0) return line.substr(prefix.size());
        if (line.empty() && output_closed_ && pending_.empty()) return "";
    }
    return "";
}

const std::string& ChildProcess::read_to_end(int timeout_ms) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
    while (!output_closed_ && Clock::now() < deadline) read_line(ms_until(deadline));
    return transcript_;
}

bool ChildProcess::running() { return started() && !reap(); }

int ChildProcess::wait(int timeout_ms) {
    if (exit_code_ != -2) return exit_code_;
    if (!started()) return -1;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
    while (!reap()) {
        if (Clock::now() >= deadline) return -1;
        // Keep its output drained so a chatty process never blocks on a full pipe.
        char chunk[4096];
        const long got = read_some(chunk, sizeof chunk, 20);
        if (got > 0) {
            pending_.append(chunk, static_cast<std::size_t>(got));
            transcript_.append(chunk, static_cast<std::size_t>(got));
        } else if (got < 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    return exit_code_;
}

}  // namespace zephon::test
