/*
 * Formats each printf-style record into a string and hands it, with its level, to the function
 * log_sink points at. log_info sends level 0 and log_warn level 1, each through log_message.
 */
#include "data/platform/log.h"

#include <cstdio>
#include <vector>

namespace zephon::game {

LogSink log_sink = &stderr_log_sink;

void stderr_log_sink(std::uint8_t /*level*/, const std::string_view& text) {
    std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
}

std::string format_log_text(const char* format, va_list args) {
    // The first pass consumes its own copy: the list may be needed again for the long form.
    char buffer[256];
    va_list first;
    va_copy(first, args);
    const int length = std::vsnprintf(buffer, sizeof buffer, format, first);
    va_end(first);
    // On a formatting error the raw format string is logged instead.
    if (length < 0) return std::string(format);
    // vsnprintf returns the full length without the terminator, so 255 or fewer characters fit the
    // 256-byte buffer.
    if (length < static_cast<int>(sizeof buffer)) return std::string(buffer);

    // One more byte for the terminator vsnprintf writes: a length of 300 needs 301.
    std::vector<char> heap(static_cast<std::size_t>(length) + 1, '\0');
    va_list second;
    va_copy(second, args);
    std::vsnprintf(heap.data(), heap.size(), format, second);
    va_end(second);
    // Built from the known length, so the terminator is left out.
    return std::string(heap.data(), static_cast<std::size_t>(length));
}

void log_message(std::uint8_t level, const char* format, va_list args) {
    const LogSink sink = log_sink;
    const std::string text = format_log_text(format, args);
    sink(level, text);
}

void log_info(const char* format, ...) {
    va_list args;
    va_start(args, format);
    log_message(0, format, args);
    va_end(args);
}

void log_warn(const char* format, ...) {
    va_list args;
    va_start(args, format);
    log_message(1, format, args);
    va_end(args);
}

}  // namespace zephon::game
