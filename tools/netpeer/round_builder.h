#pragma once
// The host's round configuration, built from the installation the way the command-line
// match builds it: the "BASIC" scheme, the value table's settings, the stage the seed picks
// and that stage's board extras. The seats that processes play are people; a number of the
// other seats become computer players.

#include <cstdint>
#include <filesystem>

#include "sim/match_config.h"

namespace zephon::netpeer {

struct RoundSpec {
    std::uint32_t seed = 0;
    std::uint16_t people = 0;        // seats played by processes
    std::int32_t computers = 0;      // taken from the lowest free seats
    std::int32_t round_seconds = 0;  // 0 keeps the scheme's
};

// Throws what the readers throw when the installation is damaged.
sim::MatchConfig build_round(const std::filesystem::path& install, const RoundSpec& spec);

}  // namespace zephon::netpeer
