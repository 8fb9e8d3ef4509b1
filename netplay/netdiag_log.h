#pragma once
// "netdiag.log": one line per networked match, next to the program. The line's format is
// the network core's; this stamps the local end time and appends it. Failures are silent:
// a missing or unwritable log never changes a match's result.
#include <filesystem>
#include <optional>
#include <string>

#include "net/netdiag_line.h"

namespace zephon::game {

// The local time as "%Y-%m-%d %H:%M:%S", or "-" when it cannot be formatted.
std::string local_timestamp();

// Appends the report's line to "netdiag.log" in the program's folder (the working
// directory when SDL names none).
void append_netdiag_log(const net::NetMatchReport& report);
// The same, in the given folder (empty: the working directory).
void append_netdiag_log(const net::NetMatchReport& report, const std::filesystem::path& folder);

// The match loop's report, written out when the match is over: whatever way the loop is
// left (return, early return, exception), the destructor stamps the end time and appends
// the line. The network core's report stays a plain record.
class LoggedMatchReport {
public:
    LoggedMatchReport() = default;
    // For tests: write into this folder instead of the program's.
    explicit LoggedMatchReport(std::filesystem::path folder) : folder_(std::move(folder)) {}
    LoggedMatchReport(const LoggedMatchReport&) = delete;
    LoggedMatchReport& operator=(const LoggedMatchReport&) = delete;
    ~LoggedMatchReport();

    net::NetMatchReport report;

private:
    std::optional<std::filesystem::path> folder_;
};

}  // namespace zephon::game
