#pragma once
// Collects the log lines written while it lives, so tests can count and read them.
#include <cstdint>
#include <string>
#include <vector>

#include "data/platform/log.h"

namespace zephon::test {

class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const;
    // Lines that contain `part`.
    int count(const std::string& part) const;
    void clear();

private:
    game::LogSink saved_;
};

}  // namespace zephon::test
