/*
 * Tests the network diagnostic log: the shape of `local_timestamp`, that each `LoggedMatchReport`
 * writes one stamped line when it goes out of scope, that appending keeps what the file already
 * holds, and that a directory standing where the log should be is left alone without an exception.
 * Each test gets a temporary folder of its own, emptied before and removed after. Because the
 * stamps carry the real time, comparisons can mask them with `without_stamps`.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>

#include "netplay/netdiag_log.h"

namespace zephon::game {
namespace {

namespace fs = std::filesystem;

// The shape of a stamp: each '0' accepts any digit and every other character must match exactly,
// so "2026-01-02 03:04:05" fits.
constexpr std::string_view kStampShape = "0000-00-00 00:00:00";

// Whether `text` at `at` holds a time stamp: digits where the shape has them, the same
// separators elsewhere.
bool stamp_at(const std::string& text, std::size_t at) {
    // A stamp that would run past the end of the text does not fit, so fewer than 19 characters
    // left from `at` gives false.
    if (at + kStampShape.size() > text.size()) return false;
    for (std::size_t i = 0; i < kStampShape.size(); ++i) {
        const char c = text[at + i];
        const bool ok = kStampShape[i] == '0' ? c >= '0' && c <= '9' : c == kStampShape[i];
        if (!ok) return false;
    }
    return true;
}

// `text` with every time stamp replaced by "T".
std::string without_stamps(const std::string& text) {
    std::string out;
    // Scans left to right and skips all 19 characters after a match, so "x 2026-01-02 03:04:05\n"
    // becomes "x T\n".
    for (std::size_t at = 0; at < text.size();) {
        if (stamp_at(text, at)) {
            out += 'T';
            at += kStampShape.size();
        } else {
            out += text[at++];
        }
    }
    return out;
}

class NetdiagLog : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep concurrent runs and separate tests from sharing a
        // log; any folder left over from an earlier run is removed first.
        folder = fs::temp_directory_path() /
                 ("zephon-netdiag-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    std::string log_text() const {
        // A missing log leaves the stream failed and the returned text empty, which is what the
        // checks for an empty file rely on.
        std::ifstream in(folder / "netdiag.log", std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    fs::path folder;
};

TEST_F(NetdiagLog, TimestampFormat) {
    const std::string stamp = local_timestamp();
    EXPECT_EQ(stamp.size(), kStampShape.size()) << stamp;
    EXPECT_TRUE(stamp_at(stamp, 0)) << stamp;
}

TEST_F(NetdiagLog, EachReportAppendsItsStampedLine) {
    std::string expected;
    for (int match = 0; match < 2; ++match) {
        LoggedMatchReport logged(folder);
        // The two end reasons must between them give the "window-closed" and "match-completed"
        // texts checked below.
        logged.report.end_reason = match == 0 ? 6 : 1;
        logged.report.round = match + 3;
        logged.report.local_seats = 0x001;
        logged.report.all_seats = 0x003;
        logged.report.host = true;
        logged.report.stats.tick = 400;
        logged.report.note = "a note";
        // What the destructor will write: the line with the time it stamps.
        net::NetMatchReport stamped = logged.report;
        // The expected line is built just before `logged` is destroyed at the end of the
        // iteration, so its stamp can differ from the written one by a second.
        stamped.time = local_timestamp();
        expected += net::format_netdiag_line(stamped);
    }
    const std::string text = log_text();
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2);
    // The second may tick over between the two stamps; compare without the time when so.
    if (text != expected) {
        EXPECT_EQ(without_stamps(text), without_stamps(expected));
    }
    EXPECT_NE(text.find("window-closed"), std::string::npos);
    EXPECT_NE(text.find("match-completed"), std::string::npos);
}

TEST_F(NetdiagLog, AppendsToWhatIsThere) {
    { std::ofstream(folder / "netdiag.log", std::ios::binary) << "earlier line\n"; }
    net::NetMatchReport report;
    // A fixed time makes the whole expected line known, so the comparison is exact.
    report.time = "2026-01-02 03:04:05";
    append_netdiag_log(report, folder);
    EXPECT_EQ(log_text(), "earlier line\n" + net::format_netdiag_line(report));
}

TEST_F(NetdiagLog, AFolderInTheWayIsSkippedSilently) {
    // Opening a directory for writing fails for root too.
    fs::create_directory(folder / "netdiag.log");
    net::NetMatchReport report;
    EXPECT_NO_THROW(append_netdiag_log(report, folder));
    { LoggedMatchReport logged(folder); }
    EXPECT_TRUE(fs::is_directory(folder / "netdiag.log"));
    // Nothing was written into the directory.
    EXPECT_TRUE(fs::is_empty(folder / "netdiag.log"));
}

}  // namespace
}  // namespace zephon::game
