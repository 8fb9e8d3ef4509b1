#include "tests/net_lobby/standin_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <thread>

namespace zephon::net::testing {

StandinProcess::StandinProcess(const std::vector<std::string>& arguments) {
    int in_pipe[2];
    int out_pipe[2];
    if (pipe2(in_pipe, O_CLOEXEC) != 0) return;
    if (pipe2(out_pipe, O_CLOEXEC) != 0) {
        close(in_pipe[0]);
        close(in_pipe[1]);
        return;
    }
    std::vector<std::string> argv_text = {ZEPHON_STANDIN_PATH};
    argv_text.insert(argv_text.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& arg : argv_text) argv.push_back(arg.data());
    argv.push_back(nullptr);
    const pid_t parent = getpid();
    pid_ = fork();
    if (pid_ == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent) _exit(125);
        alarm(kHardLimitS);
        dup2(in_pipe[0], STDIN_FILENO);
        dup2(out_pipe[1], STDOUT_FILENO);
        close(in_pipe[0]);
        close(in_pipe[1]);
        close(out_pipe[0]);
        close(out_pipe[1]);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(in_pipe[0]);
    close(out_pipe[1]);
    to_child_ = in_pipe[1];
    from_child_ = out_pipe[0];
    if (pid_ < 0) return;

    const std::string line = read_line();
    if (line.rfind("READY ", 0) != 0) return;
    const auto ready = nlohmann::json::parse(line.substr(6), nullptr, false);
    if (!ready.is_object()) return;
    ws_url = ready.value("ws", "");
    relay_addr = ready.value("relay", "");
    silent_addr = ready.value("silent", "");
    const std::string probe = ready.value("probe", "");
    const auto colon = probe.rfind(':');
    if (colon == std::string::npos) return;
    probe_host = probe.substr(0, colon);
    probe_port = static_cast<std::uint16_t>(std::stoi(probe.substr(colon + 1)));
    ready_ = true;
}

StandinProcess::~StandinProcess() {
    if (to_child_ >= 0) close(to_child_);
    if (pid_ > 0 && !ended_) {
        // Closing its input ends the program; it gets two seconds before it is killed.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        int status = 0;
        while (waitpid(pid_, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                kill(pid_, SIGKILL);
                waitpid(pid_, &status, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    if (from_child_ >= 0) close(from_child_);
}

std::string StandinProcess::read_line() {
    for (;;) {
        const auto end = pending_.find('\n');
        if (end != std::string::npos) {
            std::string line = pending_.substr(0, end);
            pending_.erase(0, end + 1);
            return line;
        }
        if (from_child_ < 0) return {};
        pollfd wait{from_child_, POLLIN, 0};
        if (poll(&wait, 1, -1) <= 0) continue;
        char buffer[4096];
        const ssize_t got = read(from_child_, buffer, sizeof buffer);
        if (got <= 0) {
            close(from_child_);
            from_child_ = -1;
            return {};
        }
        pending_.append(buffer, static_cast<std::size_t>(got));
    }
}

bool StandinProcess::running() {
    if (pid_ <= 0 || ended_) return false;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) ended_ = true;
    return !ended_;
}

std::string StandinProcess::control(const std::string& line) {
    if (to_child_ < 0) return {};
    const std::string text = line + "\n";
    std::size_t sent = 0;
    while (sent < text.size()) {
        const ssize_t wrote = write(to_child_, text.data() + sent, text.size() - sent);
        if (wrote <= 0) return {};
        sent += static_cast<std::size_t>(wrote);
    }
    return read_line();
}

bool StandinProcess::await_members(int members, const std::function<bool()>& gone) {
    for (;;) {
        const bool over = gone && gone();
        const std::string answer = control("stats");
        if (answer.rfind("STATS ", 0) != 0) return false;
        const auto stats = nlohmann::json::parse(answer.substr(6), nullptr, false);
        if (stats.is_object() && stats.value("members", -1) == members) return true;
        if (over) return false;
        poll(nullptr, 0, 20);
    }
}

}  // namespace zephon::net::testing
