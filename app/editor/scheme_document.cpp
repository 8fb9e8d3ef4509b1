/*
 * Holds the editor's scheme as text rows, one character per cell: '#' for solid, ':' for brick and
 * '.' for empty. Cell reads and writes are checked against both the stated size and the real
 * length of each row, so the grid never grows through them. reset builds a fresh board, load
 * copies a Scheme in, and to_scheme copies the document back out. Start positions are kept inside
 * the grid by clamping or wrapping.
 */
#include "app/editor/scheme_document.h"

#include <algorithm>

namespace zephon::game {
namespace {

// Matches the ten-entry starts array, so every player index loop stays inside it.
constexpr int kPlayers = 10;
// The number of empty rules reset creates, indexed 0 to 12.
constexpr int kPowerupRules = 13;

// The inverse of cell(): Empty, and any value outside the enum, is written as '.'.
char cell_char(CellKind kind) {
    switch (kind) {
    case CellKind::Solid: return '#';
    case CellKind::Brick: return ':';
    default: return '.';
    }
}

// A remainder, not a loop: a table value far off the board costs nothing more.
std::int32_t wrap(std::int32_t value, std::int32_t size) {
    // C++ remainder keeps the dividend's sign, so a negative result is shifted up by size. For
    // example wrap(-1, 15) gives 14 and wrap(17, 15) gives 2; size must be positive.
    const std::int64_t r = static_cast<std::int64_t>(value) % size;
    return static_cast<std::int32_t>(r < 0 ? r + size : r);
}

}  // namespace

CellKind SchemeDocument::cell(std::int32_t x, std::int32_t y) const {
    // rows is public and may be shorter than height, so both limits are checked; anything off the
    // grid reads as Empty.
    if (x < 0 || y < 0 || y >= height || y >= static_cast<std::int32_t>(rows.size())) {
        return CellKind::Empty;
    }
    const std::string& row = rows[static_cast<std::size_t>(y)];
    if (x >= width || x >= static_cast<std::int32_t>(row.size())) return CellKind::Empty;
    switch (row[static_cast<std::size_t>(x)]) {
    case '#': return CellKind::Solid;
    case ':': return CellKind::Brick;
    default: return CellKind::Empty;
    }
}

void SchemeDocument::set_cell(std::int32_t x, std::int32_t y, CellKind kind) {
    // Writes off the grid, or past a short row, are dropped silently.
    if (x < 0 || y < 0 || y >= height || y >= static_cast<std::int32_t>(rows.size())) return;
    std::string& row = rows[static_cast<std::size_t>(y)];
    if (x >= width || x >= static_cast<std::int32_t>(row.size())) return;
    row[static_cast<std::size_t>(x)] = cell_char(kind);
}

void SchemeDocument::fill(CellKind kind) {
    // Covers every character of every stored row, whatever width says.
    for (std::string& row : rows) std::fill(row.begin(), row.end(), cell_char(kind));
}

void SchemeDocument::set_start(std::int32_t player, std::int32_t x, std::int32_t y) {
    // Player numbers outside 0-9 are ignored. The coordinates are clamped, so x = 20 on a 15-wide
    // board lands on column 14.
    if (player < 0 || player >= kPlayers) return;
    SchemeStartPos& start = starts[static_cast<std::size_t>(player)];
    start.x = std::clamp(x, 0, width - 1);
    start.y = std::clamp(y, 0, height - 1);
}

void SchemeDocument::toggle_team(std::int32_t player) {
    if (player < 0 || player >= kPlayers) return;
    starts[static_cast<std::size_t>(player)].team = !starts[static_cast<std::size_t>(player)].team;
}

// Out-of-range values are pinned to the nearest limit: 150 becomes 100 and -5 becomes 0.
void SchemeDocument::set_density(std::int32_t value) { density = std::clamp(value, 0, 100); }

void SchemeDocument::reset(std::int32_t w, std::int32_t h, const SchemeStartTable* table) {
    // A width or height of zero or less falls back to 15 by 11.
    width = w > 0 ? w : 15;
    height = h > 0 ? h : 11;
    rows.assign(static_cast<std::size_t>(height), std::string());
    for (std::int32_t r = 0; r < height; ++r) {
        std::string& row = rows[static_cast<std::size_t>(r)];
        row.resize(static_cast<std::size_t>(width));
        for (std::int32_t c = 0; c < width; ++c) {
            // Odd column together with odd row gives a pillar: (1,1) is '#', while (0,1) and (1,2)
            // are bricks.
            row[static_cast<std::size_t>(c)] = (c % 2 == 1 && r % 2 == 1) ? '#' : ':';
        }
    }
    density = 90;
    name.clear();
    for (int i = 0; i < kPlayers; ++i) {
        // With no table every player starts at (0,0). Table values wrap around the board, so
        // column 16 on width 15 becomes 1. Odd-numbered players get the team flag.
        const StartCell cell =
            table != nullptr ? (*table)[static_cast<std::size_t>(i)] : StartCell{};
        starts[static_cast<std::size_t>(i)] =
            SchemeStartPos{wrap(cell.column, width), wrap(cell.row, height), i % 2 == 1};
    }
    powerups.assign(kPowerupRules, SchemePowerup{});
    for (int i = 0; i < kPowerupRules; ++i) powerups[static_cast<std::size_t>(i)].index = i;
}

void SchemeDocument::load(const Scheme& scheme) {
    const bool has_rows = !scheme.rows.empty();
    // The first row's length sets the width for every row. With rows "ab#" and "#", the width is 3
    // and the second row becomes "#..": short rows are padded with '.' and long rows are cut.
    width = has_rows && !scheme.rows.front().empty()
                ? static_cast<std::int32_t>(scheme.rows.front().size())
                : 15;
    height = has_rows ? static_cast<std::int32_t>(scheme.rows.size()) : 11;
    rows.assign(static_cast<std::size_t>(height),
                std::string(static_cast<std::size_t>(width), '.'));
    for (std::size_t r = 0; r < rows.size() && r < scheme.rows.size(); ++r) {
        const std::string& source = scheme.rows[r];
        const std::size_t n = std::min(source.size(), static_cast<std::size_t>(width));
        std::copy_n(source.begin(), n, rows[r].begin());
    }
    density = std::clamp(scheme.brick_density, 0, 100);
    name = scheme.name;
    // Players the file does not mention stay at (0,0) with no team. A player listed twice keeps
    // the later entry.
    starts.fill(SchemeStartPos{});
    for (const SchemeStart& entry : scheme.starts) {
        // Entries for players outside 0-9 are skipped; any nonzero flag counts as team.
        if (entry.player < 0 || entry.player >= kPlayers) continue;
        starts[static_cast<std::size_t>(entry.player)] = SchemeStartPos{
            std::clamp(entry.x, 0, width - 1), std::clamp(entry.y, 0, height - 1), entry.flag != 0};
    }
    // Rules are copied as they are, so their number may differ from thirteen.
    powerups = scheme.powerups;
}

Scheme SchemeDocument::to_scheme() const {
    Scheme scheme;
    // Every saved scheme is stamped version 2, with one start per player in order 0-9 and the team
    // flag written as 1 or 0.
    scheme.version = 2;
    scheme.name = name;
    scheme.brick_density = density;
    scheme.rows = rows;
    for (int i = 0; i < kPlayers; ++i) {
        const SchemeStartPos& start = starts[static_cast<std::size_t>(i)];
        scheme.starts.push_back(SchemeStart{i, start.x, start.y, start.team ? 1 : 0, false});
    }
    scheme.powerups = powerups;
    return scheme;
}

}  // namespace zephon::game
