#include <windows.h>
// After windows.h, which it needs.
#include <tlhelp32.h>

#include <algorithm>
#include <chrono>
#include <cwctype>
#include <mutex>
#include <thread>

#include "tests/support/child_process.h"

namespace zephon::test {

struct ChildProcess::Os {
    HANDLE process = nullptr;
    DWORD id = 0;
    HANDLE to_child = nullptr;
    HANDLE from_child = nullptr;
    std::chrono::steady_clock::time_point limit;  // past it, reap() ends the process
    bool limited = false;
};

namespace {

void close_handle(HANDLE& handle) {
    if (handle != nullptr && handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
    handle = nullptr;
}

std::wstring wide(const std::string& utf8) {
    if (utf8.empty()) return {};
    const int n =
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
    return out;
}

// One argument as the C runtime of the child splits its command line back: quoted where it
// holds a space or a quote, backslashes doubled only before a quote.
void append_argument(std::wstring& line, const std::wstring& arg) {
    if (!line.empty()) line += L' ';
    if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
        line += arg;
        return;
    }
    line += L'"';
    std::size_t backslashes = 0;
    for (const wchar_t c : arg) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        if (c == L'"')
            line.append(backslashes * 2 + 1, L'\\');
        else
            line.append(backslashes, L'\\');
        backslashes = 0;
        line += c;
    }
    line.append(backslashes * 2, L'\\');
    line += L'"';
}

bool same_name(const std::wstring& a, const std::wstring& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](wchar_t x, wchar_t y) {
        return std::towupper(static_cast<wint_t>(x)) == std::towupper(static_cast<wint_t>(y));
    });
}

// The test's environment with `changes` made, as the block CreateProcessW takes.
std::wstring environment_with(const std::map<std::string, std::string>& changes) {
    std::vector<std::wstring> entries;
    if (wchar_t* block = GetEnvironmentStringsW()) {
        for (const wchar_t* entry = block; *entry != L'\0'; entry += wcslen(entry) + 1) {
            entries.emplace_back(entry);
        }
        FreeEnvironmentStringsW(block);
    }
    for (const auto& [name, value] : changes) {
        const std::wstring wide_name = wide(name);
        std::erase_if(entries, [&](const std::wstring& entry) {
            // Names such as "=C:" that start with '=' keep their first '='.
            const std::size_t equals = entry.find(L'=', 1);
            return same_name(entry.substr(0, equals), wide_name);
        });
        if (!value.empty()) entries.push_back(wide_name + L"=" + wide(value));
    }
    std::wstring block;
    for (const std::wstring& entry : entries) block += entry + L'\0';
    block += L'\0';
    return block;
}

// Every process the tests start belongs to this job, which the system closes when the test
// process ends however it ends, and with it every process still in it.
HANDLE tests_job() {
    static const HANDLE job = [] {
        const HANDLE made = CreateJobObjectW(nullptr, nullptr);
        JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
        limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
        if (made != nullptr) {
            SetInformationJobObject(made, JobObjectExtendedLimitInformation, &limits,
                                    sizeof limits);
        }
        return made;
    }();
    return job;
}

HANDLE inheritable_file(const std::filesystem::path& path, DWORD access, DWORD disposition) {
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    return CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                       &inherit, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const ChildOptions& options)
    : os_(std::make_unique<Os>()) {
    if (options.unprivileged) return;  // no identity to drop to here
    // The ends of the child's pipes are inheritable for the moment of one start only, so
    // that no other process the test starts meanwhile holds them (and keeps a pipe open).
    static std::mutex starting;
    const std::lock_guard<std::mutex> one_at_a_time(starting);

    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE child_in = nullptr;
    HANDLE child_out = nullptr;
    HANDLE child_err = nullptr;
    if (options.pipes) {
        if (!CreatePipe(&child_in, &os_->to_child, &inherit, 0)) return;
        if (!CreatePipe(&os_->from_child, &child_out, &inherit, 0)) {
            close_handle(child_in);
            close_handle(os_->to_child);
            return;
        }
        SetHandleInformation(os_->to_child, HANDLE_FLAG_INHERIT, 0);
        SetHandleInformation(os_->from_child, HANDLE_FLAG_INHERIT, 0);
    } else {
        child_in = inheritable_file(L"NUL", GENERIC_READ, OPEN_EXISTING);
        child_out = inheritable_file(L"NUL", GENERIC_WRITE, OPEN_EXISTING);
    }
    if (!options.stderr_file.empty()) {
        child_err = inheritable_file(options.stderr_file, GENERIC_WRITE, CREATE_ALWAYS);
    } else {
        DuplicateHandle(GetCurrentProcess(), GetStdHandle(STD_ERROR_HANDLE), GetCurrentProcess(),
                        &child_err, 0, TRUE, DUPLICATE_SAME_ACCESS);
    }

    std::wstring command_line;
    for (const std::string& arg : argv) append_argument(command_line, wide(arg));
    std::wstring environment = environment_with(options.env);
    const std::wstring folder = options.folder.wstring();
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = child_in;
    startup.hStdOutput = child_out;
    startup.hStdError = child_err;
    PROCESS_INFORMATION info{};
    // A process group of its own, so that Ctrl+Break reaches it alone.
    const DWORD flags = CREATE_UNICODE_ENVIRONMENT | CREATE_NEW_PROCESS_GROUP | CREATE_SUSPENDED;
    // The program by its full name: a path given from the root ("/work/...", as a build
    // under Wine names its programs) is taken on the current drive.
    const std::wstring program = std::filesystem::absolute(wide(argv.at(0))).wstring();
    const bool made =
        CreateProcessW(program.c_str(), command_line.data(), nullptr, nullptr, TRUE, flags,
                       environment.data(), folder.empty() ? nullptr : folder.c_str(), &startup,
                       &info) != 0;
    close_handle(child_in);
    close_handle(child_out);
    close_handle(child_err);
    if (!made) {
        close_handle(os_->to_child);
        close_handle(os_->from_child);
        return;
    }
    if (const HANDLE job = tests_job()) AssignProcessToJobObject(job, info.hProcess);
    ResumeThread(info.hThread);
    CloseHandle(info.hThread);
    os_->process = info.hProcess;
    os_->id = info.dwProcessId;
    if (options.limit_s > 0) {
        os_->limited = true;
        os_->limit = std::chrono::steady_clock::now() + std::chrono::seconds(options.limit_s);
    }
}

