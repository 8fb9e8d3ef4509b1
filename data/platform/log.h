#pragma once
// The process-wide log: printf-style status lines and warnings, one record per call,
// handed to a single replaceable sink that writes them to standard error.
#include <cstdarg>
#include <cstdint>
#include <string>
#include <string_view>

namespace zephon::game {

using LogSink = void (*)(std::uint8_t level, const std::string_view& text);

// The one sink every record goes to. Replace it only before the first record is logged.
extern LogSink log_sink;

void stderr_log_sink(std::uint8_t level, const std::string_view& text);

std::string format_log_text(const char* format, va_list args);
void log_message(std::uint8_t level, const char* format, va_list args);

void log_info(const char* format, ...) __attribute__((format(printf, 1, 2)));
void log_warn(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace zephon::game
