/*
 * Runs a program in a forked child with its standard input and output on two pipes, and serves the
 * test's reads and writes on them. Output is read in chunks into `pending_`, which read_line and
 * expect cut into lines, and into `transcript_`, which keeps everything. `exit_code_` holds -2
 * while the child may still run. reap, wait and kill_now each set it once, and after that every
 * wait returns at once.
 */
#include "tests/net_e2e/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

namespace zephon::net::testing {

ChildProcess::ChildProcess(const std::vector<std::string>& argv) {
    int in[2];
    int out[2];
    // O_CLOEXEC keeps the original pipe ends out of the executed program. The dup2 copies below
    // are new descriptors without that flag, so only standard input and output survive exec.
    if (::pipe2(in, O_CLOEXEC) != 0) return;
    if (::pipe2(out, O_CLOEXEC) != 0) {
        ::close(in[0]);
        ::close(in[1]);
        return;
    }
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    // Taken before fork because of the check after prctl: if this process dies before prctl runs,
    // the child is already orphaned and the death signal would never come, so it exits with 125
    // instead.
    const pid_t parent = ::getpid();
    pid_ = ::fork();
    if (pid_ == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent) ::_exit(125);
        ::alarm(kHardLimitS);
        ::dup2(in[0], STDIN_FILENO);
        ::dup2(out[1], STDOUT_FILENO);
        ::execv(args[0], args.data());
        ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    to_child_ = in[1];
    from_child_ = out[0];
    // A child that ended must not end the test with SIGPIPE.
    ::signal(SIGPIPE, SIG_IGN);
}

ChildProcess::~ChildProcess() {
    close_input();
    // Closing its input ends every program here; one that is still busy after a few
    // seconds is killed, as the test is over.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (!reap() && std::chrono::steady_clock::now() < deadline) {
        if (!read_more(20)) ::poll(nullptr, 0, 20);
    }
    kill_now();
    if (from_child_ >= 0) ::close(from_child_);
}

void ChildProcess::write_line(const std::string& line) {
    if (to_child_ < 0) return;
    const std::string text = line + "\n";
    [[maybe_unused]] const ssize_t n = ::write(to_child_, text.data(), text.size());
}

void ChildProcess::close_input() {
    if (to_child_ >= 0) ::close(to_child_);
    to_child_ = -1;
}

bool ChildProcess::read_more(int timeout_ms) {
    if (from_child_ < 0) return false;
    pollfd fd{from_child_, POLLIN, 0};
    // A timeout or a poll failure counts as still open. Only a read of zero or a read error closes
    // the output.
    if (::poll(&fd, 1, timeout_ms) <= 0) return true;
    char chunk[4096];
    const ssize_t got = ::read(from_child_, chunk, sizeof chunk);
    if (got <= 0) {
        ::close(from_child_);
        from_child_ = -1;
        return false;
    }
    pending_.append(chunk, static_cast<std::size_t>(got));
    transcript_.append(chunk, static_cast<std::size_t>(got));
    return true;
}

std::string ChildProcess::read_line() {
    for (;;) {
        const auto nl = pending_.find('\n');
        if (nl != std::string::npos) {
            std::string line = pending_.substr(0, nl);
            pending_.erase(0, nl + 1);
            return line;
        }
        // At close, a last piece without a newline is not returned; it stays in pending_ and in
        // the transcript.
        if (!read_more(-1)) return "";
    }
}

std::string ChildProcess::expect(const std::string& prefix) {
    for (;;) {
        const std::string line = read_line();
        if (line.rfind(prefix, 0) == 0) return line.substr(prefix.size());
        if (line.empty() && from_child_ < 0) return "";
    }
}

bool ChildProcess::reap() {
    if (exit_code_ != -2) return true;
    if (pid_ <= 0) {
        exit_code_ = -1;
        return true;
    }
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) != pid_) return false;
    exit_code_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return true;
}

bool ChildProcess::running() { return !reap(); }

int ChildProcess::wait() {
    // Keep the pipe drained so a chatty child never blocks on a full pipe; once the output
    // has closed, the end is waited for.
    while (!reap()) {
        if (from_child_ >= 0) {
            read_more(20);
        } else {
            int status = 0;
            // With the output closed there is nothing left to drain, so this waitpid blocks until
            // the child ends.
            if (::waitpid(pid_, &status, 0) == pid_)
                exit_code_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
    }
    return exit_code_;
}

void ChildProcess::kill_now() {
    if (pid_ > 0 && exit_code_ == -2) {
        ::kill(pid_, SIGKILL);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        exit_code_ = -1;
    }
}

}  // namespace zephon::net::testing
