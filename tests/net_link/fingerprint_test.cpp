// The build fingerprint: its board, its stability and its pinned value.
//
// golden/fingerprint.txt holds the value, each run's final hash and the event kinds each
// run produced. A change of the simulation's rules changes them, which is the point:
// builds with other rules must not meet online. When a rule change is meant to change
// play, regenerate deliberately:
//     ZEPHON_REGEN_GOLDEN=1 ctest -R Fingerprint
// and commit the file with the rule change.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "net/build_fingerprint.h"

#ifndef ZEPHON_GOLDEN_DIR
#error "ZEPHON_GOLDEN_DIR must name the folder of the pinned fingerprint"
#endif

namespace zephon::net {
namespace {

bool regenerating() {
    const char* v = std::getenv("ZEPHON_REGEN_GOLDEN");
    return v != nullptr && *v != '\0' && std::string(v) != "0";
}

TEST(Fingerprint, DefaultBoardIsThePicture) {
    const char* rows[11] = {
        "...:..:..:..:..", ".#:#.#.#:#.#.#:", ".:..:..:..:..:.", ":#.#.#:#.#.#:#.",
        "..:..:..:..:..:", ".#.#:#.#.#:#.#.", ":..:..:..:..:..", ".#:#.#.#:#.#.#:",
        ".:..:..:..:..:.", ":#.#.#:#.#.#:#.", "..:..:..:..:...",
    };
    const sim::MatchConfig board = fingerprint_default_board();
    for (int r = 0; r < sim::kRows; ++r) {
        std::string row;
        for (int c = 0; c < sim::kColumns; ++c) {
            row.push_back(".:#"[board.tiles[static_cast<std::size_t>(sim::cell_index(c, r))]]);
        }
        EXPECT_EQ(row, rows[r]) << "row " << r;
    }
    EXPECT_EQ(board.starts, (std::vector<sim::StartTile>{{0, 0}, {14, 0}, {0, 10}, {14, 10}}));
    EXPECT_EQ(board.player_count, 4);
    EXPECT_EQ(board.tuning.start_freeze_ticks, 0);
    sim::MatchConfig rest = board;  // everything else at its default
    rest.tiles = {};
    rest.starts.clear();
    rest.player_count = 2;
    rest.tuning.start_freeze_ticks = sim::Tuning{}.start_freeze_ticks;
    rest.seed = sim::MatchConfig{}.seed;
    EXPECT_EQ(rest, sim::MatchConfig{});
}

TEST(Fingerprint, SameValueOnEveryCallFromAnyThread) {
    std::uint32_t from_threads[4] = {};
    std::vector<std::thread> threads;
    for (auto& v : from_threads) threads.emplace_back([&v] { v = build_fingerprint(); });
    for (auto& t : threads) t.join();
    const std::uint32_t value = build_fingerprint();
    for (const auto v : from_threads) EXPECT_EQ(v, value);
    EXPECT_EQ(build_fingerprint(), value);
    // The stored value is the one the runs give.
    std::uint64_t hashes[kFingerprintRuns];
    for (int run = 0; run < kFingerprintRuns; ++run) hashes[run] = fingerprint_run_hash(run);
    EXPECT_EQ(combine_fingerprint(hashes), value);
}

TEST(Fingerprint, CombiningReactsToEveryRun) {
    std::uint64_t hashes[kFingerprintRuns] = {1, 2, 3, 4, 5, 6, 7, 8};
    const std::uint32_t base = combine_fingerprint(hashes);
    for (int run = 0; run < kFingerprintRuns; ++run) {
        std::uint64_t changed[kFingerprintRuns];
        std::copy(std::begin(hashes), std::end(hashes), changed);
        changed[run] ^= 1ull << 40;
        EXPECT_NE(combine_fingerprint(changed), base) << run;
    }
}

// The value, each run's hash and the event kinds each run produced, one line each.
std::vector<std::string> fingerprint_lines() {
    std::vector<std::string> lines;
    char text[64];
    std::snprintf(text, sizeof text, "fingerprint 0x%08X", build_fingerprint());
    lines.push_back(text);
    for (int run = 0; run < kFingerprintRuns; ++run) {
        std::vector<sim::SimEventKind> kinds;
        const std::uint64_t hash = fingerprint_run_hash(run, &kinds);
        std::set<int> distinct;
        for (const auto k : kinds) distinct.insert(static_cast<int>(k));
        std::snprintf(text, sizeof text, "run %d hash %016llx kinds", run,
                      static_cast<unsigned long long>(hash));
        std::string line = text;
        for (const int k : distinct) {
            line += ' ';
            line += std::to_string(k);
        }
        lines.push_back(line);
    }
    return lines;
}

TEST(Fingerprint, PinnedValueRunHashesAndEventKinds) {
    const std::string path = std::string(ZEPHON_GOLDEN_DIR) + "/fingerprint.txt";
    const std::vector<std::string> actual = fingerprint_lines();
    if (regenerating()) {
        std::ofstream out(path, std::ios::trunc);
        for (const std::string& line : actual) out << line << '\n';
        ASSERT_TRUE(out.good()) << "cannot write " << path;
        GTEST_SKIP() << "rewrote " << path;
    }
    std::ifstream in(path);
    std::vector<std::string> expected;
    for (std::string line; std::getline(in, line);) expected.push_back(line);
    ASSERT_FALSE(expected.empty()) << "missing " << path << " (regenerate deliberately)";
    EXPECT_EQ(actual, expected);
}

}  // namespace
}  // namespace zephon::net
