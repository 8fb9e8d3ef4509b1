#pragma once
// Round configurations from the generated sample installation's texts: a scheme, the
// value list and the picked stage's board extras, built the way the host builds a round.

#include <cstdint>

#include "sim/match_config.h"

namespace zephon::net::testing {

// `scheme` indexes the sample schemes (taken modulo their number).
sim::MatchConfig sample_match_config(int players, std::uint32_t seed, int scheme = 0);

}  // namespace zephon::net::testing
