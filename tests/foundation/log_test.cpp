/*
 * Tests the logging layer. format_log_text turns a printf format and a va_list into a string.
 * log_info and log_warn hand each message, with its level, to the replaceable log_sink, and
 * stderr_log_sink writes a view and one newline. The SinkSwap fixture saves and restores log_sink
 * around tests that replace it.
 */
#include <gtest/gtest.h>

#include <cstdarg>
#include <string>
#include <vector>

#include "data/platform/log.h"

namespace zephon::game {
namespace {

// This wrapper lets tests call format_log_text, which takes a va_list, with ordinary arguments.
// va_end follows the call, as va_start requires.
std::string format(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    std::string text = format_log_text(fmt, args);
    va_end(args);
    return text;
}

struct Record {
    std::uint8_t level;
    std::string text;
};
// Filled by recording_sink and cleared by SinkSwap before each fixture test.
std::vector<Record> g_records;
void recording_sink(std::uint8_t level, const std::string_view& text) {
    g_records.push_back({level, std::string(text)});
}

class SinkSwap : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = log_sink;
        g_records.clear();
    }
    void TearDown() override { log_sink = saved_; }
    // SetUp overwrites this before any test body runs.
    LogSink saved_{};
};

TEST(LogFormat, LengthsAroundTheStackBufferComeOutWhole) {
    // The lengths bracket the point where a text stops fitting the stack buffer, with 0 and 5000
    // as the extremes.
    for (const std::size_t length : {0u, 1u, 254u, 255u, 256u, 257u, 5000u}) {
        const std::string body(length, 'x');
        EXPECT_EQ(format("%s", body.c_str()), body) << "length " << length;
    }
    // The long path formats the same arguments twice; a reused list would print garbage here.
    const std::string long_text = format("%s|%d|%s", std::string(300, 'a').c_str(), 42, "tail");
    EXPECT_EQ(long_text, std::string(300, 'a') + "|42|tail");
}

TEST(LogFormat, RejectedFormatYieldsTheFormatItself) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows' formatter drops an unconvertible character instead of failing";
#endif
    // A wide character that the C locale cannot convert makes the formatter fail.
    const wchar_t bad[] = {static_cast<wchar_t>(0x20AC), 0};
    // On failure, the format string comes back verbatim rather than as an empty or partial text.
    EXPECT_EQ(format("cannot %ls here", bad), "cannot %ls here");
}

TEST_F(SinkSwap, EachCallIsOneRecordWithItsLevel) {
    log_sink = &recording_sink;
    log_info("status %d", 1);
    log_warn("%s", "line one\nline two");
    ASSERT_EQ(g_records.size(), 2u);
    // Info records carry level 0 and warnings level 1. A text with a line break still forms a
    // single record.
    EXPECT_EQ(g_records[0].level, 0);
    EXPECT_EQ(g_records[0].text, "status 1");
    EXPECT_EQ(g_records[1].level, 1);
    EXPECT_EQ(g_records[1].text, "line one\nline two");
}

TEST(StderrSink, WritesTheViewAndOneNewlineWhateverTheLevel) {
    ::testing::internal::CaptureStderr();
    stderr_log_sink(0, std::string_view("abcdef", 3));  // the view need not be terminated
    stderr_log_sink(1, "abc");
    // Without the fixture, log_sink keeps its default, whose output also lands in the capture.
    log_warn("%s", "two\nlines");
    // The flush ensures buffered output is in the capture before it is read.
    std::fflush(stderr);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "abc\nabc\ntwo\nlines\n");
}

}  // namespace
}  // namespace zephon::game
