#pragma once
// Everything one round is built from. A plain value record: the configuration builder
// fills it, the netplay host sends it to the guests, World::init turns it into a round.
// Field order is the order of the binary match configuration; do not reorder.

#include <array>
#include <cstdint>
#include <vector>

#include "sim/board.h"
#include "sim/tuning.h"

namespace zephon::sim {

struct StartTile {
    std::int32_t column = 0;
    std::int32_t row = 0;
    bool operator==(const StartTile&) const = default;
};

// Board counts at or below this value mean "take Tuning::board_count".
inline constexpr std::int32_t kBoardCountDefault = -1000;

struct MatchConfig {
    MatchConfig() {
        specials.fill(kNoSpecial);
        enabled.fill(true);
        board_powerups.fill(kBoardCountDefault);
    }

    std::array<std::uint8_t, kCells> tiles{};
    std::array<std::uint8_t, kCells> specials{};
    std::array<std::uint8_t, kCells> directions{};
    std::array<std::uint8_t, kCells> warp_cols{};
    std::array<std::uint8_t, kCells> warp_rows{};
    std::vector<StartTile> starts;
    std::int32_t player_count = 2;
    std::array<bool, kSeats> computer{};
    std::array<bool, kSeats> enabled{};
    std::array<std::uint8_t, kSeats> team{};
    std::uint32_t seed = 0x12345678u;
    Tuning tuning;
    std::array<std::int32_t, kPowerupKinds> board_powerups{};
    std::array<bool, kPowerupKinds> forbidden{};
    std::array<std::array<bool, kPowerupKinds>, kSeats> start_powerups{};
    std::array<std::int32_t, kSeats> handicap{};
    std::int32_t rover1_count = 0;
    std::int32_t rover1_param = 0;
    std::int32_t rover2_count = 0;
    std::int32_t rover2_param = 0;

    bool operator==(const MatchConfig&) const = default;
};

}  // namespace zephon::sim
