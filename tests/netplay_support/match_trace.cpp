/*
 * Parses the round-trace lines of a process log into per-tick state hashes and per-round results,
 * and compares two such parses, returning the first difference as text or "" when they agree.
 */
#include "tests/netplay_support/match_trace.h"

#include <sstream>

namespace zephon::test {

MatchTrace read_trace(const std::string& log) {
    MatchTrace trace;
    std::istringstream lines(log);
    const std::string marker = "netplay: trace round=";
    for (std::string line; std::getline(lines, line);) {
        const auto at = line.find(marker);
        if (at == std::string::npos) continue;
        std::istringstream rest(line.substr(at + marker.size()));
        int round = 0;
        std::string word;
        // After the marker comes "R tick=T HASH" or "R winner=W wins=...". rfind(prefix, 0) == 0
        // is a prefix test, stoll throws on a non-numeric tick, and a repeated key keeps the later
        // line.
        rest >> round >> word;
        if (word.rfind("tick=", 0) == 0) {
            std::string hash;
            rest >> hash;
            trace.hashes[{round, std::stoll(word.substr(5))}] = hash;
        } else if (word.rfind("winner=", 0) == 0) {
            std::string wins;
            rest >> wins;
            trace.results[round] = word + " " + wins;
        }
    }
    return trace;
}

std::string compare_traces(const MatchTrace& a, const MatchTrace& b) {
    if (a.results.empty()) return "no round was traced";
    // Equal sizes plus every round of `a` found in `b` means both hold the same set of rounds.
    if (a.results.size() != b.results.size()) return "the traces hold different rounds";
    for (const auto& [round, result] : a.results) {
        const auto other = b.results.find(round);
        if (other == b.results.end()) return "round " + std::to_string(round) + " missing";
        if (other->second != result) {
            return "round " + std::to_string(round) + ": " + result + " against " + other->second;
        }
        // Ticks traced by only one side are skipped. Each round still needs at least one shared
        // tick, so two traces with no overlap never pass as equal.
        int common = 0;
        for (const auto& [key, hash] : a.hashes) {
            if (key.first != round) continue;
            const auto found = b.hashes.find(key);
            if (found == b.hashes.end()) continue;
            if (found->second != hash) {
                return "round " + std::to_string(round) + " tick " + std::to_string(key.second) +
                       ": " + hash + " against " + found->second;
            }
            ++common;
        }
        if (common == 0) return "round " + std::to_string(round) + " has no common tick";
    }
    return "";
}

}  // namespace zephon::test
