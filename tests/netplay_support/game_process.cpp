#include "tests/netplay_support/game_process.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "tests/support/sample_install.h"

namespace zephon::test {
namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

std::string read_text(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> split_lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Data files are hard links (the program never writes them; settings are replaced whole,
// which breaks the link instead of writing through it); top-level files are copies.
void link_tree(const fs::path& from, const fs::path& to, bool top) {
    fs::create_directories(to);
    for (const fs::directory_entry& entry : fs::directory_iterator(from)) {
        const fs::path target = to / entry.path().filename();
        if (entry.is_directory()) {
            link_tree(entry.path(), target, false);
            continue;
        }
        std::error_code error;
        if (!top) fs::create_hard_link(entry.path(), target, error);
        if (top || error) fs::copy_file(entry.path(), target);
    }
}

void set_child_env(const std::map<std::string, std::string>& env) {
    setenv("SDL_VIDEO_DRIVER", "offscreen", 1);
    setenv("SDL_AUDIO_DRIVER", "dummy", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
    unsetenv("ZEPHON_GAME_DIR");
    for (const auto& [name, value] : env) {
        if (value.empty()) {
            unsetenv(name.c_str());
        } else {
            setenv(name.c_str(), value.c_str(), 1);
        }
    }
}

}  // namespace

TestFolder::TestFolder(const std::string& name) {
    std::random_device random;
    path_ = fs::path(ZEPHON_TEST_TEMP) /
            (name + "-" + std::to_string(::getpid()) + "-" + std::to_string(random() % 1000000));
    fs::remove_all(path_);
    fs::create_directories(path_);
}

TestFolder::~TestFolder() {
    if (std::getenv("ZEPHON_KEEP_TEST_FOLDERS") != nullptr) return;
    std::error_code error;
    fs::remove_all(path_, error);
}

std::uint16_t free_udp_port() {
    const int s = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (s < 0 || ::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        if (s >= 0) ::close(s);
        throw std::runtime_error("no free UDP port");
    }
    ::close(s);
    return ntohs(address.sin_port);
}

GameProcess::GameProcess(const fs::path& folder) : folder_(folder) {
    fs::create_directories(folder_);
    std::error_code error;
    fs::create_hard_link(ZEPHON_PROGRAM, program(), error);
    if (error) fs::copy_file(ZEPHON_PROGRAM, program());
    link_tree(sample_install(false), install(), true);
}

GameProcess::~GameProcess() {
    if (pid_ > 0 && !ended_) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, &status_, 0);
    }
}

void GameProcess::write_options(const std::vector<std::string>& lines) {
    std::ofstream out(install() / "options.ini", std::ios::app | std::ios::binary);
    for (const std::string& line : lines) out << line << "\r\n";
}

void GameProcess::start(const std::vector<std::string>& args,
                        const std::map<std::string, std::string>& env, int limit_s) {
    const fs::path log_file = folder_ / "stderr.txt";
    std::vector<std::string> owned = {program().string(), install().string()};
    owned.insert(owned.end(), args.begin(), args.end());
    const pid_t parent = ::getpid();
    pid_ = ::fork();
    if (pid_ == 0) {
        // Never outlive the test, and never run past the limit even if the test hangs.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent) ::_exit(125);
        ::alarm(static_cast<unsigned>(limit_s));
        if (::chdir(folder_.c_str()) != 0) ::_exit(126);
        const int err = ::open(log_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (err < 0) ::_exit(126);
        ::dup2(err, STDERR_FILENO);
        const int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, STDIN_FILENO);
        ::dup2(null, STDOUT_FILENO);
        set_child_env(env);
        std::vector<char*> argv;
        for (std::string& arg : owned) argv.push_back(arg.data());
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ended_ = false;
    guard_ = Clock::now() + std::chrono::seconds(limit_s + 30);
}

bool GameProcess::running() {
    if (pid_ <= 0 || ended_) return false;
    if (::waitpid(pid_, &status_, WNOHANG) == pid_) ended_ = true;
    return !ended_;
}

bool GameProcess::over() { return !running() || Clock::now() >= guard_; }

void GameProcess::kill(int signal) {
    if (running()) ::kill(pid_, signal);
}

int GameProcess::wait_exit() {
    while (running() && Clock::now() < guard_)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (running()) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, &status_, 0);
        ended_ = true;
        return -1;
    }
    return WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
}

