#include "netplay/netdiag_log.h"

#include <SDL3/SDL.h>

#include <cstdio>
#include <ctime>

#include "data/platform/os_layer.h"

namespace zephon::game {

std::string local_timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (!local_time(now, local)) return "-";
    char buffer[32];
    const std::size_t written = std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S", &local);
    return written == 0 ? std::string("-") : std::string(buffer, written);
}

void append_netdiag_log(const net::NetMatchReport& report) {
    const char* base = SDL_GetBasePath();
    append_netdiag_log(report, base ? std::filesystem::u8path(base) : std::filesystem::path());
}

void append_netdiag_log(const net::NetMatchReport& report, const std::filesystem::path& folder) {
    const std::string line = net::format_netdiag_line(report);
    const std::filesystem::path path =
        folder.empty() ? std::filesystem::path("netdiag.log") : folder / "netdiag.log";
    std::FILE* file = open_file(path, "ab");
    if (file == nullptr) return;
    // Unbuffered, so the whole line goes out in one write and two programs sharing the
    // folder never interleave their lines (append mode puts each write at the end).
    std::setvbuf(file, nullptr, _IONBF, 0);
    std::fwrite(line.data(), 1, line.size(), file);
    std::fclose(file);
}

LoggedMatchReport::~LoggedMatchReport() {
    report.time = local_timestamp();
    if (folder_)
        append_netdiag_log(report, *folder_);
    else
        append_netdiag_log(report);
}

}  // namespace zephon::game
