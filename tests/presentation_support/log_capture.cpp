/*
 * Swaps the game's log sink for one that appends every line to a process-wide list, and puts the
 * saved sink back on destruction. The list is emptied at both ends, so each capture starts and
 * ends with no lines.
 */
#include "tests/presentation_support/log_capture.h"

namespace zephon::test {
namespace {

std::vector<std::string>& captured() {
    static std::vector<std::string> lines;
    return lines;
}

void capturing_sink(std::uint8_t, const std::string_view& text) { captured().emplace_back(text); }

}  // namespace

LogCapture::LogCapture() : saved_(game::log_sink) {
    captured().clear();
    game::log_sink = &capturing_sink;
}

LogCapture::~LogCapture() {
    game::log_sink = saved_;
    captured().clear();
}

const std::vector<std::string>& LogCapture::lines() const { return captured(); }

int LogCapture::count(const std::string& part) const {
    int n = 0;
    for (const std::string& line : captured()) n += line.find(part) != std::string::npos;
    return n;
}

void LogCapture::clear() { captured().clear(); }

}  // namespace zephon::test
