#pragma once
// Match configurations for the codec tests: random valid ones and a filled one whose
// fields are all distinct from the defaults.

#include <cstdint>
#include <random>

#include "sim/match_config.h"

namespace zephon::net::testing {

// Every field drawn at random within what the reader accepts (layer values in range, at
// most 10 start entries); integers over their whole range.
sim::MatchConfig random_valid_config(std::mt19937& rng);

}  // namespace zephon::net::testing