ChildProcess::~ChildProcess() {
    close_input();
    // Closing its input ends every program here; one that is still busy after a few
    // seconds is killed, as the test is over.
    if (started() && !ends_within(3000)) kill_now();
    close_handle(os_->from_child);
    close_handle(os_->process);
}

bool ChildProcess::started() const { return os_->process != nullptr; }

long ChildProcess::pid() const { return started() ? static_cast<long>(os_->id) : 0; }

void ChildProcess::write_line(const std::string& line) {
    const std::string text = line + "\n";
    std::size_t sent = 0;
    while (os_->to_child != nullptr && sent < text.size()) {
        DWORD wrote = 0;
        if (!WriteFile(os_->to_child, text.data() + sent, static_cast<DWORD>(text.size() - sent),
                       &wrote, nullptr) ||
            wrote == 0) {
            return;
        }
        sent += wrote;
    }
}

void ChildProcess::close_input() { close_handle(os_->to_child); }

long ChildProcess::read_some(char* buffer, std::size_t size, int timeout_ms) {
    // An anonymous pipe cannot be waited on: it is looked at until data comes, it closes or
    // the time is up. Meanwhile reap() ends a process past its hard limit, which closes
    // the pipe.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
        if (os_->from_child == nullptr) return -1;
        DWORD waiting = 0;
        if (!PeekNamedPipe(os_->from_child, nullptr, 0, nullptr, &waiting, nullptr)) {
            close_handle(os_->from_child);
            return -1;
        }
        if (waiting > 0) {
            DWORD got = 0;
            const DWORD want = static_cast<DWORD>(std::min<std::size_t>(size, waiting));
            if (!ReadFile(os_->from_child, buffer, want, &got, nullptr) || got == 0) {
                close_handle(os_->from_child);
                return -1;
            }
            return static_cast<long>(got);
        }
        if (timeout_ms >= 0 && std::chrono::steady_clock::now() >= deadline) return 0;
        reap();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

bool ChildProcess::reap() {
    if (exit_code_ != -2) return true;
    if (os_->process == nullptr) return false;
    if (WaitForSingleObject(os_->process, 0) != WAIT_OBJECT_0) {
        if (os_->limited && std::chrono::steady_clock::now() >= os_->limit) kill_now();
        return exit_code_ != -2;
    }
    DWORD code = 0;
    GetExitCodeProcess(os_->process, &code);
    exit_code_ = static_cast<int>(code);
    return true;
}

void ChildProcess::ask_to_end() {
    if (running()) GenerateConsoleCtrlEvent(CTRL_BREAK_EVENT, os_->id);
}

// Ctrl+Break reaches the programs of the test's console only, and the game is a windowed
// program that joins no console when its output is sent elsewhere, as here (Wine, besides,
// hands no console event to another process).
bool ChildProcess::asking_to_end_works() { return false; }

void ChildProcess::kill_now() {
    if (os_->process == nullptr || exit_code_ != -2) return;
    TerminateProcess(os_->process, 1);
    WaitForSingleObject(os_->process, INFINITE);
    exit_code_ = -1;
}

namespace {

// Suspends or resumes every thread of the process, one by one (Windows has no documented
// call for a whole process, and Wine resumes none that ntdll's NtSuspendProcess held).
void switch_threads(DWORD process_id, bool run) {
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return;
    THREADENTRY32 entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
        if (entry.th32OwnerProcessID != process_id) continue;
        const HANDLE thread = OpenThread(THREAD_SUSPEND_RESUME, FALSE, entry.th32ThreadID);
        if (thread == nullptr) continue;
        if (run)
            ResumeThread(thread);
        else
            SuspendThread(thread);
        CloseHandle(thread);
    }
    CloseHandle(snapshot);
}

}  // namespace

void ChildProcess::hold() {
    if (running()) switch_threads(os_->id, false);
}

void ChildProcess::release() {
    if (running()) switch_threads(os_->id, true);
}

std::uint32_t current_process_number() { return static_cast<std::uint32_t>(GetCurrentProcessId()); }

}  // namespace zephon::test
