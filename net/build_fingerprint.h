#pragma once
// One 32-bit value that condenses the behaviour of this build's simulation: eight short
// scripted matches, their final state hashes combined. The matchmaker lets only machines
// with equal values meet, so builds whose rules differ never share a match.

#include <cstdint>
#include <vector>

#include "sim/events.h"
#include "sim/match_config.h"

namespace zephon::net {

inline constexpr int kFingerprintRuns = 8;

// Computed by the first call (2,560 simulated ticks), then stored; thread-safe.
std::uint32_t build_fingerprint();

// The pieces, for the tests: the board of runs 0 to 4, one run's configuration, and one
// run played through (its final hash, and optionally the kinds of every event it emitted).
sim::MatchConfig fingerprint_default_board();
sim::MatchConfig fingerprint_run_config(int run);
std::uint64_t fingerprint_run_hash(int run, std::vector<sim::SimEventKind>* event_kinds = nullptr);
// The combining and folding of the eight run hashes.
std::uint32_t combine_fingerprint(const std::uint64_t (&hashes)[kFingerprintRuns]);

}  // namespace zephon::net
