/*
 * Implements ChildProcess on POSIX systems with fork and execve. The constructor builds the
 * argument and environment arrays, then forks. The child redirects its standard streams and
 * applies the folder, alarm and identity options before exec, while the parent keeps one end of
 * each pipe in Os. Reads go through read_some, which polls the output descriptor and closes it at
 * end of file. reap stores the exit status in exit_code_ from a non-blocking waitpid, and kill_now
 * stores -1 after a blocking one. Signals go to the pid only while running() is true.
 */
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

#include "tests/support/child_process.h"

// The process's own environment, walked entry by entry by environment_with before the fork.
extern char** environ;

namespace zephon::test {

// Each descriptor is -1 when closed or never opened. pid is -1 before the fork or when it fails,
// and started() tests pid > 0.
struct ChildProcess::Os {
    pid_t pid = -1;
    int to_child = -1;
    int from_child = -1;
};

namespace {

// Resetting to -1 makes a second close a no-op, so close_input followed by the destructor closes
// the input only once.
void close_fd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

// The test's environment with `changes` made; built before the fork, so that the child
// only calls what is safe between fork and exec.
std::vector<std::string> environment_with(const std::map<std::string, std::string>& changes) {
    std::vector<std::string> entries;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const char* equals = std::strchr(*entry, '=');
        // The name runs up to the first '=': "PATH=/bin" gives "PATH". An entry without '=' is
        // taken whole as its name.
        const std::string name(*entry, equals == nullptr
                                           ? std::strlen(*entry)
                                           : static_cast<std::size_t>(equals - *entry));
        // Any variable named in changes is dropped here, whether it is overridden or removed, so
        // it never appears twice.
        if (changes.count(name) == 0) entries.emplace_back(*entry);
    }
    for (const auto& [name, value] : changes) {
        // An empty value only removes: {"HOME", ""} drops HOME and adds nothing.
        if (!value.empty()) entries.push_back(name + "=" + value);
    }
    return entries;
}

// Pointers into texts, closed by the null that execve needs. They stay valid only while texts is
// not changed or destroyed, which is why the constructor keeps args and env alive across the fork.
std::vector<char*> pointers_to(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const ChildOptions& options)
    : os_(std::make_unique<Os>()) {
    // Both arrays stay at -1 when pipes is off, so the parent's assignments below leave to_child
    // and from_child closed, and read_some then returns -1.
    int in[2] = {-1, -1};
    int out[2] = {-1, -1};
    if (options.pipes) {
        // O_CLOEXEC keeps the raw pipe ends out of the executed program, while the dup2 copies on
        // descriptors 0 and 1 carry no such flag. A failed pipe returns with pid still -1, so
        // started() is false.
        if (::pipe2(in, O_CLOEXEC) != 0) return;
        if (::pipe2(out, O_CLOEXEC) != 0) {
            close_fd(in[0]);
            close_fd(in[1]);
            return;
        }
    }
    // Everything the child needs is built before fork, since only the forking thread goes on in
    // the child.
    std::vector<std::string> args = argv;
    std::vector<std::string> env = environment_with(options.env);
    std::vector<char*> arg_pointers = pointers_to(args);
    std::vector<char*> env_pointers = pointers_to(env);
    const std::string folder = options.folder.string();
    const std::string stderr_file = options.stderr_file.string();
    // Taken before the fork so the child can tell whether the test died before prctl took effect:
    // its parent pid then differs and it exits at once.
    const pid_t parent = ::getpid();
    os_->pid = ::fork();
    if (os_->pid == 0) {
        // Never outlive the test, and never run past the limit even if the test hangs.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent) ::_exit(kCouldNotStart);
        if (options.limit_s > 0) ::alarm(static_cast<unsigned>(options.limit_s));
        // A folder that cannot be entered ends the child with kCouldNotEnter before any stream is
        // redirected.
        if (!folder.empty() && ::chdir(folder.c_str()) != 0) ::_exit(kCouldNotEnter);
        if (options.pipes) {
            ::dup2(in[0], STDIN_FILENO);
            ::dup2(out[1], STDOUT_FILENO);
        } else {
            const int null = ::open("/dev/null", O_RDWR);
            ::dup2(null, STDIN_FILENO);
            ::dup2(null, STDOUT_FILENO);
        }
        if (!stderr_file.empty()) {
            // O_TRUNC empties an existing file on every start. Mode 0644 applies only when the
            // file is created.
            const int err = ::open(stderr_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (err < 0) ::_exit(kCouldNotEnter);
            ::dup2(err, STDERR_FILENO);
        }
        // After its files are opened, which the test's own identity made.
        if (options.unprivileged && ::geteuid() == 0) {
            // Supplementary groups are cleared and the group is set before the user, because once
            // setuid leaves root the other two calls would be refused.
            constexpr uid_t kNobody = 65534;
            if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) {
                ::_exit(kCouldNotDrop);
            }
        }
        ::execve(arg_pointers[0], arg_pointers.data(), env_pointers.data());
        ::_exit(kCouldNotStart);
    }
    // Parent side, reached also when fork failed: closing its copies of the child's ends lets the
    // output pipe report end of file once the child closes it or exits.
    close_fd(in[0]);
    close_fd(out[1]);
    os_->to_child = in[1];
    os_->from_child = out[0];
    // A child that ended must not end the test with SIGPIPE.
    ::signal(SIGPIPE, SIG_IGN);
}

ChildProcess::~ChildProcess() {
    // The input is closed first so that a program which ends when its input closes can do so
    // within the wait that follows.
    close_input();
    // Closing its input ends every program here; one that is still busy after a few
    // seconds is killed, as the test is over.
    if (started() && !ends_within(3000)) kill_now();
    close_fd(os_->from_child);
}

bool ChildProcess::started() const { return os_->pid > 0; }

long ChildProcess::pid() const { return started() ? static_cast<long>(os_->pid) : 0; }

// Loops because write may take only part of the text. A failed or zero write, such as to a child
// that has closed its input, ends the call without a report.
void ChildProcess::write_line(const std::string& line) {
    const std::string text = line + "\n";
    std::size_t sent = 0;
    while (os_->to_child >= 0 && sent < text.size()) {
        const ssize_t wrote = ::write(os_->to_child, text.data() + sent, text.size() - sent);
        if (wrote <= 0) return;
        sent += static_cast<std::size_t>(wrote);
    }
}

void ChildProcess::close_input() { close_fd(os_->to_child); }

// A timeout of -1 blocks in poll until data or a hang-up. A poll timeout or error gives 0. A
// hang-up makes read return 0, which closes the descriptor so that every later call returns -1 at
// once.
long ChildProcess::read_some(char* buffer, std::size_t size, int timeout_ms) {
    if (os_->from_child < 0) return -1;
    pollfd fd{os_->from_child, POLLIN, 0};
    if (::poll(&fd, 1, timeout_ms) <= 0) return 0;
    const ssize_t got = ::read(os_->from_child, buffer, size);
    if (got <= 0) {
        close_fd(os_->from_child);
        return -1;
    }
    return static_cast<long>(got);
}

// exit_code_ caches the result: once set, later calls return true without calling waitpid again. A
// normal exit with status 3 stores 3, and death by any signal stores -1.
bool ChildProcess::reap() {
    if (exit_code_ != -2) return true;
    if (os_->pid <= 0) return false;
    int status = 0;
    if (::waitpid(os_->pid, &status, WNOHANG) != os_->pid) return false;
    exit_code_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return true;
}

void ChildProcess::ask_to_end() {
    if (running()) ::kill(os_->pid, SIGTERM);
}

bool ChildProcess::asking_to_end_works() { return true; }

// The blocking waitpid after SIGKILL reaps the child, so it leaves no zombie and exit_code_ is
// final at -1.
void ChildProcess::kill_now() {
    if (!running()) return;
    ::kill(os_->pid, SIGKILL);
    int status = 0;
    ::waitpid(os_->pid, &status, 0);
    exit_code_ = -1;
}

void ChildProcess::hold() {
    if (running()) ::kill(os_->pid, SIGSTOP);
}

void ChildProcess::release() {
    if (running()) ::kill(os_->pid, SIGCONT);
}

// Uses the pid, so test processes running at the same time get different numbers.
std::uint32_t current_process_number() { return static_cast<std::uint32_t>(::getpid()); }

}  // namespace zephon::test
