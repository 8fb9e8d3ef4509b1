#pragma once
// Board geometry shared by every rule: the 15 x 11 grid, cell indexes and the unit scale
// (a tile is 4000 units wide and 3600 high, one pixel is 100 units).

#include <cstdint>

namespace zephon::sim {

inline constexpr int kColumns = 15;
inline constexpr int kRows = 11;
inline constexpr int kCells = kColumns * kRows;
inline constexpr int kSeats = 10;
inline constexpr std::int32_t kTileW = 4000;
inline constexpr std::int32_t kTileH = 3600;
inline constexpr std::int32_t kPixel = 100;
// "Nothing" in a byte field, one name per meaning (all of them 255, the value the layers,
// the events and the match configuration store).
inline constexpr std::uint8_t kNoPlayer = 255;     // an event's player, a death's killer
inline constexpr std::uint8_t kNoCell = 255;       // an event's column and row: nowhere
inline constexpr std::uint8_t kNoItem = 255;       // the items and hidden_items layers
inline constexpr std::uint8_t kNoSpecial = 255;    // the specials layer
inline constexpr std::uint8_t kNoDirection = 255;  // a detonation without a skipped arm

// Tile kinds and board specials as stored in the layers.
inline constexpr std::uint8_t kTileEmpty = 0;
inline constexpr std::uint8_t kTileBrick = 1;
inline constexpr std::uint8_t kTileSolid = 2;
inline constexpr std::uint8_t kSpecialArrow = 0;
inline constexpr std::uint8_t kSpecialWarp = 1;
inline constexpr std::uint8_t kSpecialConveyor = 2;
inline constexpr std::uint8_t kSpecialTrampoline = 3;

constexpr bool in_board(int column, int row) {
    return column >= 0 && column < kColumns && row >= 0 && row < kRows;
}
// Only meaningful for cells in the board.
constexpr int cell_index(int column, int row) { return row * kColumns + column; }
constexpr std::int32_t centre_x(int column) { return column * kTileW + kTileW / 2; }
constexpr std::int32_t centre_y(int row) { return row * kTileH + kTileH / 2; }
// The cell a position lies in (integer division, as the rules define it; a negative
// position rounds toward zero and therefore never counts as a neighbouring cell).
constexpr int column_of(std::int32_t x) { return x / kTileW; }
constexpr int row_of(std::int32_t y) { return y / kTileH; }

}  // namespace zephon::sim
