#pragma once
// The board extras of a stage ("EXTRA<n>.RES"): arrows, warps, conveyors and trampolines
// placed on top of the scheme's tiles. The reader is lenient: a missing file is a stage
// without extras and a line it does not understand is skipped silently.
#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

namespace zephon::game {

struct BoardExtra {
    std::uint8_t type = 0;       // 0 arrow, 1 warp, 2 conveyor, 3 trampoline
    std::int32_t x = 0;          // column, already inside the board
    std::int32_t y = 0;          // row, already inside the board
    std::int32_t direction = 0;  // 0 up, 1 right, 2 down, 3 left (arrows and conveyors)
    std::int32_t id = 0;         // a warp's own id
    std::int32_t target = 0;     // the id of the warp this one leads to
    bool random = false;         // a trampoline placed at random when the round is built

    bool operator==(const BoardExtra&) const = default;
};

// install/"DATA"/"RES"/"EXTRA<level>.RES", found without regard to case.
std::vector<BoardExtra> read_board_extras(const std::filesystem::path& install, std::int32_t level,
                                          std::int32_t width, std::int32_t height);

// The same for a given file; a file that cannot be read gives an empty list.
std::vector<BoardExtra> read_board_extras_file(const std::filesystem::path& path,
                                               std::int32_t width, std::int32_t height);

// The line grammar on text already in memory.
std::vector<BoardExtra> parse_board_extras(std::string_view text, std::int32_t width,
                                           std::int32_t height);

// Brings a column or row into 0..dimension-1: negative values wrap around, values past
// the end are clamped to the last one, a dimension of 0 or less gives 0.
std::int32_t fit_to_board(std::int32_t value, std::int32_t dimension);

}  // namespace zephon::game
