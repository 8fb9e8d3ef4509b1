// A demo far longer than a test ends once its window is closed, or once the process gets the
// SIGTERM that SDL turns into the same quit: exit code 0 and no picture from then on. The
// demo tells the event script its ticks, so the close comes in the middle of the run; the
// time from the close to the end is printed, not checked.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/netplay_support/game_process.h"

namespace zephon::test {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// About half a minute of demo on a fast machine: a demo that missed the close would run on to
// the end and save its picture.
constexpr const char* kTicks = "200000";

struct Stop {
    const char* name;
    bool signal;  // SIGTERM, else a window close
    bool shots;   // "--demo-shots", else "--demo"
};

const Stop kStops[] = {
    {"WindowCloseDemo", false, false},
    {"WindowCloseDemoShots", false, true},
    {"SigtermDemo", true, false},
};

class DemoStop : public ::testing::TestWithParam<Stop> {};

TEST_P(DemoStop, EndsTheRunWithNoFurtherPicture) {
    const Stop& stop = GetParam();
    if (stop.signal && !GameProcess::can_close_window()) {
        GTEST_SKIP() << GameProcess::kCannotCloseWindow;
    }
    TestFolder folder(std::string("demo-stop-") + stop.name);
    GameProcess game(folder.path());
    const fs::path shots = folder.path() / "shots";
    const fs::path last = stop.shots ? shots / "late.bmp" : folder.path() / "demo.bmp";
    std::vector<std::string> args = {"--demo", kTicks, last.string()};
    if (stop.shots)
        args = {"--demo-shots", std::string("early:100,late:") + kTicks, shots.string()};
    const std::string script = stop.signal ? "tick 200 => mark" : "tick 200 => quit";
    game.start(args, {{"ZEPHON_TEST_EVENTS", script}});
    ASSERT_NE(game.wait_for("test events: step 1 fired"), std::string::npos) << game.log();
    const Clock::time_point closed = Clock::now();
    if (stop.signal) game.close_window();
    EXPECT_EQ(game.wait_exit(), 0) << game.log();
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - closed).count();
    std::printf("%s: the program ended %lld ms after the close\n", stop.name,
                static_cast<long long>(ms));
    EXPECT_FALSE(fs::exists(last));
    if (stop.shots) {
        EXPECT_TRUE(fs::is_regular_file(shots / "early.bmp"));
    }
    EXPECT_EQ(game.lines_with("demo stopped after ").size(), 1u) << game.log();
}

std::string stop_name(const ::testing::TestParamInfo<Stop>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Demo, DemoStop, ::testing::ValuesIn(kStops), stop_name);

}  // namespace
}  // namespace zephon::test
