#include "tests/netplay_support/game_process.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "net/udp_transport.h"
#include "tests/support/sample_install.h"

namespace zephon::test {
namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

// A text file the program wrote, its lines ending in "\n" on every system (Windows' C
// library writes "\r\n").
std::string read_text(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    std::string lines = text.str();
    std::erase(lines, '\r');
    return lines;
}

std::vector<std::string> split_lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Windows keeps one set of sharing rules for a file, whichever of its names opens it: while
// one test deletes its link, a program that opens the same file through another name is
// refused (a sharing violation: in a tight loop under Wine, one open in four). So there each
// installation gets copies of its own.
#ifdef _WIN32
constexpr bool kLinkDataFiles = false;
#else
constexpr bool kLinkDataFiles = true;
#endif

// Data files are hard links where the system allows it (the program never writes them;
// settings are replaced whole, which breaks the link instead of writing through it);
// top-level files are copies.
void link_tree(const fs::path& from, const fs::path& to, bool top) {
    fs::create_directories(to);
    for (const fs::directory_entry& entry : fs::directory_iterator(from)) {
        const fs::path target = to / entry.path().filename();
        if (entry.is_directory()) {
            link_tree(entry.path(), target, false);
            continue;
        }
        std::error_code error;
        const bool link = kLinkDataFiles && !top;
        if (link) fs::create_hard_link(entry.path(), target, error);
        if (!link || error) fs::copy_file(entry.path(), target);
    }
}

fs::path program_folder() { return fs::path(ZEPHON_PROGRAM).parent_path(); }

}  // namespace

TestFolder::TestFolder(const std::string& name) {
    std::random_device random;
    path_ = fs::path(ZEPHON_TEST_TEMP) / (name + "-" + std::to_string(current_process_number()) +
                                          "-" + std::to_string(random() % 1000000));
    fs::remove_all(path_);
    fs::create_directories(path_);
}

TestFolder::~TestFolder() {
    if (std::getenv("ZEPHON_KEEP_TEST_FOLDERS") != nullptr) return;
    std::error_code error;
    fs::remove_all(path_, error);
}

std::uint16_t free_udp_port() {
    net::UdpTransport socket;
    const std::uint16_t port = socket.open(0) ? socket.local_port() : 0;
    if (port == 0) throw std::runtime_error("no free UDP port");
    return port;
}

GameProcess::GameProcess(const fs::path& folder) : folder_(folder) {
    fs::create_directories(folder_);
    std::error_code error;
    fs::create_hard_link(ZEPHON_PROGRAM, program(), error);
    if (error) fs::copy_file(ZEPHON_PROGRAM, program());
    // The libraries Windows loads from the program's own folder (SDL's).
    for (const fs::directory_entry& entry : fs::directory_iterator(program_folder())) {
        if (entry.path().extension() != ".dll") continue;
        fs::create_hard_link(entry.path(), folder_ / entry.path().filename(), error);
        if (error) fs::copy_file(entry.path(), folder_ / entry.path().filename());
    }
    link_tree(sample_install(false), install(), true);
}

GameProcess::~GameProcess() {
    if (process_) process_->kill_now();
}

fs::path GameProcess::program() const {
    // "openquillfire", or "openquillfire.exe" where the system needs the extension.
    return folder_ / fs::path(ZEPHON_PROGRAM).filename();
}

void GameProcess::write_options(const std::vector<std::string>& lines) {
    std::ofstream out(install() / "options.ini", std::ios::app | std::ios::binary);
    for (const std::string& line : lines) out << line << "\r\n";
}

void GameProcess::start(const std::vector<std::string>& args,
                        const std::map<std::string, std::string>& env, int limit_s) {
    std::vector<std::string> argv = {program().string(), install().string()};
    argv.insert(argv.end(), args.begin(), args.end());
    ChildOptions options;
    options.env = {{"SDL_VIDEO_DRIVER", "offscreen"},
                   {"SDL_AUDIO_DRIVER", "dummy"},
                   {"SDL_RENDER_DRIVER", "software"},
                   {"ASAN_OPTIONS", "detect_leaks=0"},
                   {"ZEPHON_GAME_DIR", ""}};
    for (const auto& [name, value] : env) options.env[name] = value;
    options.folder = folder_;
    options.pipes = false;
    options.stderr_file = folder_ / "stderr.txt";
    options.limit_s = limit_s;
    process_.reset();
    process_ = std::make_unique<ChildProcess>(argv, options);
    guard_ = Clock::now() + std::chrono::seconds(limit_s + 30);
}

bool GameProcess::running() { return process_ && process_->running(); }

void GameProcess::close_window() {
    if (process_) process_->ask_to_end();
}

bool GameProcess::over() { return !running() || Clock::now() >= guard_; }

void GameProcess::kill() {
    if (process_) process_->kill_now();
}

void GameProcess::hold() {
    if (process_) process_->hold();
}

void GameProcess::release() {
    if (process_) process_->release();
}

int GameProcess::wait_exit() { return process_ ? process_->wait() : -1; }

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

}  // namespace zephon::test
