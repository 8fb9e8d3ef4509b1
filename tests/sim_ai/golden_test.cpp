// Golden hash chains: the state hash after every tick of three fixed all-computer rounds
// (2, 4 and 10 seats on the board of rounds.h with kDecisiveSeed), checked in under
// golden/. Any change in how a round plays (a rule, a random draw more or less, the
// state hash itself) breaks them, which is the point: simulations that differ cannot
// play together online.
//
// When a rule change is meant to change play, regenerate the chains deliberately:
//     ZEPHON_REGEN_GOLDEN=1 ctest -R GoldenChain
// (or run test_sim_sync with that variable set). The test then rewrites the files in the
// source tree instead of comparing; review and commit them together with the rule change.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/sim_ai/rounds.h"

#ifndef ZEPHON_GOLDEN_DIR
#error "ZEPHON_GOLDEN_DIR must name the folder of the golden hash chains"
#endif

namespace zephon::sim::test {
namespace {

bool regenerating() {
    const char* v = std::getenv("ZEPHON_REGEN_GOLDEN");
    return v != nullptr && *v != '\0' && std::string(v) != "0";
}

std::string golden_path(int seats) {
    return std::string(ZEPHON_GOLDEN_DIR) + "/round_" + std::to_string(seats) + "_seats.txt";
}

std::string hex(std::uint64_t h) {
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
    return buf;
}

// The chain as written to disk: two header lines, then the hash after tick 1, 2, ...
std::vector<std::string> chain_lines(int seats, const RoundResult& r) {
    std::vector<std::string> lines;
    lines.push_back("# all-computer round, fixed board, seats " + std::to_string(seats) +
                    ", seed " + std::to_string(kDecisiveSeed) + "; state hash after each tick");
    lines.push_back("# winner " + std::to_string(r.winner) + ", ticks " + std::to_string(r.ticks));
    for (std::uint64_t h : r.hashes) lines.push_back(hex(h));
    return lines;
}

std::vector<std::string> read_lines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The first line where the chains part, or nothing when they agree.
std::optional<std::string> first_difference(const std::vector<std::string>& expected,
                                            const std::vector<std::string>& actual) {
    const std::size_t n = std::min(expected.size(), actual.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (expected[i] != actual[i]) {
            const std::string where =
                i < 2 ? "header line " + std::to_string(i + 1) : "tick " + std::to_string(i - 1);
            return where + ": expected \"" + expected[i] + "\", got \"" + actual[i] + "\"";
        }
    }
    if (expected.size() != actual.size()) {
        return "chain lengths differ: expected " + std::to_string(expected.size()) +
               " lines, got " + std::to_string(actual.size());
    }
    return std::nullopt;
}

class GoldenChain : public ::testing::TestWithParam<int> {};

TEST_P(GoldenChain, RoundPlaysExactlyAsRecorded) {
    const int seats = GetParam();
    const std::vector<std::string> actual =
        chain_lines(seats, play_round(fixed_round(seats, kDecisiveSeed)));
    const std::string path = golden_path(seats);
    if (regenerating()) {
        std::ofstream out(path, std::ios::trunc);
        for (const std::string& line : actual) out << line << '\n';
        ASSERT_TRUE(out.good()) << "cannot write " << path;
        GTEST_SKIP() << "rewrote " << path;
    }
    const std::vector<std::string> expected = read_lines(path);
    ASSERT_FALSE(expected.empty())
        << "missing golden chain " << path << " (regenerate with ZEPHON_REGEN_GOLDEN=1)";
    EXPECT_EQ(first_difference(expected, actual), std::nullopt) << path;
}

INSTANTIATE_TEST_SUITE_P(Seats, GoldenChain, ::testing::Values(2, 4, 10));

TEST(GoldenChainCheck, DetectsAFieldChangedBehindItsBack) {
    if (regenerating()) GTEST_SKIP();
    const std::vector<std::string> expected = read_lines(golden_path(4));
    ASSERT_FALSE(expected.empty());
    // One byte no rule ever writes, changed after 300 ticks: the hash after tick 301 (the
    // chain's lines count ticks from 1) is the first to differ.
    const RoundResult tampered = play_round(fixed_round(4, kDecisiveSeed), [](World& w, int tick) {
        if (tick == 300) w.ai[1].reserved = 7;
    });
    const std::optional<std::string> difference =
        first_difference(expected, chain_lines(4, tampered));
    ASSERT_NE(difference, std::nullopt);
    EXPECT_THAT(*difference, ::testing::StartsWith("tick 301:"));
}

}  // namespace
}  // namespace zephon::sim::test
