#include "data/platform/os_layer.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace zephon::game {
namespace fs = std::filesystem;

namespace {

std::atomic<unsigned long> file_wait_count{0};

#ifdef _WIN32
// The errors with which Windows turns a call away from a file another program has open:
// a sharing violation, a locked range, and the access denied of a file open without leave
// to delete it or already on its way out (replaced by a save while a reader still holds
// it). A file denied for good (by its access list) fails the same way, a second later.
bool held_by_another_program(DWORD error) {
    return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION ||
           error == ERROR_ACCESS_DENIED;
}

// Runs `attempt` (ERROR_SUCCESS or the system's error) again while another program holds
// the file, for about a second from the first try: scanners, the indexer and other saves
// hold a small file for milliseconds. The pauses start short and grow, so that a brief
// hold costs a brief wait.
template <typename Attempt>
DWORD retry_while_held(Attempt attempt) {
    constexpr ULONGLONG kPatienceMs = 1000;
    constexpr DWORD kLongestPauseMs = 50;
    const ULONGLONG start = GetTickCount64();
    DWORD pause_ms = 1;
    for (;;) {
        const DWORD error = attempt();
        if (error == ERROR_SUCCESS || !held_by_another_program(error) ||
            GetTickCount64() - start >= kPatienceMs) {
            return error;
        }
        file_wait_count.fetch_add(1);
        Sleep(pause_ms);
        pause_ms = std::min(pause_ms * 2, kLongestPauseMs);
    }
}
#endif

}  // namespace

fs::path executable_dir() {
#ifdef _WIN32
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n =
            GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (n == 0) return {};
        if (n < buffer.size()) {
            buffer.resize(n);
            break;
        }
        // The name was cut; try again with room for longer paths.
        if (buffer.size() >= 32768) return {};
        buffer.resize(buffer.size() * 2);
    }
    return fs::path(buffer).parent_path();
#else
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    return exe.parent_path();
#endif
}

std::optional<std::string> environment_value(const char* name) {
#ifdef _WIN32
    // The wide environment, so that a value outside the ANSI code page arrives whole.
    const std::wstring wide_name(name, name + std::char_traits<char>::length(name));
    const wchar_t* value = _wgetenv(wide_name.c_str());
    if (value == nullptr) return std::nullopt;
    const std::u8string utf8 = fs::path(value).u8string();
    return std::string(utf8.begin(), utf8.end());
#else
    const char* value = std::getenv(name);
    if (value == nullptr) return std::nullopt;
    return std::string(value);
#endif
}

std::FILE* open_file(const fs::path& path, const char* mode) {
#ifdef _WIN32
    const std::wstring wide_mode(mode, mode + std::char_traits<char>::length(mode));
    return _wfopen(path.c_str(), wide_mode.c_str());
#else
    return std::fopen(path.c_str(), mode);
#endif
}

std::FILE* open_for_reading(const fs::path& path) {
#ifdef _WIN32
    HANDLE handle = INVALID_HANDLE_VALUE;
    const DWORD error = retry_while_held([&] {
        handle = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                             nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        return handle == INVALID_HANDLE_VALUE ? GetLastError() : ERROR_SUCCESS;
    });
    if (error != ERROR_SUCCESS) return nullptr;
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDONLY | _O_BINARY);
    if (fd < 0) {
        CloseHandle(handle);
        return nullptr;
    }
    std::FILE* file = _fdopen(fd, "rb");
    if (file == nullptr) _close(fd);
    return file;
#else
    return open_file(path, "rb");
#endif
}

bool local_time(std::time_t when, std::tm& out) {
#ifdef _WIN32
    return localtime_s(&out, &when) == 0;
#else
    return localtime_r(&when, &out) != nullptr;
#endif
}

std::FILE* create_for_writing(const fs::path& path) {
#ifdef _WIN32
    // The C library the program links (msvcrt.dll) knows no "x" in an fopen mode: it opens
    // and empties a file that exists. _O_EXCL with _O_CREAT is its exclusive creation.
    const int fd = _wopen(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                          _S_IREAD | _S_IWRITE);
    if (fd < 0) return nullptr;
    std::FILE* file = _fdopen(fd, "wb");
    if (file == nullptr) {
        const int error = errno;
        _close(fd);
        _wremove(path.c_str());
        errno = error;
    }
    return file;
#else
    // O_EXCL with O_CREAT also refuses to follow a link that sits at the name.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return nullptr;
    std::FILE* file = ::fdopen(fd, "wb");
    if (file == nullptr) {
        const int error = errno;
        ::close(fd);
        ::unlink(path.c_str());
        errno = error;
    }
    return file;
#endif
}

