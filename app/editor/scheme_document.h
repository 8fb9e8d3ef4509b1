#pragma once
// The scheme editor's working copy of a scheme: the grid of cells, the ten start cells with
// their team flags, the brick density, the name and the power-up rules. No drawing and no
// input here; the editor edits it and turns it back into a Scheme for the writer.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "data/texts/scheme.h"

namespace zephon::game {

enum class CellKind : std::int32_t { Empty = 0, Solid = 1, Brick = 2 };

struct SchemeStartPos {
    std::int32_t x = 0;  // column
    std::int32_t y = 0;  // row
    bool team = false;
};

struct StartCell {
    std::int32_t column = 0;
    std::int32_t row = 0;
};

// Each player's default start, player 0 first.
using SchemeStartTable = std::array<StartCell, 10>;

class SchemeDocument {
public:
    // Empty, solid or brick; empty outside the grid and for any character the editor does
    // not paint (a loaded file may hold others).
    CellKind cell(std::int32_t x, std::int32_t y) const;
    void set_cell(std::int32_t x, std::int32_t y, CellKind kind);
    void fill(CellKind kind);
    // The start moves onto the nearest cell of the grid; its team flag stays.
    void set_start(std::int32_t player, std::int32_t x, std::int32_t y);
    void toggle_team(std::int32_t player);
    void set_density(std::int32_t value);
    // A new board: solid pillars on the odd-odd cells, bricks everywhere else, density 90,
    // odd players on team 1, thirteen empty power-up rules. Table values wrap around the
    // board.
    void reset(std::int32_t w, std::int32_t h, const SchemeStartTable* table);
    void load(const Scheme& scheme);
    Scheme to_scheme() const;

    std::int32_t width = 15;
    std::int32_t height = 11;
    std::vector<std::string> rows;
    std::int32_t density = 90;
    std::string name;
    std::array<SchemeStartPos, 10> starts{};
    std::vector<SchemePowerup> powerups;
};

}  // namespace zephon::game
