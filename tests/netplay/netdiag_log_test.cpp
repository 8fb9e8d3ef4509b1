#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "netplay/netdiag_log.h"

namespace zephon::game {
namespace {

namespace fs = std::filesystem;

class NetdiagLog : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() /
                 ("zephon-netdiag-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    std::string log_text() const {
        std::ifstream in(folder / "netdiag.log", std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    fs::path folder;
};

TEST_F(NetdiagLog, TimestampFormat) {
    EXPECT_TRUE(
        std::regex_match(local_timestamp(), std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d)")));
}

TEST_F(NetdiagLog, EachReportAppendsItsStampedLine) {
    std::string expected;
    for (int match = 0; match < 2; ++match) {
        LoggedMatchReport logged(folder);
        logged.report.end_reason = match == 0 ? 6 : 1;
        logged.report.round = match + 3;
        logged.report.local_seats = 0x001;
        logged.report.all_seats = 0x003;
        logged.report.host = true;
        logged.report.stats.tick = 400;
        logged.report.note = "a note";
        // What the destructor will write: the line with the time it stamps.
        net::NetMatchReport stamped = logged.report;
        stamped.time = local_timestamp();
        expected += net::format_netdiag_line(stamped);
    }
    const std::string text = log_text();
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2);
    // The second may tick over between the two stamps; compare without the time when so.
    if (text != expected) {
        const std::regex stamp(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d)");
        EXPECT_EQ(std::regex_replace(text, stamp, "T"), std::regex_replace(expected, stamp, "T"));
    }
    EXPECT_NE(text.find("window-closed"), std::string::npos);
    EXPECT_NE(text.find("match-completed"), std::string::npos);
}

TEST_F(NetdiagLog, AppendsToWhatIsThere) {
    { std::ofstream(folder / "netdiag.log", std::ios::binary) << "earlier line\n"; }
    net::NetMatchReport report;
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
    EXPECT_TRUE(fs::is_empty(folder / "netdiag.log"));
}

}  // namespace
}  // namespace zephon::game
