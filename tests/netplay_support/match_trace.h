#pragma once
// The "netplay: trace" lines a process writes after every networked round when
// ZEPHON_TEST_TRACE is set (netplay/round_trace.h), read back and compared between two
// processes of one match:
//   MatchTrace host = read_trace(match.host().log());
//   EXPECT_EQ(compare_traces(host, read_trace(match.guest().log())), "");
#include <cstdint>
#include <map>
#include <string>
#include <utility>

namespace zephon::test {

struct MatchTrace {
    // (round, round-relative tick) -> state hash after the tick
    std::map<std::pair<int, std::int64_t>, std::string> hashes;
    // round -> "winner=W wins=..."
    std::map<int, std::string> results;
};

MatchTrace read_trace(const std::string& log);

// "" when both traced the same rounds, every round has at least one tick both traced, every
// such tick has equal hashes (the highest one of the last round included) and winners and
// wins agree per round; else the first difference.
std::string compare_traces(const MatchTrace& a, const MatchTrace& b);

}  // namespace zephon::test