std::size_t GameProcess::wait_for(const std::string& text, std::size_t from) {
    for (;;) {
        // Read before testing for the end, so the last lines of an ended process count.
        const bool alive = running();
        const std::string now = log();
        if (from <= now.size()) {
            const std::size_t at = now.find(text, from);
            if (at != std::string::npos) return at + text.size();
        }
        if (!alive || Clock::now() >= guard_) return std::string::npos;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

std::string GameProcess::log() const { return read_text(folder_ / "stderr.txt"); }

std::vector<std::string> GameProcess::lines_with(const std::string& text) const {
    std::vector<std::string> found;
    for (const std::string& line : split_lines(log()))
        if (line.find(text) != std::string::npos) found.push_back(line);
    return found;
}

std::vector<std::string> GameProcess::netdiag_lines() const {
    const fs::path file = folder_ / "netdiag.log";
    if (!fs::exists(file)) return {};
    return split_lines(read_text(file));
}

bool while_running(std::initializer_list<GameProcess*> games,
                   const std::function<bool()>& condition) {
    for (;;) {
        // Read before the condition, so that what a process did before its end counts.
        bool ended = false;
        for (GameProcess* game : games) ended = game->over() || ended;
        if (condition()) return true;
        if (ended) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

std::map<std::string, std::string> netdiag_fields(const std::string& line) {
    std::map<std::string, std::string> fields;
    std::istringstream words(line);
    for (std::string word; words >> word;) {
        const auto equals = word.find('=');
        if (equals != std::string::npos) fields[word.substr(0, equals)] = word.substr(equals + 1);
    }
    return fields;
}

HelperProcess::HelperProcess(const std::vector<std::string>& argv) {
    int in[2];
    int out[2];
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0)
        throw std::runtime_error("no pipe");
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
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
    // A helper that ended must not end the test with SIGPIPE.
    ::signal(SIGPIPE, SIG_IGN);
}

HelperProcess::~HelperProcess() {
    finish();
    if (from_child_ >= 0) ::close(from_child_);
}

void HelperProcess::write_line(const std::string& line) {
    if (to_child_ < 0) return;
    const std::string text = line + "\n";
    [[maybe_unused]] const ssize_t n = ::write(to_child_, text.data(), text.size());
}

std::string HelperProcess::expect(const std::string& prefix) {
    for (;;) {
        for (auto nl = pending_.find('\n'); nl != std::string::npos; nl = pending_.find('\n')) {
            const std::string line = pending_.substr(0, nl);
            pending_.erase(0, nl + 1);
            if (line.rfind(prefix, 0) == 0) return line.substr(prefix.size());
        }
        if (from_child_ < 0) return "";
        pollfd fd{from_child_, POLLIN, 0};
        if (::poll(&fd, 1, -1) <= 0) continue;
        char chunk[4096];
        const ssize_t got = ::read(from_child_, chunk, sizeof chunk);
        if (got <= 0) {
            ::close(from_child_);
            from_child_ = -1;
            continue;
        }
        pending_.append(chunk, static_cast<std::size_t>(got));
        transcript_.append(chunk, static_cast<std::size_t>(got));
    }
}

void HelperProcess::finish() {
    if (to_child_ >= 0) ::close(to_child_);
    to_child_ = -1;
    if (pid_ <= 0) return;
    // The helper ends when its input closes; its hard limit ends one that does not.
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
}

}  // namespace zephon::test