bool flush_to_disk(std::FILE* file) {
    if (std::fflush(file) != 0) return false;
#ifdef _WIN32
    return _commit(_fileno(file)) == 0;
#else
    return fsync(fileno(file)) == 0;
#endif
}

bool move_into_place(const fs::path& from, const fs::path& to, std::error_code& error) {
#ifdef _WIN32
    const DWORD result = retry_while_held([&] {
        return MoveFileExW(from.c_str(), to.c_str(),
                           MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
                   ? ERROR_SUCCESS
                   : GetLastError();
    });
    if (result == ERROR_SUCCESS) {
        error.clear();
        return true;
    }
    error = std::error_code(static_cast<int>(result), std::system_category());
    return false;
#else
    fs::rename(from, to, error);
    return !error;
#endif
}

unsigned long file_waits() { return file_wait_count.load(); }

fs::path user_settings_dir() {
#ifdef _WIN32
    const std::optional<std::string> value = environment_value("LOCALAPPDATA");
    if (!value) return {};
    const fs::path dir(std::u8string(value->begin(), value->end()));
#else
    // A relative $XDG_CONFIG_HOME is to be ignored, by the rule that defines it.
    std::optional<std::string> value = environment_value("XDG_CONFIG_HOME");
    if (!value || value->empty() || value->front() != '/') {
        value = environment_value("HOME");
        if (value && !value->empty()) *value += "/.config";
    }
    if (!value) return {};
    const fs::path dir(*value);
#endif
    return dir.is_absolute() ? dir : fs::path();
}

#ifdef _WIN32
bool raise_signal_for_console_event(unsigned long event) {
    switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT: std::raise(SIGINT); return true;
    case CTRL_CLOSE_EVENT: std::raise(SIGTERM); return true;
    default: return false;
    }
}

namespace {

BOOL WINAPI on_console_event(DWORD event) {
    if (!raise_signal_for_console_event(event)) return FALSE;
    // Windows ends the process as soon as the handler of a closing console returns, before
    // the program has ended its match. This thread waits instead: the program's own exit
    // ends it, within the few seconds Windows grants.
    if (event == CTRL_CLOSE_EVENT) Sleep(INFINITE);
    return TRUE;
}

}  // namespace

void route_console_events_to_signals() { SetConsoleCtrlHandler(on_console_event, TRUE); }
#else
void route_console_events_to_signals() {}
#endif

#ifdef _WIN32
namespace {

// Whether a standard handle already leads where the caller chose: a file, a pipe (tests
// read the program through pipes) or a character device that is not a console, such as
// NUL. A console's handle does not count: writing to it needs the console joined.
bool sent_elsewhere(DWORD which) {
    const HANDLE handle = GetStdHandle(which);
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return false;
    DWORD mode = 0;
    switch (GetFileType(handle)) {
    case FILE_TYPE_DISK:
    case FILE_TYPE_PIPE: return true;
    case FILE_TYPE_CHAR: return GetConsoleMode(handle, &mode) == 0;
    default: return false;
    }
}

}  // namespace

void attach_to_parent_console() {
    const bool output_kept = sent_elsewhere(STD_OUTPUT_HANDLE);
    const bool errors_kept = sent_elsewhere(STD_ERROR_HANDLE);
    if (output_kept && errors_kept) return;
    // Refused as "access denied" when the program has a console already: Wine, unlike
    // Windows, attaches a windowed program to the console it was started from. Any other
    // refusal means there is no console to join (started from the desktop).
    if (!AttachConsole(ATTACH_PARENT_PROCESS) && GetLastError() != ERROR_ACCESS_DENIED) return;
    if (!output_kept) std::freopen("CONOUT$", "w", stdout);
    if (!errors_kept) std::freopen("CONOUT$", "w", stderr);
}
#else
void attach_to_parent_console() {}
#endif

void return_free_memory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}  // namespace zephon::game
