#pragma once
// Limits on rule values that arrive from outside (scheme files, the value table and, in
// networked play, the host's match configuration). Any value is accepted, but values
// that drive loops or feed products are brought into ranges where a hostile record
// cannot hang a machine or overflow arithmetic. The limits lie far beyond anything a real
// scheme uses, so real configurations play exactly as written. Every machine applies the
// same bounds at World construction, so bounded rounds stay deterministic.

#include <cstdint>

#include "sim/tuning.h"

namespace zephon::sim {

// Any integer rule value.
inline constexpr std::int32_t kRuleValueLimit = 100'000'000;
// Speeds in units per 50 ms (25 tiles a tick; the defaults are about 1000).
inline constexpr std::int32_t kSpeedLimit = 100'000;
// Hidden power-ups of one kind (the board has 165 cells).
inline constexpr std::int32_t kBoardCountLimit = 1000;
// Rovers of one kind.
inline constexpr std::int32_t kRoverCountLimit = 100;
// Handicap steps of one seat.
inline constexpr std::int32_t kHandicapLimit = 1000;
// Power-ups knocked loose by one head hit (fixed and random part each).
inline constexpr std::int32_t kHeadHitItemsLimit = 100;
// Lowest start amount: a dying player scatters (amount - start amount) items of a kind,
// so a very negative start amount would mean millions of scatter attempts.
inline constexpr std::int32_t kStartAmountFloor = -100;

// The record with every field brought into its bounds (unchanged for real schemes).
Tuning bounded_tuning(const Tuning& tuning);

// v clamped to [-limit, limit].
constexpr std::int32_t bound(std::int64_t v, std::int32_t limit) {
    return static_cast<std::int32_t>(v < -limit ? -limit : (v > limit ? limit : v));
}

}  // namespace zephon::sim
